#include "numerics/root_modulus_bound.h"

#include <arb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/arb_handles.h"
#include "numerics/ball_sizes.h"

namespace ob::control {
namespace {

// One limb: the bound only decides whether a root search can be spared, so its precision sets
// how tight it is, never whether it holds.
constexpr slong kPrecision = 64;
// Each squaring takes the square root of the bound's excess over the largest modulus: after
// four it is within (2n)^(1/16), 1.19 for a degree-8 polynomial.
constexpr int kMostSquarings = 4;
// Added to every log2 bound: far above the errors of log2, the division and exp2 (a few ulps of
// numbers below 2^11).
constexpr double kLog2Margin = 0x1p-30;

using Polynomial = ArbVector;  // monic, highest power first

// log2 of Fujiwara's bound 2 max(|p_1|, |p_2|^(1/2), ..., |p_n / 2|^(1/n)), up to the errors
// that kLog2Margin covers.
double fujiwara_log2(const Polynomial& p) {
  const slong n = p.size() - 1;
  double largest = -HUGE_VAL;
  for (slong k = 1; k <= n; ++k) {
    const double halved = k == n ? 1.0 : 0.0;
    // No smaller than the least subnormal, so that a zero coefficient leaves the bound finite.
    const double size = std::max(upper_magnitude(p[k]), std::numeric_limits<double>::denorm_min());
    largest = std::max(largest, (std::log2(size) - halved) / static_cast<double>(k));
  }
  return 1.0 + largest;
}

Polynomial monic(const std::vector<double>& coefficients) {
  Polynomial p(static_cast<slong>(coefficients.size()));
  Arb lead;
  arb_set_d(lead.get(), coefficients.front());
  for (slong k = 0; k < p.size(); ++k) {
    arb_set_d(p[k], coefficients[static_cast<std::size_t>(k)]);
    arb_div(p[k], p[k], lead.get(), kPrecision);
  }
  return p;
}

// The monic polynomial whose roots are the squares of p's roots: (-1)^n p(x) p(-x), in x^2. Its
// coefficient k is the sum over i + l = 2k of (-1)^l p_i p_l.
Polynomial roots_squared(const Polynomial& p) {
  const slong n = p.size() - 1;
  Polynomial q(n + 1);
  for (slong k = 0; k <= n; ++k) {
    arb_ptr c = q[k];
    for (slong j = 1; j <= k && k + j <= n; ++j) {
      if ((k + j) % 2 == 0) {
        arb_addmul(c, p[k - j], p[k + j], kPrecision);
      } else {
        arb_submul(c, p[k - j], p[k + j], kPrecision);
      }
    }
    arb_mul_2exp_si(c, c, 1);  // each cross term comes twice
    if (k % 2 == 0) {
      arb_addmul(c, p[k], p[k], kPrecision);
    } else {
      arb_submul(c, p[k], p[k], kPrecision);
    }
  }
  return q;
}

}  // namespace

double root_modulus_bound(const std::vector<double>& coefficients, double wanted) {
  if (!std::all_of(coefficients.begin(), coefficients.end(), [](double c) { return std::isfinite(c); }))
    return HUGE_VAL;
  if (coefficients.size() < 2) return 0.0;
  Polynomial p = monic(coefficients);
  double bound_log2 = fujiwara_log2(p) + kLog2Margin;
  if (!std::isfinite(bound_log2)) return HUGE_VAL;
  // Scaled by 2^-e into the unit disc, the roots' squares keep every coefficient within 2^n, so
  // none leaves the range of a double's exponent however many squarings run.
  const long e = static_cast<long>(std::ceil(bound_log2));
  for (slong k = 1; k < p.size(); ++k) arb_mul_2exp_si(p[k], p[k], -e * k);
  for (int s = 1; s <= kMostSquarings && !(std::exp2(bound_log2) <= wanted); ++s) {
    p = roots_squared(p);
    const double squared_log2 = fujiwara_log2(p) / std::exp2(s) + static_cast<double>(e) + kLog2Margin;
    bound_log2 = std::min(bound_log2, squared_log2);
  }
  return std::exp2(bound_log2);
}

bool root_moduli_proven_within(const std::vector<double>& coefficients, double T, double limit) {
  return root_modulus_bound(coefficients, limit / T) * T * (1.0 + 0x1p-50) <= limit;
}

}  // namespace ob::control
