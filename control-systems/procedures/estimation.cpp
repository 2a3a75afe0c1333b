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
#include "matrix/regulator_answer.h"
#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "matrix/value_access.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- Steady-state Kalman gains: the regulator's Riccati solvers on the dual pair (A^T, C).

// The filter's inputs checked in order (A and C, the noise covariance, the measurement
// variance, then the observability of (A, C)) and handed back as the dual regulator's data:
// the tuple (A^T, C, covariance, variance).
PyResult read_filter(const PyValue& A, const PyValue& C, const PyValue& covariance, const PyValue& variance,
                     std::string_view covariance_name, std::string_view variance_name) {
  OB_TRY(PyValue read, read_state_space(A, PyValue::none(), C, PyValue::none()));
  const PyValue a = read.as_list()[0];
  const PyValue c = read.as_list()[1];
  OB_TRY(std::int64_t n, length(a));
  OB_TRY(PyValue M, read_matrix(covariance, covariance_name, 6));
  OB_TRY(std::int64_t rows, length(M));
  OB_CHECK(require(rows == n, std::string(covariance_name) + " must be n x n"));
  OB_CHECK(check_symmetric(M, covariance_name));
  OB_TRY(PyValue exact_M, to_fraction_matrix(M));
  OB_TRY(PyValue definite, is_positive_definite(exact_M));
  OB_CHECK(require(definite, std::string(covariance_name) + " must be positive definite"));
  OB_TRY(PyValue v, check_positive(variance, variance_name));
  OB_TRY(PyValue At, mat_transpose(a));
  OB_TRY(PyValue exact_At, to_fraction_matrix(At));
  OB_TRY(PyValue exact_C, to_fraction_matrix(c));
  // The controllability matrix of (A^T, C) is the observability matrix of (A, C), transposed.
  OB_TRY(PyValue observability, ctrb_matrix(exact_At, exact_C));
  OB_TRY(PyValue rank, matrix_rank(observability));
  OB_CHECK(require(rt::value_eq(rank, int_value(n)), "(A, C) must be observable"));
  return rt::make_tuple({At, c, M, v});
}

// L = P C^T / V and the estimator poles, the eigenvalues of A^T - C^T L^T (those of A - L C).
PyResult proc_kalman_bucy(const PyValue& A, const PyValue& C, const PyValue& W, const PyValue& V) {
  OB_TRY(PyValue dual, read_filter(A, C, W, V, "W", "V"));
  const ValueList& d = dual.as_tuple();
  OB_TRY(PyValue answer, regulator_answer(solve_care, d[0], d[1], d[2], d[3]));
  const ValueList& a = answer.as_tuple();
  return refuse_out_of_range(output_dict({{"L", a[0]}, {"P", a[1]}, {"poles", a[2]}}));
}

// The measurement-update gain K = P C^T / (R + C P C^T) from the prior covariance P.
PyResult update_gain(const PyValue& P, const PyValue& C, const PyValue& R) {
  OB_TRY(PyValue PCt, mat_vec_mul(P, C));
  OB_TRY(PyValue CPCt, mat_vec_mul(rt::make_list({C}), PCt));
  OB_TRY(PyValue s, eval(R + CPCt.as_list()[0]));
  ValueList K;
  for (const PyValue& x : PCt.as_list()) {
    OB_TRY(PyValue k, eval(x / s));
    K.push_back(std::move(k));
  }
  return rt::make_list(std::move(K));
}

// The discrete solver's own gain is the predictor's; the filter answers the update gain.
PyResult proc_discrete_kalman_gain(const PyValue& A, const PyValue& C, const PyValue& Q, const PyValue& R) {
  OB_TRY(PyValue dual, read_filter(A, C, Q, R, "Q", "R"));
  const ValueList& d = dual.as_tuple();
  OB_TRY(PyValue solution, solve_dare(d[0], d[1], d[2], d[3]));
  const PyValue P = solution.as_tuple()[0];
  OB_TRY(PyValue K, update_gain(P, d[1], d[3]));
  return refuse_out_of_range(tidy_result(output_dict({{"K", K}, {"P_prior", P}})));
}

}  // namespace

// The bodies of the topic Estimation.
std::span<const BodyEntry> estimation_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_discrete_kalman_gain", with_inputs<proc_discrete_kalman_gain>},
      {"ctrl_kalman_bucy", with_inputs<proc_kalman_bucy>},
  };
  return kBodies;
}

}  // namespace ob::control
