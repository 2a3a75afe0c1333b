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

namespace {

// log2 (2^a + 2^b) and log2 (2^a - 2^b) for a >= b.
double log2_sum(double a, double b) {
  return b == -HUGE_VAL ? a : a + std::log2(1.0 + std::exp2(b - a));
}
double log2_difference(double a, double b) {
  return b == -HUGE_VAL ? a : a + std::log2(1.0 - std::exp2(b - a));
}

}  // namespace

double upper_log2(arb_srcptr x) {
  const double m = midpoint_log2(x);
  const double r = radius_log2(x);
  return m >= r ? log2_sum(m, r) : log2_sum(r, m);
}

double lower_log2(arb_srcptr x) {
  const double m = midpoint_log2(x);
  const double r = radius_log2(x);
  return r < m ? log2_difference(m, r) : -HUGE_VAL;
}

double relative_error_log2(arb_srcptr x) {
  if (!arb_is_finite(x)) return HUGE_VAL;
  const double r = radius_log2(x);
  if (r == -HUGE_VAL) return -HUGE_VAL;
  return r - midpoint_log2(x);
}

}  // namespace ob::control
