#pragma once
// The exact Kronecker systems of the Lyapunov equations built and solved on typed numbers. The
// equations are written by the one writer (kronecker_rows.h) that writes the runtime-value
// solver's too (lyapunov.cpp), so their coefficients are summed from the same zero in the same
// order, each exact value held to the size bound, and the system goes to the typed linear solve
// (typed_linear_solve.h) with the steps of its writing. The exact solver tries the system on
// integers before this (symmetric_solution_on_integers below).

#include <optional>

#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// The solution vector x of the Kronecker system (X[k][l] is x[k * n + l]) when A is n x n and Q
// has n rows of n entries, all Fractions. Nothing, and the meter untouched, otherwise, for a
// singular system, a value past the size bound or the work limit: the runtime-value solver then
// runs and fails where it should.
std::optional<rt::PyValue> kronecker_solution_on_typed(const rt::PyValue& A, const rt::PyValue& Q,
                                                       LyapunovForm form);

// (X + X^T) / 2 for the solution X of the exact system, as the runtime-value solver returns it,
// when A and Q are Fractions whose system is written and solved on integers
// (integer_kronecker_system.h): each entry is formed from the solution's undivided numerators and
// reduced once, the solution's entries never becoming runtime values. The elimination's products
// are charged as it runs, and then its runtime steps with those of the writing and the 2 n^2 of
// the symmetric part (a sum and a halving an entry) as certified work: the meter's or the
// budget's refusal where they do not fit, and a singular system's refusal (kKroneckerBreakdown)
// at once, its work paid for. Nothing, and the meter untouched past what the elimination paid,
// for other operands and past the size proof.
std::optional<rt::PyResult> symmetric_solution_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                           LyapunovForm form);

}  // namespace ob::control
