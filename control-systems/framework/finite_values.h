#pragma once
// Whether a result holds a value that left the range of floats: an infinite or NaN float, a
// complex value with such a part, or a fraction beyond the double range, found at any depth of
// lists, tuples, sets and dict values.

#include "runtime/value.h"

namespace ob::control {

bool holds_non_finite(const rt::PyValue& value);

}  // namespace ob::control
