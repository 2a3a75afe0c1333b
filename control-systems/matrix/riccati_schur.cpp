#include "matrix/riccati_schur.h"

#include <lapacke.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/typed_linear_solve.h"
#include "matrix/quad_numbers.h"

namespace ob::control {
namespace {

// A 2n x 2n matrix in LAPACK's column-major order, entry (i, j) at i + 2n j.
struct Pencil {
  std::vector<double> left, right;
  lapack_int size;
};

Pencil riccati_pencil(const RiccatiOperands& o, RiccatiForm form) {
  const std::size_t n = o.n;
  const std::size_t m = 2 * n;
  Pencil p{std::vector<double>(m * m, 0.0), std::vector<double>(m * m, 0.0), static_cast<lapack_int>(m)};
  auto at = [m](std::vector<double>& M, std::size_t i, std::size_t j) -> double& { return M[i + m * j]; };
  const bool continuous = form == RiccatiForm::Continuous;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double g = o.B[i] * o.B[j] / o.R;
      at(p.left, i, j) = o.A[i][j];
      at(p.left, n + i, j) = -o.Q[i][j];
      if (continuous) {
        at(p.left, i, n + j) = -g;
        at(p.left, n + i, n + j) = -o.A[j][i];
      } else {
        at(p.right, i, n + j) = g;
        at(p.right, n + i, n + j) = o.A[j][i];
      }
    }
    if (!continuous) at(p.left, n + i, n + i) = 1.0;
  }
  for (std::size_t i = 0; i < (continuous ? m : n); ++i) at(p.right, i, i) = 1.0;
  return p;
}

// The eigenvalue (alphar + i alphai) / beta is stable; beta >= 0 in LAPACK's real QZ.
lapack_logical left_half_plane(const double* alphar, const double*, const double* beta) {
  return *beta > 0.0 && *alphar < 0.0;
}

lapack_logical unit_disc(const double* alphar, const double* alphai, const double* beta) {
  return *alphar * *alphar + *alphai * *alphai < *beta * *beta;
}

// P from the first n columns [U1; U2] of the right Schur vectors: U1^T P = U2^T, as P is
// symmetric, solved in quadruple precision by the one elimination (U1 is as ill-conditioned as
// the equation); then (P + P^T) / 2.
std::optional<Matrix> graph_solution(const std::vector<double>& vectors, std::size_t n) {
  const std::size_t m = 2 * n;
  QuadMatrix rows(n, QuadVector(2 * n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      rows[i][j] = vectors[j + m * i];          // U1^T
      rows[i][n + j] = vectors[n + j + m * i];  // U2^T
    }
  TypedElimination<QuadFloatNumbers> elimination(std::move(rows));
  if (!elimination.eliminate()) return std::nullopt;
  const std::vector<QuadVector> X = elimination.solution();
  Matrix P = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) P[i][j] = static_cast<double>((X[i][j] + X[j][i]) / 2);
  return P;
}

}  // namespace

std::optional<Matrix> schur_riccati_solution(const RiccatiOperands& o, RiccatiForm form) {
  Pencil p = riccati_pencil(o, form);
  const auto m = static_cast<std::size_t>(p.size);
  std::vector<double> alphar(m), alphai(m), beta(m), left_vectors(m * m), right_vectors(m * m);
  lapack_int stable = 0;
  const lapack_int info = LAPACKE_dgges(
      LAPACK_COL_MAJOR, 'N', 'V', 'S', form == RiccatiForm::Continuous ? left_half_plane : unit_disc, p.size,
      p.left.data(), p.size, p.right.data(), p.size, &stable, alphar.data(), alphai.data(), beta.data(),
      left_vectors.data(), p.size, right_vectors.data(), p.size);
  if (info != 0 || static_cast<std::size_t>(stable) != o.n) return std::nullopt;
  return graph_solution(right_vectors, o.n);
}

}  // namespace ob::control
