#pragma once
// The display form of an exact result: procedures that decide in Fractions hand out floats of 12
// significant digits, converted only at the end.

#include "runtime/value.h"

namespace ob::control {

// The 12 digits of an exact number, and of every entry of a vector or of a list of rows, decided
// on its exact value (numerics/shown_rationals' shown_entries: never on its nearest double, which
// can lie across a 12-digit tie). A nonzero entry below the normal doubles, and one beyond them,
// makes the result the out-of-range refusal: only an exact zero is shown 0.0.
rt::PyResult rounded_entries(const rt::PyValue& x);

}  // namespace ob::control
