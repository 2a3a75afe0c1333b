#pragma once
// Lyapunov equations in Kronecker form. The solvers compute in exact Fractions or in floats, as
// the caller's `exact` flag asks, and return the symmetric part of the solution. A Kronecker
// system that is singular (or, in floats, nearly so) is the equation's failure for this A, not
// a fault of the caller's matrix: it is reported as the Value error "the Lyapunov equation could
// not be solved for these matrices".

#include "runtime/value.h"

namespace ob::control {

// P with A^T P + P A + Q = 0.
rt::PyResult solve_lyapunov(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& exact);
// P with A^T P A - P + Q = 0.
rt::PyResult solve_discrete_lyapunov(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& exact);

}  // namespace ob::control
