#include "numerics/discrete_step.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_rationals.h"

namespace ob::control {
namespace {

// The equation's numbers, each exact: the numerator's partial sums s_0..s_n, the weights
// c_i = d_i d_0^(i-1) for i = 1..n, and d_0.
struct StepEquation {
  std::vector<Arb> sums;
  std::vector<Arb> weights;
  Arb lead;
};

StepEquation equation_of(const std::vector<double>& numz, const std::vector<double>& denz) {
  const std::size_t n = denz.size() - 1;
  StepEquation eq;
  arb_set_d(eq.lead.get(), denz[0]);
  Arb sum;
  for (std::size_t i = 0; i <= n; ++i) {
    const std::size_t pad = denz.size() - numz.size();
    Arb b;
    if (i >= pad) arb_set_d(b.get(), numz[i - pad]);
    arb_add(sum.get(), sum.get(), b.get(), ARF_PREC_EXACT);
    eq.sums.push_back(sum);
  }
  Arb power;
  arb_one(power.get());
  for (std::size_t i = 1; i <= n; ++i) {
    Arb c;
    arb_set_d(c.get(), denz[i]);
    arb_mul(c.get(), c.get(), power.get(), ARF_PREC_EXACT);
    eq.weights.push_back(std::move(c));
    arb_mul(power.get(), power.get(), eq.lead.get(), ARF_PREC_EXACT);
  }
  return eq;
}

// Z[k] and d_0^(k+1) at `bits` (exact at ARF_PREC_EXACT), keeping the last n + 1 samples only.
struct StepBalls {
  Arb Z;
  Arb lead_power;
};

StepBalls run(const StepEquation& eq, long k, slong bits) {
  const std::size_t n = eq.weights.size();
  std::vector<Arb> Z(n + 1);
  Arb power;
  arb_one(power.get());
  for (long j = 0; j <= k; ++j) {
    const auto u = static_cast<std::size_t>(j);
    Arb& z = Z[u % (n + 1)];
    arb_mul(z.get(), eq.sums[std::min(u, n)].get(), power.get(), bits);
    for (std::size_t i = 1; i <= std::min(u, n); ++i)
      arb_submul(z.get(), eq.weights[i - 1].get(), Z[(u - i) % (n + 1)].get(), bits);
    arb_mul(power.get(), power.get(), eq.lead.get(), bits);
  }
  return StepBalls{std::move(Z[static_cast<std::size_t>(k) % (n + 1)]), std::move(power)};
}

// The binary digits of an exact dyadic: |x| < 2^top and x a multiple of 2^bottom; none for 0.
struct Digits {
  long top = 0;
  long bottom = 0;
  bool zero = true;

