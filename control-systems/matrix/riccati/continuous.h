#pragma once
// The continuous algebraic Riccati equation A^T P + P A - P B R^-1 B^T P + Q = 0 of a
// single-input system (solve.h: doubling, Kleinman's Newton steps and a proof on balls),
// and the checks of the LQR inputs.

#include "matrix/riccati/solution.h"
#include "runtime/value.h"

namespace ob::control {

// An LQR problem's inputs as read and checked (floats).
struct LqrProblem {
  rt::PyValue A;
  rt::PyValue B;
  rt::PyValue Q;
  rt::PyValue R;
};

// (A, B, Q, R) read and checked: A at most 6 x 6, B of len(A) entries, Q n x n, symmetric and
// positive definite, R positive. The first refusal is a Value error with its message.
rt::Result<LqrProblem> check_lqr_weights(const rt::PyValue& A_in, const rt::PyValue& B_in,
                                         const rt::PyValue& Q_in, const rt::PyValue& R_in);
// (P, K): the stabilising solution and the gain K = R^-1 B^T P.
rt::Result<RiccatiSolution> solve_care(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                       const rt::PyValue& R, LoopPoles loop = LoopPoles::NotShown);

}  // namespace ob::control
