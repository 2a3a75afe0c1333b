#pragma once
// The runtime's symbolic module ("sympy" in its messages): N, S, sign, prod, Poly, diff,
// sqrt and the fifteen elementary functions, called by exact name with argument values.

#include <string_view>

#include "runtime/value.h"

namespace ob::sym {

// Unsupported "sympy.{}" for a name not in the table.
rt::PyResult sympy_call(std::string_view name, const rt::ValueList& args);

}  // namespace ob::sym
