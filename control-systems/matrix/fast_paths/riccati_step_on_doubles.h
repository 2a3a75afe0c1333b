#pragma once
// One step of the Riccati iteration (riccati_iteration.h) kept on doubles from start to end: the
// closed loop, the step's weight, the Lyapunov equation in Kronecker form, the symmetric part of
// its solution and the new gain, each with the runtime's operations in its order, so the same
// bits, and the work meter charged the same steps at once.

#include <optional>

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solution.h"
#include "runtime/value.h"

namespace ob::control {

// The step's (P, new K) from the gain K when A is n x n, B and K hold n numbers, Q is n x n and
// R a number, each number a float or an int. Nothing, and the meter untouched, for other
// operands, for a singular Lyapunov system or a zero divisor, and when the work limit would be
// passed: the step then runs on runtime values and fails where it should.
std::optional<RiccatiSolution> riccati_step_on_doubles(const rt::PyValue& A, const rt::PyValue& B,
                                                       const rt::PyValue& Q, const rt::PyValue& R,
                                                       const rt::PyValue& K, RiccatiForm form);

}  // namespace ob::control
