#pragma once
// The classes the time-response and stability capabilities name: the damping word of a
// second-order system, the stability class of a continuous system's poles and the system type
// (roots at s = 0).

#include "numerics/coefficients.h"
#include "runtime/value.h"

namespace ob::control {

// "undamped" (zeta == 0), "underdamped" (zeta < 1), "critically damped" (zeta == 1) or
// "overdamped", by exact comparison.
rt::PyResult damping_label(const rt::PyValue& zeta);
// "unstable" for a pole right of the imaginary axis or a repeated pole on it, "marginally
// stable" for simple poles on the axis, "asymptotically stable" otherwise. A pole within
// 1e-9 * max(1, |p|) of the axis lies on it; two axis poles within 1e-7 repeat.
rt::PyResult classify_stability(const rt::PyValue& poles);
// The roots at 0 of the trimmed p: its coefficients without the trailing zeros, and their count.
rt::Result<OriginRoots> count_zero_roots(const rt::PyValue& p);

}  // namespace ob::control
