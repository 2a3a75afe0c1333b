#pragma once
// The exact linear solve computed on GMP rationals in place when every entry is a Fraction: the
// same Gauss-Jordan elimination as the runtime-value solve (linear_solve.cpp), the same pivots
// and the same row operations, so the same exact solution, with the work meter charged the same
// steps at once. It saves a runtime value and a dispatch per entry operation, which is most of
// the time of the large exact systems of the Lyapunov and Gramian capabilities.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// The solution of M x = b (b a vector of Fractions or a matrix of Fraction rows) when M is a
// square list of rows of Fractions. Nothing, and the meter untouched, for other operands, a
// singular matrix, an entry past the exact-size bound or the work limit: the runtime-value
// solve then runs and answers or fails where it should.
std::optional<rt::PyValue> exact_solve_on_rationals(const rt::PyValue& M, const rt::PyValue& b);

}  // namespace ob::control
