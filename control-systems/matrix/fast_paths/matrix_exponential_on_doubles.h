#pragma once
// The matrix exponential kept on doubles from start to end: the halvings, the Taylor sum and the
// squarings of matrix_exp (matrix_exponential.cpp) with the runtime's operations in its order, so
// the same bits, and the work meter charged the same steps at once.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// e^M of a non-empty square list of lists of floats. Nothing, and the meter untouched, for other
// operands, for a norm or a power of two the runtime refuses, and when the work limit would be
// passed: matrix_exp then runs on runtime values and fails where it should.
std::optional<rt::PyValue> matrix_exp_on_doubles(const rt::PyValue& M);

}  // namespace ob::control
