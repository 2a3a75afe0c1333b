#pragma once
// The peak over frequency of a ratio of two squared magnitudes, |A(jw)|^2 / |B(jw)|^2, given as
// polynomials f and g in w: the peak gain of a transfer function and the peak of a loop's
// sensitivity both reduce to it.

#include "runtime/value.h"

namespace ob::control {

// The tuple (best, w): the largest sqrt(f(w) / g(w)) among w = 0.0 and the positive stationary
// points of f/g (the crossings of f'g - fg'), examined in ascending order, the earlier one kept
// on a tie. A supremum approached only as w grows without bound is not among them.
rt::PyResult peak_of_ratio(const rt::PyValue& f, const rt::PyValue& g);

}  // namespace ob::control
