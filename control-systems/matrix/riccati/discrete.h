#pragma once
// The discrete algebraic Riccati equation P = A^T P A - A^T P B (R + B^T P B)^-1 B^T P A + Q of a
// single-input system (solve.h: doubling, Hewer's Newton steps and a proof on balls).

#include "matrix/riccati/solution.h"
#include "runtime/value.h"

namespace ob::control {

// (P, K): the stabilising solution and the gain K = (R + B^T P B)^-1 B^T P A, with the update
// gain P B / (R + B^T P B) of the dual filter.
rt::Result<RiccatiSolution> solve_dare(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                       const rt::PyValue& R, LoopPoles loop = LoopPoles::NotShown);

}  // namespace ob::control
