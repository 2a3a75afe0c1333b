#pragma once
// The unit-step response of wn^2 / (s^2 + 2 zeta wn s + wn^2) by its closed formula for each
// damping case, and the callables whose sign changes mark the rise and settling times.

#include "runtime/value.h"

namespace ob::control {

// y(t): 0.0 at t == 0; the underdamped formula for zeta < 1, the critically damped one for
// zeta == 1 exactly, the overdamped one above. The callers have checked their inputs.
rt::PyResult second_order_step_value(const rt::PyValue& zeta, const rt::PyValue& wn, const rt::PyValue& t);

// The function value t -> second_order_step_value(zeta, wn, t) - level (the 10 %, 90 % and
// final-value levels 0.1, 0.9 and 1.0).
rt::PyValue step_level_function(rt::PyValue zeta, rt::PyValue wn, rt::PyValue level);
// The function value t -> abs(second_order_step_value(zeta, wn, t) - 1.0) - band.
rt::PyValue step_band_function(rt::PyValue zeta, rt::PyValue wn, rt::PyValue band);

}  // namespace ob::control
