#pragma once
// Matrix and vector operations computed on plain doubles when every entry is a float: the same
// operations in the same order as the runtime-value routines (matrix_ops.cpp), so the same bits,
// with the work meter charged the same steps at once. Each answers nothing, and leaves the meter
// untouched, for operands it does not cover or when the work limit would be passed: the
// runtime-value routine then runs and fails where it should.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// A @ B: every row of A as long as B, every row of B as long as its first.
std::optional<rt::PyValue> mat_mul_on_doubles(const rt::PyValue& A, const rt::PyValue& B);
// The entry-wise sum over the common top-left block of two lists of rows.
std::optional<rt::PyValue> mat_add_on_doubles(const rt::PyValue& X, const rt::PyValue& Y);
// c * x for every entry, c a float.
std::optional<rt::PyValue> mat_scale_on_doubles(const rt::PyValue& M, const rt::PyValue& c);
// sum(a * b for a, b in zip(x, y)) of two lists of floats.
std::optional<rt::PyValue> vec_dot_on_doubles(const rt::PyValue& x, const rt::PyValue& y);

// Fraction(x) of every entry of a non-empty list of rows of floats (its first item a list), or of
// a list of floats: each float's exact value. Nothing when an entry is not a finite float.
std::optional<rt::PyValue> to_fractions_on_doubles(const rt::PyValue& M);

}  // namespace ob::control
