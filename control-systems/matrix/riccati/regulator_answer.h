#pragma once
// The answer of a single-input regulator from a Riccati solver, shared by the LQR and by the
// steady-state Kalman-Bucy filter, which is the regulator of the dual pair (A^T, C).

#include "matrix/riccati/solution.h"
#include "runtime/value.h"

namespace ob::control {

// solve_care or solve_dare: (P, K) of A, B, Q, R, with the closed loop's poles where asked.
using RiccatiSolver = rt::Result<RiccatiSolution> (*)(const rt::PyValue& A, const rt::PyValue& B,
                                                      const rt::PyValue& Q, const rt::PyValue& R,
                                                      LoopPoles loop);

// The solver's gain and solution as shown, and the eigenvalues of A - B K for the exact gain.
struct RegulatorAnswer {
  rt::PyValue K;
  rt::PyValue P;
  rt::PyValue poles;
};

rt::Result<RegulatorAnswer> regulator_answer(RiccatiSolver solve, const rt::PyValue& A, const rt::PyValue& B,
                                             const rt::PyValue& Q, const rt::PyValue& R);

}  // namespace ob::control
