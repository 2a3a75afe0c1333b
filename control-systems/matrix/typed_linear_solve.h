#pragma once
// The linear solve computed on typed numbers in place: GMP rationals when every entry is a
// Fraction (the exact solve), plain doubles when every entry is a float. Both follow the
// runtime-value solve (linear_solve.cpp) operation for operation: the same pivots, the same
// singularity test, the same row operations in the same order, so the same answer, with the
// work meter charged the same steps at once. They save a runtime value and a dispatch per entry
// operation, which is most of the time of the large systems of the Lyapunov, Gramian and
// Riccati capabilities.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// The solution of M x = b (b a vector or a matrix of rows) when M is a square list of rows of
// Fractions and b holds Fractions. Nothing, and the meter untouched, for other operands, a
// singular matrix, an entry past the exact-size bound or the work limit: the runtime-value
// solve then runs and answers or fails where it should.
std::optional<rt::PyValue> exact_solve_on_rationals(const rt::PyValue& M, const rt::PyValue& b);

// The same with floats throughout, and the floating-point singularity test.
std::optional<rt::PyValue> float_solve_on_doubles(const rt::PyValue& M, const rt::PyValue& b);

}  // namespace ob::control
