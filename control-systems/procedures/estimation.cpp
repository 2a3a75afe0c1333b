#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "matrix/value_access.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;

// ---- Scalar Kalman filter of x_k = a x_(k-1) + w (variance q), z_k = c x_k + v (variance r):
// one predict-and-update step (c = 1), and the steady state.

PyResult proc_kalman_scalar_step(const PyValue& x, const PyValue& P, const PyValue& a, const PyValue& q,
                                 const PyValue& r, const PyValue& z) {
  OB_TRY(PyValue estimate, check_finite(x, "x"));
  OB_TRY(PyValue variance, check_nonnegative(P, "P"));
  OB_TRY(PyValue transition, check_finite(a, "a"));
  OB_TRY(PyValue process_noise, check_nonnegative(q, "q"));
  OB_TRY(PyValue measurement_noise, check_positive(r, "r"));
  OB_TRY(PyValue measurement, check_finite(z, "z"));
  OB_TRY(PyValue x_pred, eval(transition * estimate));
  OB_TRY(PyValue P_pred, eval(transition * transition * variance + process_noise));
  OB_CHECK(require(0 < P_pred, "the predicted variance is zero"));
  OB_TRY(PyValue gain, eval(P_pred / (P_pred + measurement_noise)));
  OB_TRY(PyValue x_post, eval(x_pred + gain * (measurement - x_pred)));
  // (1 - gain) P_pred with 1 - gain written as r / (P_pred + r), which does not cancel when r is
  // small against P_pred.
  OB_TRY(PyValue P_post, eval(measurement_noise / (P_pred + measurement_noise) * P_pred));
  return refuse_out_of_range(tidy_result(output_dict(
      {{"x_pred", x_pred}, {"P_pred", P_pred}, {"gain", gain}, {"x_post", x_post}, {"P_post", P_post}})));
}

// The steady prior variance is the positive root (-B + s) / (2 c^2) of c^2 P^2 + B P - q r = 0,
// written for each sign of B so that no sum subtracts nearly equal numbers.
PyResult steady_prior_variance(const PyValue& B, const PyValue& s, const PyValue& c, const PyValue& q,
                               const PyValue& r) {
  OB_TRY(bool positive, holds(0 < B));
  if (positive) return eval(2 * q * r / (B + s));
  OB_TRY(PyValue divisor, eval(2 * c * c));
  // 2 c^2 underflows only for a c far below the float range of the answer.
  if (is_zero(divisor)) return out_of_range_refusal();
  return eval((s - B) / divisor);
}

PyResult proc_kalman_scalar_steady(const PyValue& a, const PyValue& c, const PyValue& q, const PyValue& r) {
  OB_TRY(PyValue transition, check_finite(a, "a"));
  OB_TRY(PyValue output, check_finite(c, "c"));
  OB_TRY(PyValue process_noise, check_positive(q, "q"));
  OB_TRY(PyValue measurement_noise, check_positive(r, "r"));
  OB_CHECK(require(!is_zero(output), "c must not be zero"));
  OB_TRY(PyValue B, eval(measurement_noise - transition * transition * measurement_noise -
                         process_noise * output * output));
  OB_TRY(PyValue disc, eval(B * B + 4 * output * output * process_noise * measurement_noise));
  OB_TRY(PyValue s, eval(sqrt(disc)));
  OB_TRY(PyValue P, steady_prior_variance(B, s, output, process_noise, measurement_noise));
  OB_TRY(PyValue innovation_variance, eval(output * output * P + measurement_noise));
  OB_TRY(PyValue gain, eval(P * output / innovation_variance));
  // (1 - gain c) P with 1 - gain c written as r / (c^2 P + r), free of cancellation.
  OB_TRY(PyValue P_post, eval(measurement_noise / innovation_variance * P));
  return refuse_out_of_range(tidy_result(output_dict({{"P_prior", P}, {"gain", gain}, {"P_post", P_post}})));
}

}  // namespace

// The bodies of the topic Estimation.
std::span<const BodyEntry> estimation_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_kalman_scalar_steady", with_inputs<proc_kalman_scalar_steady>},
      {"ctrl_kalman_scalar_step", with_inputs<proc_kalman_scalar_step>},
  };
  return kBodies;
}

}  // namespace ob::control
