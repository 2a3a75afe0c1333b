#pragma once
// The exact Lyapunov equations, A^T P + P A + Q = 0 and A^T P A - P + Q = 0, in Fractions: the
// symmetric part of the solution. A Kronecker system that is singular is the equation's failure
// for this A, not a fault of the caller's matrix: it is reported as the Value error "the Lyapunov
// equation could not be solved for these matrices".

#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// The exact P of the equation `form` for a request, whose exact solve costs by the length of
// its fractions rather than by its steps, charged as it runs so that a figure's work limit stops
// it and past the request's budget it is refused in the words of every certified routine: a
// triangular A (as given, or as a Gramian transposes it) by substitution, which has no fill
// (triangular_lyapunov.h); any other by its Kronecker system (kronecker_rows.h), eliminated on
// integers with each step's products charged (fraction_free_solve.h) where A and Q are
// Fractions short enough for that, else on Fractions.
rt::PyResult exact_lyapunov_solution(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form);

}  // namespace ob::control
