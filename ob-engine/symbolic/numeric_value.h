#pragma once
// The float value of a number or an expression: N of the symbolic module and the expression
// method evalf.

#include "runtime/value.h"

namespace ob::sym {

// A float; an expression with no real value gives complex nan, one that cannot be evaluated nan.
rt::PyResult numeric_value(const rt::PyValue& x);

}  // namespace ob::sym
