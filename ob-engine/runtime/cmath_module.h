#pragma once
// The cmath module: complex functions by name. Non-finite arguments are refused rather
// than given special values.

#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// cmath.<name>(z): a complex, or a float (phase), a tuple of two floats (polar), a bool (isnan).
PyResult cmath_call(std::string_view name, const PyValue& z);

}  // namespace ob::rt
