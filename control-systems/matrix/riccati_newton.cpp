#include "matrix/riccati_newton.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/elimination.h"
#include "matrix/kronecker_rows.h"
#include "matrix/quad_arithmetic.h"
#include "matrix/quad_numbers.h"

namespace ob::control {
namespace {

constexpr int kSteps = 200;
// K = B^T P / R, or (R + B^T P B)^-1 B^T P A.
QuadVector gain_of(const RiccatiOperands& o, const QuadMatrix& P, RiccatiForm form) {
  const std::size_t n = o.n;
  QuadVector PB(n, QuadFloat(0)), K(n, QuadFloat(0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) PB[i] += P[i][j] * o.B[j];
  QuadFloat divisor = o.R;
  if (form == RiccatiForm::Continuous) {
    K = PB;
  } else {
    for (std::size_t i = 0; i < n; ++i) divisor += o.B[i] * PB[i];
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) K[i] += PB[j] * o.A[j][i];
  }
  for (QuadFloat& k : K) k /= divisor;
  return K;
}

QuadMatrix closed_loop(const RiccatiOperands& o, const QuadVector& K) {
  QuadMatrix Acl = quad_zeros(o.n);
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) Acl[i][j] = o.A[i][j] - o.B[i] * K[j];
  return Acl;
}

// E = Acl^T P + P Acl + Q + R K K^T, or Acl^T P Acl - P + Q + R K K^T: the residual of the
// Lyapunov equation that the step from K solves, written on the closed loop so that its terms
// are of the size of P rather than of A^T P A.
QuadMatrix step_residual(const RiccatiOperands& o, const QuadMatrix& P, const QuadVector& K,
                         const QuadMatrix& Acl, RiccatiForm form) {
  const std::size_t n = o.n;
  const bool continuous = form == RiccatiForm::Continuous;
  const QuadMatrix PAcl = quad_times(P, Acl);
  // Acl^T P (or Acl^T P Acl): row i gains Acl[k][i] times row k of P (or of P Acl), k in order.
  QuadMatrix E = quad_zeros(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < n; ++k)
      quad_add_multiple(E[i].data(), Acl[k][i], (continuous ? P : PAcl)[k].data(), n);
    for (std::size_t j = 0; j < n; ++j) {
      const QuadFloat second = continuous ? PAcl[i][j] : -P[i][j];
      E[i][j] = E[i][j] + second + o.Q[i][j] + o.R * K[i] * K[j];
    }
  }
  return E;
}

// X with Acl^T X + X Acl + E = 0 (or Acl^T X Acl - X + E = 0), symmetrised; nothing for an
// exactly singular Kronecker system.
std::optional<QuadMatrix> correction(const QuadMatrix& Acl, const QuadMatrix& E, RiccatiForm form) {
  const std::size_t n = Acl.size();
  const LyapunovForm lyapunov =
      form == RiccatiForm::Continuous ? LyapunovForm::Continuous : LyapunovForm::Discrete;
  QuadFloatNumbers numbers;
  TypedElimination<QuadFloatNumbers> elimination(*kronecker_rows(numbers, Acl, E, QuadFloat(1), lyapunov));
  if (!elimination.eliminate()) return std::nullopt;
  const std::vector<QuadVector> x = elimination.solution();
  QuadMatrix X = quad_zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      X[i][j] = quad_product(quad_sum(x[i * n + j][0], x[j * n + i][0]), 0.5);
  return X;
}

QuadFloat diagonal_sum(const QuadMatrix& M) {
  QuadFloat sum = 0;
  for (std::size_t i = 0; i < M.size(); ++i) sum += M[i][i];
  return sum;
}

NewtonSolution rounded(const QuadMatrix& P, const QuadVector& K, double error) {
  NewtonSolution s{zeros(P.size()), Vector(K.size()), error};
  for (std::size_t i = 0; i < P.size(); ++i) {
    for (std::size_t j = 0; j < P.size(); ++j) s.P[i][j] = static_cast<double>(P[i][j]);
    s.K[i] = static_cast<double>(K[i]);
  }
  return s;
}

}  // namespace

NewtonSolution newton_riccati_solution(const RiccatiOperands& o, QuadMatrix start, RiccatiForm form) {
  QuadMatrix P = std::move(start);
  QuadMatrix best = P;
  double best_error = std::numeric_limits<double>::infinity();
  // Newton's iterates from a stabilising P decrease (every correction is negative semidefinite
  // once the first has been taken); a correction of non-negative trace after the first is
  // rounding noise, and ends the iteration.
  bool decreasing = true;
  for (int step = 0; step < kSteps && decreasing && best_error > kQuadRounding; ++step) {
    const QuadVector K = gain_of(o, P, form);
    const QuadMatrix Acl = closed_loop(o, K);
    const std::optional<QuadMatrix> X = correction(Acl, step_residual(o, P, K, Acl, form), form);
    if (!X) break;
    const double error = largest_magnitude(*X) / largest_magnitude(P);
    if (error < best_error) {
      best = P;
      best_error = error;
    }
    decreasing = step == 0 || diagonal_sum(*X) < 0;
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) P[i][j] += (*X)[i][j];
  }
  return rounded(best, gain_of(o, best, form), best_error);
}

}  // namespace ob::control
