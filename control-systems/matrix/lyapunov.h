#pragma once
// Lyapunov equations in Kronecker form. The solvers compute in exact Fractions or in floats, as
// the caller's `exact` flag asks, and return the symmetric part of the solution.

#include "runtime/value.h"

namespace ob::control {

// P with A^T P + P A + Q = 0.
rt::PyResult solve_lyapunov(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& exact);
// P with A^T P A - P + Q = 0.
rt::PyResult solve_discrete_lyapunov(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& exact);

}  // namespace ob::control
