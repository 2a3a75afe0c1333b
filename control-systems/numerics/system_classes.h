#pragma once
// The classes the time-response capabilities name: the damping word of a second-order system and
// the system type (roots at s = 0). The stability class is read from the poles (pole_verdicts).

#include "numerics/coefficients.h"
#include "runtime/value.h"

namespace ob::control {

// "undamped" (zeta == 0), "underdamped" (zeta < 1), "critically damped" (zeta == 1) or
// "overdamped", by exact comparison.
rt::PyResult damping_label(const rt::PyValue& zeta);
// The roots at 0 of the trimmed p: its coefficients without the trailing zeros, and their count.
rt::Result<OriginRoots> count_zero_roots(const rt::PyValue& p);

}  // namespace ob::control
