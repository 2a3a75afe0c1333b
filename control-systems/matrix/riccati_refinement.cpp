#include "matrix/riccati_refinement.h"

#include <lapacke.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ob::control {
namespace {

constexpr int kCorrections = 4;

// A - B K.
Matrix closed_loop(const RiccatiOperands& o, const Vector& K) {
  Matrix Acl = o.A;
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) Acl[i][j] -= o.B[i] * K[j];
  return Acl;
}

// X with Acl^T X + X Acl + E = 0 (continuous) or Acl^T X Acl - X + E = 0 (discrete), as the
// Kronecker system of its n^2 entries (X[k][l] at k n + l), symmetrised.
std::optional<Matrix> lyapunov_correction(const Matrix& Acl, const Matrix& E, RiccatiForm form) {
  const std::size_t n = Acl.size();
  const std::size_t m = n * n;
  std::vector<double> M(m * m, 0.0);  // column-major
  std::vector<double> rhs(m);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t row = i * n + j;
      rhs[row] = -E[i][j];
      for (std::size_t k = 0; k < n; ++k)
        for (std::size_t l = 0; l < n; ++l) {
          double c = 0.0;
          if (form == RiccatiForm::Continuous) {
            c = (l == j ? Acl[k][i] : 0.0) + (k == i ? Acl[l][j] : 0.0);
          } else {
            c = Acl[k][i] * Acl[l][j] - (k == i && l == j ? 1.0 : 0.0);
          }
          M[row + m * (k * n + l)] = c;
        }
    }
  std::vector<lapack_int> pivots(m);
  const auto size = static_cast<lapack_int>(m);
  if (LAPACKE_dgesv(LAPACK_COL_MAJOR, size, 1, M.data(), size, pivots.data(), rhs.data(), size) != 0)
    return std::nullopt;
  Matrix X = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) X[i][j] = (rhs[i * n + j] + rhs[j * n + i]) / 2.0;
  return X;
}

// The Riccati residual at o.P written on the closed loop of its gain K: Acl^T P + P Acl + Q +
// R K K^T, or Acl^T P Acl - P + Q + R K K^T. It equals the equation's own residual up to a term
// quadratic in the rounding of K, and its terms are of the size of P rather than of A^T P A. It
// is summed in long double: the correction can be no more accurate than the residual it removes.
struct ClosedLoopResidual {
  Matrix Acl, value;
};

ClosedLoopResidual closed_loop_residual(const RiccatiOperands& o, RiccatiForm form) {
  using Wide = long double;
  const std::size_t n = o.n;
  const Vector K = riccati_gain(o, form);
  std::vector<std::vector<Wide>> Acl(n, std::vector<Wide>(n)), PAcl(n, std::vector<Wide>(n, 0.0L));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Acl[i][j] = Wide(o.A[i][j]) - Wide(o.B[i]) * Wide(K[j]);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) PAcl[i][j] += Wide(o.P[i][k]) * Acl[k][j];
  ClosedLoopResidual r{zeros(n), zeros(n)};
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      Wide first = 0.0L;
      for (std::size_t k = 0; k < n; ++k) first += Acl[k][i] * (form == RiccatiForm::Continuous ? Wide(o.P[k][j]) : PAcl[k][j]);
      const Wide second = form == RiccatiForm::Continuous ? PAcl[i][j] : -Wide(o.P[i][j]);
      r.value[i][j] = static_cast<double>(first + second + Wide(o.Q[i][j]) + Wide(o.R) * Wide(K[i]) * Wide(K[j]));
      r.Acl[i][j] = static_cast<double>(Acl[i][j]);
    }
  return r;
}

}  // namespace

Matrix refine_riccati_solution(RiccatiOperands o, RiccatiForm form) {
  ClosedLoopResidual residual = closed_loop_residual(o, form);
  for (int step = 0; step < kCorrections; ++step) {
    std::optional<Matrix> X = lyapunov_correction(residual.Acl, residual.value, form);
    if (!X) break;
    RiccatiOperands next = o;
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) next.P[i][j] += (*X)[i][j];
    ClosedLoopResidual next_residual = closed_loop_residual(next, form);
    if (!(largest_entry(next_residual.value) < largest_entry(residual.value))) break;
    o = std::move(next);
    residual = std::move(next_residual);
  }
  return std::move(o.P);
}

}  // namespace ob::control
