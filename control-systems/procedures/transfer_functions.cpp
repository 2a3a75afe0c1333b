#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/tf_input_check.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;

// ---- Parallel and feedback connection; DC gain and final value.

// Some coefficient compares unequal to 0 (exactly: no tolerance).
bool has_nonzero_coefficient(const PyValue& p) {
  for (const PyValue& c : p.as_list()) {
    if (!rt::value_eq(c, PyValue::from_int(0))) return true;
  }
  return false;
}

PyResult proc_parallel_connection(const PyValue& num1, const PyValue& den1, const PyValue& num2,
                                  const PyValue& den2) {
  OB_TRY(PyValue g1, check_transfer_function(num1, den1, false, false, 9));
  OB_TRY(PyValue g2, check_transfer_function(num2, den2, false, false, 9));
  const PyValue& N1 = g1.as_tuple()[0];
  const PyValue& D1 = g1.as_tuple()[1];
  const PyValue& N2 = g2.as_tuple()[0];
  const PyValue& D2 = g2.as_tuple()[1];
  OB_TRY(PyValue n1d2, coef_mul(N1, D2));
  OB_TRY(PyValue n2d1, coef_mul(N2, D1));
  OB_TRY(PyValue sum, coef_add(n1d2, n2d1));
  OB_TRY(PyValue N, coef_trim(sum));
  OB_CHECK(require(has_nonzero_coefficient(N), "the two blocks cancel: the sum is zero"));
  OB_TRY(PyValue D, coef_mul(D1, D2));
  return refuse_out_of_range(tidy_result(output_dict({{"num", N}, {"den", D}})));
}

// H's numerator or denominator: the polynomial 1 when the request leaves it out; H may be a
// constant or improper.
PyResult feedback_polynomial(const PyValue& p, std::string_view name) {
  if (p.is_none()) return rt::make_list({PyValue::from_float(1.0)});
  OB_TRY(PyValue read, read_number_list(p, name, 1, 9));
  return coef_trim(read);
}

PyResult proc_feedback_connection(const PyValue& num_g, const PyValue& den_g, const PyValue& num_h,
                                  const PyValue& den_h, const PyValue& sign) {
  OB_TRY(PyValue g, check_transfer_function(num_g, den_g, false, false, 9));
  const PyValue& NG = g.as_tuple()[0];
  const PyValue& DG = g.as_tuple()[1];
  OB_TRY(PyValue NH, feedback_polynomial(num_h, "num_h"));
  OB_TRY(PyValue DH, feedback_polynomial(den_h, "den_h"));
  OB_CHECK(require(has_nonzero_coefficient(NH) && has_nonzero_coefficient(DH),
                   "H(s) must have a nonzero numerator and denominator"));
  const PyValue negative = rt::make_str("negative");
  OB_TRY(bool known_sign, rt::value_contains(rt::make_tuple({negative, rt::make_str("positive")}), sign));
  OB_CHECK(require(known_sign, "sign must be negative or positive"));
  OB_TRY(PyValue P, coef_mul(NG, NH));
  OB_TRY(PyValue Q, coef_mul(DG, DH));
  OB_TRY(PyValue closed, rt::value_eq(sign, negative) ? coef_add(Q, P) : coef_sub(Q, P));
  OB_TRY(PyValue D, coef_trim(closed));
  OB_CHECK(require(has_nonzero_coefficient(D), "the closed loop is singular (1 + G H = 0)"));
  OB_TRY(PyValue N, coef_mul(NG, DH));
  return refuse_out_of_range(tidy_result(output_dict({{"num", N}, {"den", D}})));
}

PyResult proc_dc_gain(const PyValue& num, const PyValue& den, const PyValue& A) {
  return dc_gain_and_final_value(num, den, A, DcPoint::Continuous);
}

}  // namespace

// The bodies of the topic Transfer functions.
std::span<const BodyEntry> transfer_functions_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Parallel and feedback connection; DC gain and final value.
      {"ctrl_parallel_connection", with_inputs<proc_parallel_connection>},
      {"ctrl_feedback_connection", with_inputs<proc_feedback_connection>},
      {"ctrl_dc_gain", with_inputs<proc_dc_gain>},
  };
  return kBodies;
}

}  // namespace ob::control
