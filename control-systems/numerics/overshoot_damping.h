#pragma once
// The damping ratio of a standard second-order system from the overshoot of its step response,
// the inverse of Mp = e^(-zeta pi / sqrt(1 - zeta^2)): what the design from specifications and
// the identification from a measured step both start from.

#include "runtime/value.h"

namespace ob::control {

// zeta = -L / sqrt(pi * pi + L * L) with L = log(mp), for an overshoot fraction 0 < mp < 1
// that the caller has checked.
rt::PyResult damping_from_overshoot(const rt::PyValue& mp);

// wd / wn = sqrt(1 - zeta^2) for the same overshoot, as pi / sqrt(pi * pi + L * L): from zeta
// near 1 (a tiny overshoot) 1 - zeta^2 would cancel the digits zeta's rounding left.
rt::PyResult damped_frequency_ratio(const rt::PyValue& mp);

}  // namespace ob::control
