#include "matrix/riccati/rational_solution.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/riccati/settled_entry.h"
#include "matrix/riccati/stable_gain.h"

namespace ob::control {
namespace {

using Column = ExactColumn;
using Rows = ExactRows;

// The rational of least denominator in the ball x (finite).
rt::Rational simplest_in(arb_srcptr x) {
  Arf low, high;
  arb_get_lbound_arf(low.get(), x, ARF_PREC_EXACT);
  arb_get_ubound_arf(high.get(), x, ARF_PREC_EXACT);
  Fmpq lo, hi, mid;
  arf_get_fmpq(lo.get(), low.get());
  arf_get_fmpq(hi.get(), high.get());
  fmpq_simplest_between(mid.get(), lo.get(), hi.get());
  rt::Rational out;
  fmpq_get_mpq(out.get_mpq_t(), mid.get());
  return out;
}

// M v, or M^T v.
Column times(const Rows& M, const Column& v, bool transposed) {
  Column out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = 0; j < v.size(); ++j) out[i] += (transposed ? M[j][i] : M[i][j]) * v[j];
  return out;
}

// X^T M Y entry by entry for square X, M, Y: sum over k, l of X[k][i] M[k][l] Y[l][j].
rt::Rational congruence_entry(const Rows& X, const Rows& M, const Rows& Y, std::size_t i, std::size_t j) {
  rt::Rational sum;
  for (std::size_t k = 0; k < M.size(); ++k)
    for (std::size_t l = 0; l < M.size(); ++l) sum += X[k][i] * M[k][l] * Y[l][j];
  return sum;
}

Rows identity(std::size_t n) {
  Rows I(n, Column(n));
  for (std::size_t i = 0; i < n; ++i) I[i][i] = 1;
  return I;
}

struct ExactSolution {
  Rows P;
  Column K, update;
};

// The gains of P where it solves the equation exactly; nothing where it does not.
std::optional<ExactSolution> exact_solution(const RiccatiOperands& o, RiccatiForm form, Rows P) {
  const std::size_t n = o.n;
  const Rows A = exact_rows(o.A), Q = exact_rows(o.Q), I = identity(n);
  const Column B = exact_column(o.B);
  const rt::Rational R(o.R);
  const Column PB = times(P, B, false);
  const bool continuous = form == RiccatiForm::Continuous;
  // The continuous form's quadratic term reads P B over R; the discrete one's A^T P B over s.
  const Column read = continuous ? PB : times(A, PB, true);
  rt::Rational divisor = R;
  if (!continuous)
    for (std::size_t i = 0; i < n; ++i) divisor += B[i] * PB[i];
  if (divisor == 0) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i; j < n; ++j) {
      const rt::Rational linear =
          continuous ? rt::Rational(congruence_entry(A, P, I, i, j) + congruence_entry(I, P, A, i, j))
                     : rt::Rational(congruence_entry(A, P, A, i, j) - P[i][j]);
      if (linear - read[i] * read[j] / divisor + Q[i][j] != 0) return std::nullopt;
    }
  ExactSolution out{std::move(P), Column(n), Column(n)};
  for (std::size_t i = 0; i < n; ++i) {
    out.K[i] = read[i] / divisor;
    out.update[i] = continuous ? out.K[i] : PB[i] / divisor;
  }
  return out;
}

// The candidate read from P's balls: the simplest rational in each; nothing for a ball that is
// not finite.
std::optional<Rows> simplest_candidate(const ArbMatrix& P) {
  const slong n = P.rows();
  Rows candidate(static_cast<std::size_t>(n), Column(static_cast<std::size_t>(n)));
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) {
      if (!arb_is_finite(P.at(i, j))) return std::nullopt;
      const auto row = static_cast<std::size_t>(i), column = static_cast<std::size_t>(j);
      candidate[row][column] = simplest_in(P.at(i, j));
      candidate[column][row] = candidate[row][column];
    }
  return candidate;
}

// Whether the exact gain stabilises the loop: Routh's test on balls around it, which holds for
// every gain in them, the exact one among them.
bool stabilises(const RiccatiBalls& balls, const Column& K, slong prec) {
  ArbMatrix gain(balls.n, 1);
  for (slong i = 0; i < balls.n; ++i) set_exact(gain.at(i, 0), K[static_cast<std::size_t>(i)], prec);
  return gains_stabilise(balls, gain, prec);
}

}  // namespace

bool settle_rational_solution(const RiccatiOperands& o, const RiccatiBalls& balls,
                              RiccatiEnclosure& enclosure, slong prec) {
  std::optional<Rows> candidate = simplest_candidate(enclosure.P);
  if (!candidate) return false;
  const std::optional<ExactSolution> exact = exact_solution(o, balls.form, std::move(*candidate));
  if (!exact || !stabilises(balls, exact->K, prec)) return false;
  for (std::size_t i = 0; i < o.n; ++i) {
    const auto row = static_cast<slong>(i);
    for (std::size_t j = 0; j < o.n; ++j)
      settle_entry(enclosure.P.at(row, static_cast<slong>(j)), exact->P[i][j], prec);
    settle_entry(enclosure.K.at(row, 0), exact->K[i], prec);
    settle_entry(enclosure.update.at(row, 0), exact->update[i], prec);
  }
  return true;
}

}  // namespace ob::control
