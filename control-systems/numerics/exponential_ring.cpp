#include "numerics/exponential_ring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "numerics/ball_sizes.h"
#include "numerics/certified_work.h"

namespace ob::control {

Ring::Ring(const ArbVector& low, slong bits) : low_(low), bits_(bits), wide_(2 * low.size() - 1) {}

void Ring::multiply(const ArbVector& f, const ArbVector& g, ArbVector& out) {
  const slong N = degree();
  for (slong k = 0; k < wide_.size(); ++k) {
    // The sum over i + j = k of f_i g_j: f forwards, g backwards.
    const slong first = std::max<slong>(0, k - (N - 1));
    const slong last = std::min<slong>(k, N - 1);
    arb_dot(wide_[k], nullptr, 0, f[first], 1, g[k - first], -1, last - first + 1, bits_);
  }
  reduce_into(out);
}

void Ring::square(const ArbVector& f, ArbVector& out) {
  multiply(f, f, out);
}

void Ring::times_y(ArbVector& f) const {
  const slong N = degree();
  for (slong i = N - 1; i > 0; --i) arb_swap(f[i], f[i - 1]);  // f[0] is f_(N-1)
  for (slong i = 1; i < N; ++i) arb_submul(f[i], f[0], low_[i], bits_);
  arb_mul(f[0], f[0], low_[0], bits_);
  arb_neg(f[0], f[0]);
}

void Ring::times_y_plus_multiple(const ArbVector& f, arb_srcptr c, ArbVector& out) const {
  arb_srcptr top = f.back();
  for (slong i = 0; i < degree(); ++i) {
    arb_mul(out[i], c, f[i], bits_);
    if (i > 0) arb_add(out[i], out[i], f[i - 1], bits_);
    arb_submul(out[i], top, low_[i], bits_);
  }
}

void Ring::reduce_into(ArbVector& out) {
  const slong N = degree();
  // y^N = -(low[0] + low[1] y + ...): each power from the top down moves onto the N below it.
  for (slong d = wide_.size() - 1; d >= N; --d) {
    for (slong i = 0; i < N; ++i) arb_submul(wide_[d - N + i], wide_[d], low_[i], bits_);
  }
  for (slong i = 0; i < N; ++i) arb_swap(out[i], wide_[i]);
}

double norm_weight(const ArbVector& low) {
  const slong N = low.size();
  double weight = 1.0;
  for (slong k = 1; k <= N; ++k) {
    const double size = upper_magnitude(low[N - k]);
    weight = std::max(weight, 2.0 * std::pow(size, 1.0 / static_cast<double>(k)) * (1.0 + 1e-9));
  }
  return weight;
}

RingPlan ring_plan(const ArbVector& low, double centre) {
  constexpr double kDoubleBits = 53.0;
  constexpr double kCertifiedBits = 64.0;
  const double weight = norm_weight(low);
  const double bits = kDoubleBits + kCertifiedBits + std::ceil(2.0 * std::log2(std::exp(1.0)) * weight);
  const bool serves = std::fabs(centre) <= kLargestCentre && bits <= static_cast<double>(kMostBits);
  return RingPlan{serves ? static_cast<slong>(bits) : 0, low.size(), weight + std::fabs(centre)};
}

namespace {

// The halvings that bring the reach to 1/2 or less.
slong halvings_for(double reach) {
  return std::max<slong>(0, static_cast<slong>(std::ceil(std::log2(reach) + 1.0)));
}

// Where the series of X^k / (k+1)! ends at `bits`, |X| at most `scaled`: its terms, and the
// bound of its tail (log2), once below 2^-(bits + 8), or after `most_terms`. The factorial's
// logarithm is summed here: lgamma would write the shared signgam.
struct SeriesEnd {
  unsigned long terms;
  double tail_log2;
};
SeriesEnd series_end(double scaled, slong bits, unsigned long most_terms = ULONG_MAX) {
  double factorial_log2 = 0.0;
  for (unsigned long k = 0;; ++k) {
    factorial_log2 += std::log2(static_cast<double>(k + 1));
    const double tail_log2 = static_cast<double>(k + 1) * std::log2(scaled) - factorial_log2 -
                             std::log2(1.0 - scaled / static_cast<double>(k + 2));
    if (tail_log2 < -static_cast<double>(bits) - 8.0 || k + 1 >= most_terms)
      return SeriesEnd{k + 1, tail_log2};
  }
}

double scaled_reach(double reach) {
  return std::ldexp(reach, static_cast<int>(-halvings_for(reach)));
}

}  // namespace

rt::Status charge_ring_pass(const RingPlan& plan, slong bits) {
  const auto n = static_cast<std::uint64_t>(plan.degree);
  const std::uint64_t terms = series_end(scaled_reach(plan.reach), bits).terms;
  const auto halvings = static_cast<std::uint64_t>(halvings_for(plan.reach));
  // Each term a product by X (n coefficients); each doubling and each of the caller's n steps
  // up to three products in the ring (n^2 each, and as many for the reduction).
  const std::uint64_t products = terms * n + (halvings + n) * 6 * n * n;
  return charge_certified_work(products * product_steps(bits));
}

namespace {

void add_into(ArbVector& sum, const ArbVector& term, slong bits) {
  _arb_vec_add(sum.get(), sum.get(), term.get(), sum.size(), bits);
}

}  // namespace

// Their Taylor series at X = x / 2^s, whose weighted norm rho is at most 1/2 (R + |c| at most
// 2^(s-1)): phi1(X) is the sum of X^k / (k+1)! and phi2(X) of X^k / (k+2)!, each tail after term
// K at most rho^(K+1) / (K+1)! / (1 - rho / (K+2)) in that norm, and so in every coefficient,
// whose radius takes it (none where a term is exactly 0); e^X = 1 + X phi1(X) carries phi1's. Then s
// doublings: phi1(2X) = phi1(X) (e^X + 1) / 2 and phi2(2X) = (phi1(X)^2 + 2 phi2(X)) / 4.
ExponentialFunctions exponential_functions(Ring& ring, double centre, bool with_phi2,
                                           std::optional<unsigned long> series_terms) {
  const slong bits = ring.bits();
  const double reach = norm_weight(ring.low()) + std::fabs(centre);
  const slong halvings = halvings_for(reach);
  const double scaled = scaled_reach(reach);
  Arb shift;
  arb_set_d(shift.get(), centre);
  // out = X f = (c + y) f / 2^s; out is not f.
  const auto times_X = [&](const ArbVector& f, ArbVector& out) {
    ring.times_y_plus_multiple(f, shift.get(), out);
    _arb_vec_scalar_mul_2exp_si(out.get(), out.get(), out.size(), -halvings);
  };
  ExponentialFunctions f{ring.zero(), ring.zero(), ring.zero()};
  ArbVector term = ring.zero();  // X^k / (k+1)!
  ArbVector next = ring.zero();
  arb_one(term[0]);
  const SeriesEnd end = series_end(scaled, bits, series_terms.value_or(ULONG_MAX));
  const double tail_log2 = end.tail_log2;
  bool ended_exactly = false;  // a term exactly 0 (a nilpotent X): every later one is too
  for (unsigned long k = 0; k < end.terms; ++k) {
    if (k > 0) {
      times_X(term, next);
      for (slong i = 0; i < term.size(); ++i) arb_div_ui(term[i], next[i], k + 1, bits);
      ended_exactly = _arb_vec_is_zero(term.get(), term.size());
      if (ended_exactly) break;
    }
    add_into(f.phi1, term, bits);
    if (with_phi2) {
      for (slong i = 0; i < term.size(); ++i) {
        arb_div_ui(next[i], term[i], k + 2, bits);
        arb_add(f.phi2[i], f.phi2[i], next[i], bits);
      }
    }
  }
  // One bit more than the bound: room for the roundings of the logarithms that formed it.
  const slong tail_exponent = static_cast<slong>(std::ceil(tail_log2 + 1.0));
  for (slong i = 0; i < f.phi1.size() && !ended_exactly; ++i) {
    arb_add_error_2exp_si(f.phi1[i], tail_exponent);
    if (with_phi2) arb_add_error_2exp_si(f.phi2[i], tail_exponent);
  }
  times_X(f.phi1, f.exp);
  arb_add_ui(f.exp[0], f.exp[0], 1, bits);
  ArbVector& doubled = next;
  for (slong i = 0; i < halvings; ++i) {
    if (with_phi2) {
      ring.square(f.phi1, doubled);
      for (slong j = 0; j < doubled.size(); ++j) {
        arb_addmul_ui(doubled[j], f.phi2[j], 2, bits);
        arb_mul_2exp_si(doubled[j], doubled[j], -2);
      }
      swap(f.phi2, doubled);
    }
    ring.multiply(f.phi1, f.exp, doubled);
    for (slong j = 0; j < doubled.size(); ++j) {
      arb_add(doubled[j], doubled[j], f.phi1[j], bits);
      arb_mul_2exp_si(doubled[j], doubled[j], -1);
    }
    swap(f.phi1, doubled);
    ring.square(f.exp, f.exp);
  }
  return f;
}

}  // namespace ob::control
