#pragma once
// Rounding of procedure results to 12 significant digits, so that what is shown and what the
// check harness compares are the same numbers, and the thread's runtime float pi.

#include "runtime/value.h"

namespace ob::control {

// float(format(x, ".12g")) + 0.0 for a real number x: negative zero becomes 0.0.
rt::PyResult round12(const rt::PyValue& x);
// A copy of a result with every float rounded by round12: dicts keep their keys, tuples become
// lists, a complex value with a zero rounded imaginary part becomes a float; ints, strs, bools,
// None and Fractions stay as they are.
rt::PyResult tidy_result(const rt::PyValue& x);
// The runtime float 3.141592653589793, one per thread.
rt::PyValue const_pi();

}  // namespace ob::control
