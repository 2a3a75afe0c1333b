#pragma once
// The display form of an exact result: procedures that decide in Fractions hand out floats of 12
// significant digits, converted only at the end.

#include "runtime/value.h"

namespace ob::control {

// round12(float(x)) of a number, and of every entry of a vector or of a list of rows. A nonzero
// entry whose float is 0.0 is shown so only where it is negligible beside the largest entry;
// otherwise, and for a nonzero number alone, the result is the out-of-range refusal.
rt::PyResult rounded_entries(const rt::PyValue& x);

}  // namespace ob::control
