#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "framework/tf_input_check.h"
#include "matrix/value_access.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;

// ---- First-order step responses: K/(tau s + 1), with and without a dead time. 1 - e^(-x) is
// computed through expm1 so that a small t/tau keeps its precision.

rt::Status require_gain_and_step(const PyValue& K, const PyValue& A) {
  return require(!is_zero(K) && !is_zero(A), "K and A must not be zero");
}

PyResult proc_first_order_step(const PyValue& K, const PyValue& tau, const PyValue& t, const PyValue& A) {
  OB_TRY(PyValue gain, check_finite(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue time, check_nonnegative(t, "t"));
  OB_TRY(PyValue step, check_finite(A, "A"));
  OB_CHECK(require_gain_and_step(gain, step));
  OB_TRY(PyValue fraction, eval(-expm1(-time / time_constant)));
  OB_TRY(PyValue y, eval(gain * step * fraction));
  OB_TRY(PyValue y_final, eval(gain * step));
  return refuse_out_of_range(tidy_result(output_dict({{"y", y}, {"fraction", fraction}, {"y_final", y_final}})));
}

PyResult proc_fopdt_step(const PyValue& K, const PyValue& tau, const PyValue& theta, const PyValue& t,
                         const PyValue& A) {
  OB_TRY(PyValue gain, check_finite(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue delay, check_nonnegative(theta, "theta"));
  OB_TRY(PyValue time, check_nonnegative(t, "t"));
  OB_TRY(PyValue step, check_finite(A, "A"));
  OB_CHECK(require_gain_and_step(gain, step));
  // Up to the dead time the output has not moved; at t = theta both branches give zero.
  OB_TRY(bool waiting, holds(time <= delay));
  PyValue y = float_value(0.0);
  if (!waiting) {
    OB_TRY(y, eval(-gain * step * expm1(-(time - delay) / time_constant)));
  }
  return refuse_out_of_range(tidy_result(output_dict({{"y", y}})));
}

// ---- First-order specifications and the proportionally controlled first-order loop.

PyResult proc_first_order_specs(const PyValue& K, const PyValue& tau) {
  OB_TRY(PyValue gain, check_finite(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_CHECK(require(!is_zero(gain), "K must not be zero"));
  // The exact crossing times of 1 - e^(-t/tau): 10 % to 90 %, and into the 2 % and 5 % bands.
  OB_TRY(PyValue rise_time, eval(time_constant * log(9.0)));
  OB_TRY(PyValue settling_time_2, eval(time_constant * log(50.0)));
  OB_TRY(PyValue settling_time_5, eval(time_constant * log(20.0)));
  OB_TRY(PyValue bandwidth, eval(1.0 / time_constant));
  return refuse_out_of_range(tidy_result(output_dict({{"time_constant", time_constant},
                                                      {"rise_time", rise_time},
                                                      {"settling_time_2", settling_time_2},
                                                      {"settling_time_5", settling_time_5},
                                                      {"bandwidth", bandwidth},
                                                      {"dc_gain", gain}})));
}

// T(s) = K Kp / (tau s + 1 + K Kp) under unity feedback.
PyResult proc_closed_loop_first_order_p(const PyValue& K, const PyValue& tau, const PyValue& Kp) {
  OB_TRY(PyValue gain, check_finite(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue controller_gain, check_finite(Kp, "Kp"));
  OB_TRY(PyValue L, eval(gain * controller_gain));
  OB_CHECK(require(0 < 1 + L, "the closed loop is unstable (1 + K Kp must be positive)"));
  OB_TRY(PyValue dc_gain_cl, eval(L / (1 + L)));
  OB_TRY(PyValue tau_cl, eval(time_constant / (1 + L)));
  OB_TRY(PyValue ess, eval(1.0 / (1 + L)));
  OB_TRY(PyValue pole, eval(-(1 + L) / time_constant));
  return refuse_out_of_range(
      tidy_result(output_dict({{"dc_gain_cl", dc_gain_cl}, {"tau_cl", tau_cl}, {"ess", ess}, {"pole", pole}})));
}

// ---- Final-value theorem: lim s Y(s) at s = 0, after the factors s are cancelled.

PyResult proc_final_value_theorem(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue tf, check_transfer_function(num, den, false, false, 9));
  OB_TRY(OriginFactors y, split_origin_factors(tf.as_tuple()[0], tf.as_tuple()[1]));
  OB_TRY(PyValue poles_at_origin, eval(y.den_zeros - y.num_zeros));
  OB_CHECK(require(poles_at_origin <= 1, "Y(s) has a repeated pole at the origin: y(t) grows without bound"));
  // den = c s^k has no pole besides the origin.
  if (y.den_r.as_list().size() >= 2) {
    OB_CHECK(require_stable(y.den_r, DcPoint::Continuous,
                            "s Y(s) has a pole in the right half plane or on the imaginary axis: the final value "
                            "theorem does not apply"));
  }
  PyValue final_value = float_value(0.0);
  if (rt::value_eq(poles_at_origin, int_value(1))) {
    OB_TRY(final_value, gain_at_dc_point(y.num_r, y.den_r, DcPoint::Continuous));
  }
  return refuse_out_of_range(tidy_result(output_dict({{"final_value", final_value}})));
}

// ---- Damping ratio from overshoot: OS = exp(-zeta pi / sqrt(1 - zeta^2)) inverted.

PyResult proc_damping_from_overshoot(const PyValue& OS) {
  OB_TRY(PyValue overshoot, check_finite(OS, "OS"));
  OB_CHECK(require(0 < overshoot && overshoot < 1, "the overshoot must lie strictly between 0 and 100 %"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue a, eval(log(overshoot)));
  OB_TRY(PyValue zeta, eval(-a / sqrt(pi * pi + a * a)));
  OB_TRY(PyValue pole_angle_deg, eval(degrees(acos(zeta))));
  return tidy_result(output_dict({{"zeta", zeta}, {"pole_angle_deg", pole_angle_deg}}));
}

}  // namespace

// The bodies of the topic Time response.
std::span<const BodyEntry> time_response_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_closed_loop_first_order_p", with_inputs<proc_closed_loop_first_order_p>},
      {"ctrl_damping_from_overshoot", with_inputs<proc_damping_from_overshoot>},
      {"ctrl_final_value_theorem", with_inputs<proc_final_value_theorem>},
      {"ctrl_first_order_specs", with_inputs<proc_first_order_specs>},
      {"ctrl_first_order_step", with_inputs<proc_first_order_step>},
      {"ctrl_fopdt_step", with_inputs<proc_fopdt_step>},
  };
  return kBodies;
}

}  // namespace ob::control
