#pragma once
// The Kronecker systems of the Lyapunov equations built and solved on typed numbers: exact
// rationals when A and Q hold Fractions only, doubles when they hold floats only. The equations
// are written by the one writer (kronecker_rows.h) that writes the runtime-value solvers' too
// (lyapunov.cpp), so their coefficients are summed from the same zero in the same order, each
// exact value held to the size bound, and the system goes to the typed linear solve
// (typed_linear_solve.h) with the steps of its writing. The exact solvers try
// the system on integers before these (symmetric_solution_on_integers below).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// The solution vector x of the Kronecker system (X[k][l] is x[k * n + l]) when A is n x n and Q
// has n rows of n entries, all of one kind, and `exact` asks for Fractions or floats as they
// hold. Nothing, and the meter untouched, otherwise, for a singular system, a value past the
// size bound or the work limit: the runtime-value solver then runs and fails where it should.
std::optional<rt::PyValue> kronecker_solution_on_typed(const rt::PyValue& A, const rt::PyValue& Q, bool exact,
                                                       LyapunovForm form);

// (X + X^T) / 2 for the solution X of the exact system, as the runtime-value solvers return it,
// when A and Q are Fractions whose system is written and solved on integers
// (integer_kronecker_system.h): each entry is formed from the solution's undivided numerators and
// reduced once, the solution's entries never becoming runtime values; its 2 n^2 steps (a sum and
// a halving an entry) are charged with the system's. Nothing, and the meter untouched, otherwise
// and at the work limit. With the elimination's products charged as it runs (`work`), the
// meter's or the budget's refusal instead, the steps then charged as certified work too, and a
// singular system's refusal (kKroneckerBreakdown) at once.
std::optional<rt::PyResult> symmetric_solution_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                           LyapunovForm form, EliminationWork work);

// The work steps of writing the n^2 equations, as the runtime-value writers take them.
std::uint64_t kronecker_writing_steps(std::size_t n, LyapunovForm form);

}  // namespace ob::control
