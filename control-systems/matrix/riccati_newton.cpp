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

// K with the scalar that divides it, R or s = R + B^T P B, and P B / s: in the discrete form the
// measurement-update gain of the dual filter (with B = C^T, R the measurement variance), which the
// filter shows and the regulators do not.
struct Gain {
  QuadVector K;
  QuadFloat divisor;
  QuadVector update;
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
  Gain g{PB, o.R, PB};
  if (form == RiccatiForm::Discrete) {
    for (std::size_t i = 0; i < n; ++i) g.divisor += o.B[i] * PB[i];
    for (std::size_t i = 0; i < n; ++i) {
      g.K[i] = 0;
      for (std::size_t j = 0; j < n; ++j) g.K[i] += PB[j] * o.A[j][i];
    }
  }
  for (QuadFloat& k : g.K) k /= g.divisor;
  for (QuadFloat& k : g.update) k /= g.divisor;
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

// The two gains' relative error bounds.
struct GainErrors {
  double K = 0.0, update = 0.0;
};

GainErrors larger(const GainErrors& a, const GainErrors& b) {
  return {std::max(a.K, b.K), std::max(a.update, b.update)};
}

// The bound on the rounding of each entry of K and of P B / s as gain_of evaluates them: Higham's
// bound for sums of products, gamma_m = m u / (1 - m u) with at most m = 2n + 2 roundings per
// entry, on the magnitudes of the same products (|P| |B|, then |A|^T |P| |B| and |B|^T |P| |B|),
// over the divisor. Those magnitudes are sums of non-negative doubles, exact to far more than
// this needs.
struct GainRounding {
  Vector K, update;
};

GainRounding gain_rounding(const RiccatiOperands& o, const QuadMatrix& P, const Gain& g, RiccatiForm form) {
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
  const auto rounding = [&](double size, const QuadFloat& gain) {
    return gamma * (size + std::fabs(static_cast<double>(gain)) * divisor_size) / divisor;
  };
  GainRounding r{Vector(n), Vector(n)};
  for (std::size_t j = 0; j < n; ++j) {
    double size = continuous ? PB_size[j] : 0.0;
    if (!continuous)
      for (std::size_t k = 0; k < n; ++k) size += PB_size[k] * std::fabs(o.A[k][j]);
    r.K[j] = rounding(size, g.K[j]);
    r.update[j] = rounding(PB_size[j], g.update[j]);
  }
  return r;
}

// max |move_j / divisor| + rounding_j over max |gain|; a gain of exact zeros (A = 0 in the
// discrete form) with no error to bound is exact.
double relative_error(const QuadVector& move, const QuadFloat& divisor, const Vector& rounding,
                      const QuadVector& gain) {
  double largest_error = 0.0, largest_gain = 0.0;
  for (std::size_t j = 0; j < gain.size(); ++j) {
    largest_error = std::max(largest_error, std::fabs(static_cast<double>(move[j] / divisor)) + rounding[j]);
    largest_gain = std::max(largest_gain, std::fabs(static_cast<double>(gain[j])));
  }
  return largest_error == 0 ? 0.0 : largest_error / largest_gain;
}

// Each gain's move to its value at P + X, plus the rounding of its own evaluation, relative to its
// largest entry: its error when P + X is the solution to P's own bound. The moves are exact in X,
// not first order: with s the divisor at P and b = B^T X B (0 in the continuous form), K moves by
// B^T X / R, or B^T X Acl / (s + b), since K(P + X) (s + b) = s K(P) + B^T X A; and P B / s by
// (X B - (P B / s) b) / (s + b). They are signed on purpose: for a nearly uncontrollable pair P is
// huge along a direction that B^T barely reads, and a bound on |X| alone would lose that
// cancellation and refuse most of them.
GainErrors gain_error(const RiccatiOperands& o, const QuadMatrix& P, const Gain& g, const QuadMatrix& X,
                      const QuadMatrix& Acl, RiccatiForm form) {
  const std::size_t n = o.n;
  const bool continuous = form == RiccatiForm::Continuous;
  const QuadVector XB = times_B(o, X);
  QuadFloat divisor_move = 0;
  if (!continuous)
    for (std::size_t i = 0; i < n; ++i) divisor_move += o.B[i] * XB[i];
  const QuadFloat moved_divisor = g.divisor + divisor_move;
  QuadVector K_move = XB, update_move = XB;
  for (std::size_t j = 0; j < n; ++j) {
    if (!continuous) {
      K_move[j] = 0;
      for (std::size_t k = 0; k < n; ++k) K_move[j] += XB[k] * Acl[k][j];
    }
    update_move[j] -= g.update[j] * divisor_move;
  }
  const GainRounding rounding = gain_rounding(o, P, g, form);
  return {relative_error(K_move, moved_divisor, rounding.K, g.K),
          relative_error(update_move, moved_divisor, rounding.update, g.update)};
}

// Newton's corrections shrink from a start this close (quadratically once near the solution); the
// first that does not is rounding noise of its size, which every later correction carries too.
// The smallest of those, the one kept, is then no bound below the largest seen from there on.
struct NoiseFloor {
  double last = std::numeric_limits<double>::infinity();
  bool reached = false;
  // The largest bounds seen since it was reached.
  double error = 0.0;
  GainErrors gain_error;

  void see(double step_error, const GainErrors& step_gain_error) {
    reached = reached || !(step_error < last);
    last = step_error;
    if (!reached) return;
    error = std::max(error, step_error);
    gain_error = larger(gain_error, step_gain_error);
  }
};

QuadFloat diagonal_sum(const QuadMatrix& M) {
  QuadFloat sum = 0;
  for (std::size_t i = 0; i < M.size(); ++i) sum += M[i][i];
  return sum;
}

Vector rounded(const QuadVector& v) {
  Vector r(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) r[i] = static_cast<double>(v[i]);
  return r;
}

NewtonSolution rounded(const QuadMatrix& P, const Gain& g, double error, const GainErrors& gain_error) {
  NewtonSolution s{zeros(P.size()), rounded(g.K), error, gain_error.K, rounded(g.update), gain_error.update};
  for (std::size_t i = 0; i < P.size(); ++i)
    for (std::size_t j = 0; j < P.size(); ++j) s.P[i][j] = static_cast<double>(P[i][j]);
  return s;
}

}  // namespace

NewtonSolution newton_riccati_solution(const RiccatiOperands& o, QuadMatrix start, RiccatiForm form) {
  QuadMatrix P = std::move(start);
  QuadMatrix best = P;
  Gain best_gain = gain_of(o, P, form);
  double best_error = std::numeric_limits<double>::infinity();
  GainErrors best_gain_errors{best_error, best_error};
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
    const GainErrors gain_errors = gain_error(o, P, gain, *X, Acl, form);
    if (error < best_error) {
      best = P;
      best_gain = gain;
      best_error = error;
      best_gain_errors = gain_errors;
    }
    noise.see(error, gain_errors);
    decreasing = step == 0 || diagonal_sum(*X) < 0;
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) P[i][j] += (*X)[i][j];
  }
  return rounded(best, best_gain, std::max(best_error, noise.error),
                 larger(best_gain_errors, noise.gain_error));
}

}  // namespace ob::control
