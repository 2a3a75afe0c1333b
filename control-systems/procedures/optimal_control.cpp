#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/riccati/regulator_answer.h"
#include "matrix/value_access.h"
#include "numerics/scalar_riccati.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Matrix LQR: the Riccati solution, the optimal gain of u = -K x and the closed-loop poles.

PyResult regulator(RiccatiSolver solve, const PyValue& A_in, const PyValue& B_in, const PyValue& Q_in,
                   const PyValue& R_in) {
  OB_TRY(LqrProblem problem, check_lqr_weights(A_in, B_in, Q_in, R_in));
  OB_TRY(RegulatorAnswer answer, regulator_answer(solve, problem.A, problem.B, problem.Q, problem.R));
  return refuse_out_of_range(output_dict({{"K", answer.K}, {"P", answer.P}, {"poles", answer.poles}}));
}

PyResult proc_lqr(const PyValue& A_in, const PyValue& B_in, const PyValue& Q_in, const PyValue& R_in) {
  return regulator(solve_care, A_in, B_in, Q_in, R_in);
}

PyResult proc_dlqr(const PyValue& A_in, const PyValue& B_in, const PyValue& Q_in, const PyValue& R_in) {
  return regulator(solve_dare, A_in, B_in, Q_in, R_in);
}

// ---- LQR of the first-order plant x' = a x + b u in closed form: the positive root P of
// 2 a P - b^2 P^2 / r + q = 0, the gain K = b P / r and the closed-loop pole a - b K.

PyResult proc_scalar_lqr(const PyValue& a_in, const PyValue& b_in, const PyValue& q_in, const PyValue& r_in) {
  OB_TRY(PyValue a, check_finite(a_in, "a"));
  OB_TRY(PyValue b, check_finite(b_in, "b"));
  OB_TRY(PyValue q, check_positive(q_in, "q"));
  OB_TRY(PyValue r, check_positive(r_in, "r"));
  OB_CHECK(require(!is_zero(b), "b must not be zero"));
  OB_TRY(ScalarLqr lqr, scalar_lqr_root(a.as_float(), b.as_float(), q.as_float(), r.as_float()));
  if (!all_normal({lqr.P, lqr.K, lqr.pole})) return out_of_range_refusal();
  return tidy_result(
      output_dict({{"P", float_value(lqr.P)}, {"K", float_value(lqr.K)}, {"pole", float_value(lqr.pole)}}));
}

}  // namespace

// The bodies of the topic Optimal control.
std::span<const BodyEntry> optimal_control_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_dlqr", with_inputs<proc_dlqr>},
      {"ctrl_lqr", with_inputs<proc_lqr>},
      {"ctrl_scalar_lqr", with_inputs<proc_scalar_lqr>},
  };
  return kBodies;
}

}  // namespace ob::control
