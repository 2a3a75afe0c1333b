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
// The unit roundoff of quadruple precision, 2^-113.
constexpr double kQuadUnit = 0x1p-113;

// K with the scalar that divides it: R, or R + B^T P B.
struct Gain {
  QuadVector K;
  QuadFloat divisor;
};

QuadVector times_B(const RiccatiOperands& o, const QuadMatrix& M) {
  QuadVector MB(o.n, QuadFloat(0));
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) MB[i] += M[i][j] * o.B[j];
  return MB;
}

// K = B^T P / R, or (R + B^T P B)^-1 B^T P A.
Gain gain_of(const RiccatiOperands& o, const QuadMatrix& P, RiccatiForm form) {
  const std::size_t n = o.n;
  const QuadVector PB = times_B(o, P);
  Gain g{PB, o.R};
  if (form == RiccatiForm::Discrete) {
    for (std::size_t i = 0; i < n; ++i) g.divisor += o.B[i] * PB[i];
    for (std::size_t i = 0; i < n; ++i) {
      g.K[i] = 0;
      for (std::size_t j = 0; j < n; ++j) g.K[i] += PB[j] * o.A[j][i];
    }
  }
  for (QuadFloat& k : g.K) k /= g.divisor;
  return g;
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

// The bound on the rounding of each entry of K as gain_of evaluates it: Higham's bound for sums of
// products, gamma_m = m u / (1 - m u) with at most m = 2n + 2 roundings per entry, on the
// magnitudes of the same products (|P| |B|, then |A|^T |P| |B| and |B|^T |P| |B|), over the
// divisor. Those magnitudes are sums of non-negative doubles, exact to far more than this needs.
Vector gain_rounding(const RiccatiOperands& o, const QuadMatrix& P, const Gain& g, RiccatiForm form) {
  const std::size_t n = o.n;
  const bool continuous = form == RiccatiForm::Continuous;
  Vector PB_size(n, 0.0);
  double divisor_size = std::fabs(o.R);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) PB_size[i] += std::fabs(static_cast<double>(P[i][j]) * o.B[j]);
    if (!continuous) divisor_size += std::fabs(o.B[i]) * PB_size[i];
  }
  const double m = static_cast<double>(2 * n + 2);
  const double gamma = m * kQuadUnit / (1 - m * kQuadUnit);
  const double divisor = std::fabs(static_cast<double>(g.divisor));
  Vector rounding(n);
  for (std::size_t j = 0; j < n; ++j) {
    double size = continuous ? PB_size[j] : 0.0;
    if (!continuous)
      for (std::size_t k = 0; k < n; ++k) size += PB_size[k] * std::fabs(o.A[k][j]);
    rounding[j] = gamma * (size + std::fabs(static_cast<double>(g.K[j])) * divisor_size) / divisor;
  }
  return rounding;
}

// max |K(P + X) - K(P)| / max |K| plus the rounding of K's own evaluation: the gain's error when
// P + X is the solution to P's own bound. The move is exact in X, not first order: B^T X / R, or
// B^T X Acl / (s + B^T X B) with s the divisor at P, since K(P + X) (s + B^T X B) = s K(P) +
// B^T X A. It is signed on purpose: for a nearly uncontrollable pair P is huge along a direction
// that B^T barely reads, and a bound on |X| alone would lose that cancellation and refuse most
// of them.
double gain_error(const RiccatiOperands& o, const QuadMatrix& P, const Gain& g, const QuadMatrix& X,
                  const QuadMatrix& Acl, RiccatiForm form) {
  const std::size_t n = o.n;
  const bool continuous = form == RiccatiForm::Continuous;
  const QuadVector XB = times_B(o, X);
  QuadFloat moved_divisor = g.divisor;
  if (!continuous)
    for (std::size_t i = 0; i < n; ++i) moved_divisor += o.B[i] * XB[i];
  const Vector rounding = gain_rounding(o, P, g, form);
  double largest_error = 0.0, largest_gain = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    QuadFloat move = continuous ? XB[j] : QuadFloat(0);
    if (!continuous)
      for (std::size_t k = 0; k < n; ++k) move += XB[k] * Acl[k][j];
    largest_error =
        std::max(largest_error, std::fabs(static_cast<double>(move / moved_divisor)) + rounding[j]);
    largest_gain = std::max(largest_gain, std::fabs(static_cast<double>(g.K[j])));
  }
  // A gain of exact zeros (A = 0 in the discrete form) with no error to bound is exact.
  return largest_error == 0 ? 0.0 : largest_error / largest_gain;
}

// Newton's corrections shrink from a start this close (quadratically once near the solution); the
// first that does not is rounding noise of its size, which every later correction carries too.
// The smallest of those, the one kept, is then no bound below the largest seen from there on.
struct NoiseFloor {
  double last = std::numeric_limits<double>::infinity();
  bool reached = false;
  double error = 0.0, gain_error = 0.0;  // the largest bounds seen since it was reached

  void see(double step_error, double step_gain_error) {
    reached = reached || !(step_error < last);
    last = step_error;
    if (!reached) return;
    error = std::max(error, step_error);
    gain_error = std::max(gain_error, step_gain_error);
  }
};

QuadFloat diagonal_sum(const QuadMatrix& M) {
  QuadFloat sum = 0;
  for (std::size_t i = 0; i < M.size(); ++i) sum += M[i][i];
  return sum;
}

NewtonSolution rounded(const QuadMatrix& P, const QuadVector& K, double error, double gain_error) {
  NewtonSolution s{zeros(P.size()), Vector(K.size()), error, gain_error};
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
  Gain best_gain = gain_of(o, P, form);
  double best_error = std::numeric_limits<double>::infinity();
  double best_gain_error = best_error;
  NoiseFloor noise;
  // Newton's iterates from a stabilising P decrease (every correction is negative semidefinite
  // once the first has been taken); a correction of non-negative trace after the first is
  // rounding noise, and ends the iteration.
  bool decreasing = true;
  for (int step = 0; step < kSteps && decreasing && best_error > kQuadRounding; ++step) {
    const Gain gain = gain_of(o, P, form);
    const QuadMatrix Acl = closed_loop(o, gain.K);
    const std::optional<QuadMatrix> X = correction(Acl, step_residual(o, P, gain.K, Acl, form), form);
    if (!X) break;
    const double error = largest_magnitude(*X) / largest_magnitude(P);
    const double K_error = gain_error(o, P, gain, *X, Acl, form);
    if (error < best_error) {
      best = P;
      best_gain = gain;
      best_error = error;
      best_gain_error = K_error;
    }
    noise.see(error, K_error);
    decreasing = step == 0 || diagonal_sum(*X) < 0;
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) P[i][j] += (*X)[i][j];
  }
  return rounded(best, best_gain.K, std::max(best_error, noise.error),
                 std::max(best_gain_error, noise.gain_error));
}

}  // namespace ob::control
