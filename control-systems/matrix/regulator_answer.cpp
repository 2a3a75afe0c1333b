/*
 * Runs the given Riccati solver and gathers its shown gain, its solution P and the closed-loop
 * poles into one answer.
 */
#include "matrix/regulator_answer.h"

#include "matrix/closed_loop_poles.h"
#include "matrix/riccati_solve.h"

namespace ob::control {

rt::Result<RegulatorAnswer> regulator_answer(RiccatiSolver solve, const rt::PyValue& A, const rt::PyValue& B,
                                             const rt::PyValue& Q, const rt::PyValue& R) {
  OB_TRY(RiccatiSolution solution, solve(A, B, Q, R, LoopPoles::Shown));
  OB_TRY(rt::PyValue K, shown_gain(solution));
  // An exact gain yields the poles directly, not through the shown K; without one, the solver must
  // have filled solution.poles.
  if (solution.exact_gain) {
    OB_TRY(rt::PyValue poles, closed_loop_poles(A, B, *solution.exact_gain));
    return RegulatorAnswer{K, solution.P, poles};
  }
  return RegulatorAnswer{K, solution.P, *solution.poles};
}

}  // namespace ob::control
