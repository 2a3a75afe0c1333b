#pragma once
// The display form of an exact result: procedures that decide in Fractions hand out floats of 12
// significant digits, converted only at the end.

#include "runtime/value.h"

namespace ob::control {

// round12(float(x)) of a number, and of every entry of a vector or of a list of rows.
rt::PyResult rounded_entries(const rt::PyValue& x);

}  // namespace ob::control
