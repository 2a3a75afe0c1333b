#include "matrix/regulator_answer.h"
#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;

// ---- Matrix LQR: the Riccati solution, the optimal gain of u = -K x and the closed-loop poles.

PyResult regulator(RiccatiSolver solve, const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R) {
  OB_TRY(PyValue read, check_lqr_weights(A, B, Q, R));
  const rt::ValueList& w = read.as_tuple();
  OB_TRY(PyValue answer, regulator_answer(solve, w[0], w[1], w[2], w[3]));
  const rt::ValueList& a = answer.as_tuple();
  return refuse_out_of_range(output_dict({{"K", a[0]}, {"P", a[1]}, {"poles", a[2]}}));
}

PyResult proc_lqr(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R) {
  return regulator(solve_care, A, B, Q, R);
}

PyResult proc_dlqr(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R) {
  return regulator(solve_dare, A, B, Q, R);
}

}  // namespace

// The bodies of the topic Optimal control.
std::span<const BodyEntry> optimal_control_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_dlqr", with_inputs<proc_dlqr>},
      {"ctrl_lqr", with_inputs<proc_lqr>},
  };
  return kBodies;
}

}  // namespace ob::control
