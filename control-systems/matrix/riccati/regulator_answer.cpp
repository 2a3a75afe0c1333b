/*
 * The poles are asked for here, so a successful solve_riccati has filled the optional dereferenced
 * at the end; an unproven gain is refused before that.
 */
#include "matrix/riccati/regulator_answer.h"

#include "matrix/riccati/solve.h"

namespace ob::control {

rt::Result<RegulatorAnswer> regulator_answer(RiccatiSolver solve, const rt::PyValue& A, const rt::PyValue& B,
                                             const rt::PyValue& Q, const rt::PyValue& R) {
  OB_TRY(RiccatiSolution solution, solve(A, B, Q, R, LoopPoles::Shown));
  OB_TRY(rt::PyValue K, shown_gain(solution));
  return RegulatorAnswer{K, solution.P, *solution.poles};
}

}  // namespace ob::control
