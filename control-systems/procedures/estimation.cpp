#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/riccati/regulator_answer.h"
#include "matrix/riccati/solve.h"
#include "matrix/value_access.h"
#include "numerics/scalar_riccati.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Steady-state Kalman gains: the regulator's Riccati solvers on the dual pair (A^T, C).

// The dual regulator's data: the pair (A^T, C) with the noise covariance as its state weight
// and the measurement variance as its input weight.
struct DualRegulator {
  PyValue A;
  PyValue B;
  PyValue Q;
  PyValue R;
};

// The filter's inputs checked in order (A and C, the noise covariance, the measurement
// variance, then the observability of (A, C)) and handed back as the dual regulator's data.
rt::Result<DualRegulator> read_filter(const PyValue& A_in, const PyValue& C_in, const PyValue& covariance_in,
                                      const PyValue& variance_in, std::string_view covariance_name,
                                      std::string_view variance_name) {
  OB_TRY(StateSpace read, read_state_space(A_in, PyValue::none(), C_in, PyValue::none()));
  OB_TRY(std::int64_t n, length(read.A));
  OB_TRY(PyValue covariance, read_matrix(covariance_in, covariance_name, 6));
  OB_TRY(std::int64_t rows, length(covariance));
  OB_CHECK(require(rows == n, std::string(covariance_name) + " must be n x n"));
  OB_CHECK(check_symmetric(covariance, covariance_name));
  OB_TRY(PyValue exact_covariance, to_fraction_matrix(covariance));
  OB_TRY(PyValue definite, is_positive_definite(exact_covariance));
  OB_CHECK(require(definite, std::string(covariance_name) + " must be positive definite"));
  OB_TRY(PyValue variance, check_positive(variance_in, variance_name));
  OB_TRY(PyValue At, mat_transpose(read.A));
  OB_TRY(PyValue exact_At, to_fraction_matrix(At));
  OB_TRY(PyValue exact_C, to_fraction_matrix(read.C));
  // The controllability matrix of (A^T, C) is the observability matrix of (A, C), transposed.
  OB_TRY(PyValue observability, ctrb_matrix(exact_At, exact_C));
  OB_TRY(PyValue rank, matrix_rank(observability));
  OB_CHECK(require(rt::value_eq(rank, int_value(n)), "(A, C) must be observable"));
  return DualRegulator{At, read.C, covariance, variance};
}

// L = P C^T / V and the estimator poles, the eigenvalues of A^T - C^T L^T (those of A - L C).
PyResult proc_kalman_bucy(const PyValue& A_in, const PyValue& C_in, const PyValue& W_in,
                          const PyValue& V_in) {
  OB_TRY(DualRegulator dual, read_filter(A_in, C_in, W_in, V_in, "W", "V"));
  OB_TRY(RegulatorAnswer answer, regulator_answer(solve_care, dual.A, dual.B, dual.Q, dual.R));
  return refuse_out_of_range(output_dict({{"L", answer.K}, {"P", answer.P}, {"poles", answer.poles}}));
}

// The discrete solver's own gain is the predictor's; the filter answers the measurement-update
// gain P C^T / (R + C P C^T) of the prior covariance P, which the solver forms from its unrounded
// P: for a nearly unobservable pair P is huge and P C^T cancels, so the rounded P would leave it
// few correct digits.
PyResult proc_discrete_kalman_gain(const PyValue& A_in, const PyValue& C_in, const PyValue& Q_in,
                                   const PyValue& R_in) {
  OB_TRY(DualRegulator dual, read_filter(A_in, C_in, Q_in, R_in, "Q", "R"));
  OB_TRY(RiccatiSolution solution, solve_dare(dual.A, dual.B, dual.Q, dual.R));
  OB_TRY(PyValue K, shown_update_gain(solution));
  return refuse_out_of_range(tidy_result(output_dict({{"K", K}, {"P_prior", solution.P}})));
}

// ---- Scalar Kalman filter of x_k = a x_(k-1) + w (variance q), z_k = c x_k + v (variance r):
// one predict-and-update step (c = 1), and the steady state.

PyResult proc_kalman_scalar_step(const PyValue& x_in, const PyValue& P_in, const PyValue& a_in,
                                 const PyValue& q_in, const PyValue& r_in, const PyValue& z_in) {
  OB_TRY(PyValue x, check_finite(x_in, "x"));
  OB_TRY(PyValue P, check_nonnegative(P_in, "P"));
  OB_TRY(PyValue a, check_finite(a_in, "a"));
  OB_TRY(PyValue q, check_nonnegative(q_in, "q"));
  OB_TRY(PyValue r, check_positive(r_in, "r"));
  OB_TRY(PyValue z, check_finite(z_in, "z"));
  // The update in exact fractions, each output rounded once: in floats a P_pred or r far beyond
  // the other makes the weights r / (P_pred + r) or P_pred / (P_pred + r) underflow, and the
  // posterior mean and variance built on them vanish although they are ordinary numbers.
  OB_TRY(PyValue X, eval(fraction(a) * fraction(x)));
  OB_TRY(PyValue Pp, eval(fraction(a) * fraction(a) * fraction(P) + fraction(q)));
  OB_CHECK(require(0 < Pp, "the predicted variance is zero"));
  OB_TRY(PyValue R, eval(fraction(r)));
  OB_TRY(PyValue S, eval(Pp + R));
  OB_TRY(PyValue gain, eval(Pp / S));
  // x_post as the weighted mean (r x_pred + P_pred z) / (P_pred + r), P_post = r P_pred / (P_pred + r).
  OB_TRY(PyValue x_post, eval((R * X + Pp * fraction(z)) / S));
  OB_TRY(PyValue P_post, eval(R * Pp / S));
  return rounded_once(
      output_dict({{"x_pred", X}, {"P_pred", Pp}, {"gain", gain}, {"x_post", x_post}, {"P_post", P_post}}));
}

PyResult proc_kalman_scalar_steady(const PyValue& a_in, const PyValue& c_in, const PyValue& q_in,
                                   const PyValue& r_in) {
  OB_TRY(PyValue a, check_finite(a_in, "a"));
  OB_TRY(PyValue c, check_finite(c_in, "c"));
  OB_TRY(PyValue q, check_positive(q_in, "q"));
  OB_TRY(PyValue r, check_positive(r_in, "r"));
  OB_CHECK(require(!is_zero(c), "c must not be zero"));
  OB_TRY(SteadyScalarKalman k, steady_scalar_kalman(a.as_float(), c.as_float(), q.as_float(), r.as_float()));
  if (!all_normal({k.P_prior, k.gain, k.P_post})) return out_of_range_refusal();
  return tidy_result(output_dict({{"P_prior", float_value(k.P_prior)},
                                  {"gain", float_value(k.gain)},
                                  {"P_post", float_value(k.P_post)}}));
}

}  // namespace

// The bodies of the topic Estimation.
std::span<const BodyEntry> estimation_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_discrete_kalman_gain", with_inputs<proc_discrete_kalman_gain>},
      {"ctrl_kalman_bucy", with_inputs<proc_kalman_bucy>},
      {"ctrl_kalman_scalar_steady", with_inputs<proc_kalman_scalar_steady>},
      {"ctrl_kalman_scalar_step", with_inputs<proc_kalman_scalar_step>},
  };
  return kBodies;
}

}  // namespace ob::control
