#pragma once
// The matrix product computed on GMP rationals in place when every entry is a Fraction: the
// same products and sums in the same order as the runtime-value product (matrix_ops.cpp), each
// held to the runtime's exact-size bound, with the work meter charged the same steps at once.
// It answers nothing, and leaves the meter untouched, for operands it does not cover, for a
// value past the bound, or when the work limit would be passed: the runtime-value product then
// runs and fails where it should. The characteristic polynomial of an exact matrix is mostly
// such products.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// A @ B: every row of A as long as B, every row of B as long as its first.
std::optional<rt::PyValue> mat_mul_on_rationals(const rt::PyValue& A, const rt::PyValue& B);

}  // namespace ob::control