  long bits() const { return zero ? 0 : top - bottom; }
};

Digits digits_of(arb_srcptr x) {
  if (arb_is_zero(x)) return {};
  Fmpz mantissa, exponent;
  arf_get_fmpz_2exp(mantissa.get(), exponent.get(), arb_midref(x));
  const long bottom = fmpz_get_si(exponent.get());
  return Digits{bottom + static_cast<long>(fmpz_bits(mantissa.get())), bottom, false};
}

Digits times(const Digits& a, const Digits& b) {
  if (a.zero || b.zero) return {};
  return Digits{a.top + b.top, a.bottom + b.bottom, false};
}

// Bounds on a sum of terms, given the bounds of its terms.
Digits sum_of(const std::vector<Digits>& terms) {
  Digits out;
  long count = 0;
  for (const Digits& t : terms) {
    if (t.zero) continue;
    out = out.zero ? t : Digits{std::max(out.top, t.top), std::min(out.bottom, t.bottom), false};
    ++count;
  }
  long carry = 0;
  while ((1L << carry) < count) ++carry;
  if (!out.zero) out.top += carry;
  return out;
}

// A product of a long operand by a short one, priced as the short-by-short products it splits into.
std::uint64_t unbalanced_steps(long long_bits, long short_bits) {
  const long short_limbs = std::max(1L, (short_bits + 63) / 64);
  const long long_limbs = std::max(1L, (long_bits + 63) / 64);
  const auto pieces = static_cast<std::uint64_t>((long_limbs + short_limbs - 1) / short_limbs);
  return pieces * product_steps(std::min(long_bits, short_bits));
}

// The price of the exact recursion, from bounds on every exact number's digits.
std::uint64_t exact_price(const StepEquation& eq, long k) {
  const std::size_t n = eq.weights.size();
  std::vector<Digits> weights, sums;
  for (const Arb& c : eq.weights) weights.push_back(digits_of(c.get()));
  for (const Arb& s : eq.sums) sums.push_back(digits_of(s.get()));
  const Digits lead = digits_of(eq.lead.get());
  std::vector<Digits> Z(n + 1);
  Digits power{0, 0, false};
  std::uint64_t price = 0;
  for (long j = 0; j <= k; ++j) {
    const auto u = static_cast<std::size_t>(j);
    const Digits& s = sums[std::min(u, n)];
    std::vector<Digits> terms{times(s, power)};
    price += unbalanced_steps(power.bits(), s.bits());
    for (std::size_t i = 1; i <= std::min(u, n); ++i) {
      const Digits& z = Z[(u - i) % (n + 1)];
      terms.push_back(times(weights[i - 1], z));
      price += unbalanced_steps(z.bits(), weights[i - 1].bits()) + unbalanced_steps(terms.back().bits(), 64);
    }
    Z[u % (n + 1)] = sum_of(terms);
    price += unbalanced_steps(power.bits(), lead.bits());
    power = times(power, lead);
  }
  return price;
}

rt::Rational rational_of(arb_srcptr exact) {
  Fmpz mantissa, exponent;
  arf_get_fmpz_2exp(mantissa.get(), exponent.get(), arb_midref(exact));
  rt::Rational out;
  fmpz_get_mpz(out.get_num_mpz_t(), mantissa.get());
  const long shift = fmpz_get_si(exponent.get());
  if (shift >= 0)
    mpq_mul_2exp(out.get_mpq_t(), out.get_mpq_t(), static_cast<mp_bitcnt_t>(shift));
  else
    mpq_div_2exp(out.get_mpq_t(), out.get_mpq_t(), static_cast<mp_bitcnt_t>(-shift));
  return out;
}

// y[k] run on balls of a few words: where the ball lies wholly beyond the doubles or wholly
// between 0 and the least normal double, the value the range rule refuses, found before the exact
// recursion is priced; otherwise nothing. A value out of range is so refused for its range even
// where its exact digits would take more than a request's work.
std::optional<double> out_of_range_by_balls(const StepEquation& eq, long k, double A) {
  constexpr slong kRangeBits = 128;
  const StepBalls balls = run(eq, k, kRangeBits);
  Arb y;
  arb_set_d(y.get(), A);
  arb_mul(y.get(), y.get(), balls.Z.get(), kRangeBits);
  arb_div(y.get(), y.get(), balls.lead_power.get(), kRangeBits);
  if (!arb_is_finite(y.get()) || !arb_is_nonzero(y.get())) return std::nullopt;
  const double sign = arb_is_positive(y.get()) ? 1.0 : -1.0;
  Arb magnitude, bound;
  arb_abs(magnitude.get(), y.get());
  arb_set_d(bound.get(), std::numeric_limits<double>::max());
  if (arb_gt(magnitude.get(), bound.get())) return sign * std::numeric_limits<double>::infinity();
  arb_set_d(bound.get(), std::numeric_limits<double>::min());
  if (arb_lt(magnitude.get(), bound.get())) return sign * std::numeric_limits<double>::denorm_min();
  return std::nullopt;
}

}  // namespace

rt::Result<double> shown_discrete_step(const std::vector<double>& numz, const std::vector<double>& denz,
                                       long k, double A) {
  const StepEquation eq = equation_of(numz, denz);
  if (const std::optional<double> out_of_range = out_of_range_by_balls(eq, k, A)) return *out_of_range;
  OB_CHECK(charge_certified_work(exact_price(eq, k)));
  const StepBalls exact = run(eq, k, ARF_PREC_EXACT);
  Arb step;
  arb_set_d(step.get(), A);
  const rt::Rational y =
      rational_of(step.get()) * rational_of(exact.Z.get()) / rational_of(exact.lead_power.get());
  OB_TRY(const std::vector<std::vector<double>> shown, shown_rationals({RationalGroup{{y}, 0.0}}));
  return shown[0][0];
}

}  // namespace ob::control
