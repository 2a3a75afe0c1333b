/*
 * Turns a ball into a double, or into nothing when its digits are undecided.
 */
#include "matrix/riccati_shown_digits.h"

#include <cmath>

#include "numerics/arb_handles.h"
#include "numerics/shown_digits.h"

namespace ob::control {

std::optional<double> proven_shown_value(const arb_t x) {
  if (!arb_is_finite(x)) return std::nullopt;
  const double shown = arf_get_d(arb_midref(x), ARF_RND_NEAR);
  if (!std::isfinite(shown)) return std::nullopt;
  if (arb_is_zero(x)) return 0.0;
  Arb with_shown;
  arb_set_d(with_shown.get(), shown);
  // The nearest double can lie outside a very narrow x, so the digits are tested on a ball
  // covering both.
  arb_union(with_shown.get(), with_shown.get(), x, ARF_PREC_EXACT);
  if (!decided_twelve_digits(with_shown.get())) return std::nullopt;
  return shown;
}

}  // namespace ob::control
