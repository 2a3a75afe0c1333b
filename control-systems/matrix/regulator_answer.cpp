#include "matrix/regulator_answer.h"

#include "framework/result_rounding.h"
#include "matrix/closed_loop_poles.h"

namespace ob::control {

rt::PyResult regulator_answer(RiccatiSolver solve, const rt::PyValue& A, const rt::PyValue& B,
                              const rt::PyValue& Q, const rt::PyValue& R) {
  OB_TRY(rt::PyValue solution, solve(A, B, Q, R));
  const rt::PyValue P = solution.as_tuple()[0];
  const rt::PyValue K = solution.as_tuple()[1];
  OB_TRY(rt::PyValue gain, tidy_result(K));
  OB_TRY(rt::PyValue riccati, tidy_result(P));
  OB_TRY(rt::PyValue poles, closed_loop_poles(A, B, K));
  return rt::make_tuple({gain, riccati, poles});
}

}  // namespace ob::control
