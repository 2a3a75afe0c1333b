#include "matrix/riccati_shown_digits.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ob::control {
namespace {

// The 12 significant digits and the decimal exponent of x rounded to nearest, as text (zero,
// infinities and NaN each have their own text).
std::string twelve_digits(const arf_t x) {
  mpfr_t value;
  mpfr_init2(value, std::max<mpfr_prec_t>(static_cast<mpfr_prec_t>(arf_bits(x)), MPFR_PREC_MIN));
  arf_get_mpfr(value, x, MPFR_RNDN);  // exact: the precision holds every bit of x
  mpfr_exp_t exponent = 0;
  char* digits = mpfr_get_str(nullptr, &exponent, 10, 12, value, MPFR_RNDN);
  std::string text = std::string(digits) + "e" + std::to_string(exponent);
  mpfr_free_str(digits);
  mpfr_clear(value);
  return text;
}

}  // namespace

std::optional<double> proven_shown_value(const arb_t x) {
  if (!arb_is_finite(x)) return std::nullopt;
  const double shown = arf_get_d(arb_midref(x), ARF_RND_NEAR);
  if (!std::isfinite(shown)) return std::nullopt;
  if (arb_is_zero(x)) return 0.0;
  arb_t with_shown;
  arf_t low, high;
  arb_init(with_shown);
  arf_init(low);
  arf_init(high);
  arb_set_d(with_shown, shown);
  arb_union(with_shown, with_shown, x, ARF_PREC_EXACT);
  arb_get_lbound_arf(low, with_shown, ARF_PREC_EXACT);
  arb_get_ubound_arf(high, with_shown, ARF_PREC_EXACT);
  // Rounding to nearest is monotone: when both ends round alike, so does everything between.
  const bool proven = !arf_is_zero(low) && !arf_is_zero(high) && arf_sgn(low) == arf_sgn(high) &&
                      twelve_digits(low) == twelve_digits(high);
  arb_clear(with_shown);
  arf_clear(low);
  arf_clear(high);
  if (!proven) return std::nullopt;
  return shown;
}

}  // namespace ob::control
