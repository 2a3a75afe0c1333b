#include "numerics/ball_sizes.h"

#include <cmath>

#include "numerics/arb_handles.h"

namespace ob::control {

double upper_magnitude(arb_srcptr x) {
  Arf bound;
  arb_get_abs_ubound_arf(bound.get(), x, 2 * FLINT_BITS);
  return arf_get_d(bound.get(), ARF_RND_UP);
}

double midpoint_log2(arb_srcptr x) {
  const arf_struct* mid = arb_midref(x);
  if (arf_is_zero(mid)) return -HUGE_VAL;
  if (!arf_is_finite(mid)) return HUGE_VAL;
  // mid = m 2^e with 1/2 <= |m| < 1: m keeps a double's worth of its bits.
  Arf m;
  Fmpz e;
  arf_frexp(m.get(), e.get(), mid);
  return std::log2(std::fabs(arf_get_d(m.get(), ARF_RND_NEAR))) + fmpz_get_d(e.get());
}

double radius_log2(arb_srcptr x) {
  const mag_struct* r = arb_radref(x);
  if (mag_is_zero(r)) return -HUGE_VAL;
  if (mag_is_inf(r)) return HUGE_VAL;
  // r = m 2^e with m a MAG_BITS-bit integer over 2^MAG_BITS.
  return std::log2(std::ldexp(static_cast<double>(MAG_MAN(r)), -MAG_BITS)) + fmpz_get_d(MAG_EXPREF(r));
}

}  // namespace ob::control
