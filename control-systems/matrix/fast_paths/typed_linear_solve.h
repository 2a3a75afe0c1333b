#pragma once
// The linear solve computed on typed numbers in place: exact rationals when every entry is a
// Fraction, plain doubles when every entry is a float. The float solve is the runtime-value
// solve's (linear_solve.cpp) one elimination (elimination.h) on doubles: the same pivots, the same
// singularity test, the same row operations in the same order, so the same bits. The exact
// solve is fraction-free (fraction_free_solve.h) where that is proven to give the runtime
// path's answer, refusals and steps, and otherwise the one elimination on GMP rationals.
// Either charges the work meter the runtime path's steps at once. They save a
// runtime value and a dispatch per entry operation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

// The solution of M x = b (b a vector or a matrix of rows) when M is a square list of rows of
// Fractions and b holds Fractions. Nothing, and the meter untouched, for other operands, a
// singular matrix, an entry past the exact-size bound or the work limit: the runtime-value
// solve then runs and answers or fails where it should.
std::optional<rt::PyValue> exact_solve_on_rationals(const rt::PyValue& M, const rt::PyValue& b);

// The same with floats throughout, and the floating-point singularity test.
std::optional<rt::PyValue> float_solve_on_doubles(const rt::PyValue& M, const rt::PyValue& b);

// The exact solve of augmented rows [M | b] already typed (n rows, each n entries followed by the
// right-hand side: one in the vector form), for a caller that built them on Fractions: its
// `building_steps` are charged with the solve's, all or nothing.
using RationalRows = std::vector<std::vector<rt::Rational>>;
std::optional<rt::PyValue> exact_solve_of_rows(RationalRows rows, bool matrix_form,
                                               std::uint64_t building_steps);

}  // namespace ob::control
