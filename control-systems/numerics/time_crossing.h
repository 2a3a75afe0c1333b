#pragma once
// When a function of time changes sign, found by bisection.

#include "runtime/value.h"

namespace ob::control {

// Bisection of [lo, hi] for a sign change of the callable f, at most 300 halvings, f never
// evaluated at hi: the midpoint of the last bracket. f(t) == 0 counts as non-negative.
rt::PyResult find_time_crossing(const rt::PyValue& f, const rt::PyValue& lo, const rt::PyValue& hi);

}  // namespace ob::control
