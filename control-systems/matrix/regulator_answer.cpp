#include "matrix/regulator_answer.h"

#include "framework/result_rounding.h"
#include "matrix/closed_loop_poles.h"
#include "matrix/riccati_solve.h"

namespace ob::control {

rt::Result<RegulatorAnswer> regulator_answer(RiccatiSolver solve, const rt::PyValue& A, const rt::PyValue& B,
                                             const rt::PyValue& Q, const rt::PyValue& R) {
  OB_TRY(RiccatiSolution solution, solve(A, B, Q, R));
  OB_TRY(rt::PyValue K, shown_gain(solution));
  OB_TRY(rt::PyValue gain, tidy_result(K));
  OB_TRY(rt::PyValue riccati, tidy_result(solution.P));
  OB_TRY(rt::PyValue poles, closed_loop_poles(A, B, solution.loop_gain.value_or(K)));
  return RegulatorAnswer{gain, riccati, poles};
}

}  // namespace ob::control
