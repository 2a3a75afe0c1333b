#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/regulator_answer.h"
#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "matrix/value_access.h"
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

// P = r (a + s) / b^2 = q / (s - a), s = sqrt(a^2 + b^2 q / r), in the form that adds two terms
// of one sign: s - a cancels for a > 0, a + s for a < 0.
PyResult riccati_root(const PyValue& a, const PyValue& b, const PyValue& q, const PyValue& r,
                      const PyValue& s) {
  OB_TRY(bool unstable_plant, holds(0 < a));
  OB_TRY(PyValue divisor, unstable_plant ? eval(b * b) : eval(s - a));
  // b^2 (or b^2 q / r against a^2) below the float range: P is beyond it.
  if (is_zero(divisor)) return out_of_range_refusal();
  if (unstable_plant) return eval(r * (a + s) / divisor);
  return eval(q / divisor);
}

PyResult proc_scalar_lqr(const PyValue& a_in, const PyValue& b_in, const PyValue& q_in, const PyValue& r_in) {
  OB_TRY(PyValue a, check_finite(a_in, "a"));
  OB_TRY(PyValue b, check_finite(b_in, "b"));
  OB_TRY(PyValue q, check_positive(q_in, "q"));
  OB_TRY(PyValue r, check_positive(r_in, "r"));
  OB_CHECK(require(!is_zero(b), "b must not be zero"));
  OB_TRY(PyValue s, eval(sqrt(a * a + b * b * q / r)));
  OB_TRY(PyValue P, riccati_root(a, b, q, r, s));
  OB_TRY(PyValue K, eval(b * P / r));
  OB_TRY(PyValue pole, eval(-s));
  return refuse_out_of_range(tidy_result(output_dict({{"P", P}, {"K", K}, {"pole", pole}})));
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
