/*
 * Cuts a root's box down to where it meets the Newton image taken from its midpoint and the slope
 * over the whole box.
 */
#include "numerics/interval_newton.h"

namespace ob::control {

bool interval_newton_step(const acb_poly_struct* q, const acb_poly_struct* dq, Acb& x, long precision) {
  Acb slope;
  acb_poly_evaluate(slope.get(), dq, x.get(), precision);
  if (acb_contains_zero(slope.get())) return false;
  Acb mid, newton;
  acb_get_mid(mid.get(), x.get());
  // For q = z^2 - 2 on [1, 2], 0.25 over the slope [2, 4] leaves about [1.375, 1.4375].
  acb_poly_evaluate(newton.get(), q, mid.get(), precision);
  acb_div(newton.get(), newton.get(), slope.get(), precision);
  acb_sub(newton.get(), mid.get(), newton.get(), precision);
  Acb cut;
  if (!arb_intersection(acb_realref(cut.get()), acb_realref(x.get()), acb_realref(newton.get()), precision) ||
      !arb_intersection(acb_imagref(cut.get()), acb_imagref(x.get()), acb_imagref(newton.get()), precision))
    return false;
  // Swapped in only once both parts have met, so no half-cut box reaches the caller.
  acb_swap(x.get(), cut.get());
  return true;
}

}  // namespace ob::control
