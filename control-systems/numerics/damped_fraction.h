#pragma once
// sqrt(1 - zeta^2), the ratio wd / wn of an underdamped second-order system, which the peak
// time, the rise and settling formulas and the overshoot are built on.

#include "runtime/value.h"

namespace ob::control {

// sqrt(1 - zeta^2) for a damping ratio 0 <= zeta < 1 that the caller has checked, as
// sqrt((1 - zeta)(1 + zeta)): 1 - zeta is exact from zeta = 1/2 up, where 1 - zeta * zeta would
// cancel the rounding of zeta * zeta into the leading digits (zeta 0.99999999 lost eight).
rt::PyResult damped_fraction(const rt::PyValue& zeta);

}  // namespace ob::control
