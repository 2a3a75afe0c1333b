#pragma once
// The matrix product computed on plain doubles when every entry is a float: the same sums in
// the same order as the runtime-value product (matrix_ops.cpp), so the same bits, with the work
// meter charged the same steps at once.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// A @ B of two lists of rows of floats, every row of A as long as B and every row of B as long
// as its first. Nothing, and the meter untouched, for any other operands or when the work limit
// would be passed: the runtime-value product then runs and fails where it should.
std::optional<rt::PyValue> mat_mul_on_doubles(const rt::PyValue& A, const rt::PyValue& B);

}  // namespace ob::control
