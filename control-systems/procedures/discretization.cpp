#include <utility>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "numerics/substitution_discretization.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/math_module.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;

PyValue real(double x) {
  return PyValue::from_float(x);
}

// ---- Pole mapping between s and z, the hold equivalent of a first-order plant, and the Tustin
// ---- discretizations, plain and prewarped.

// -T / tau, formed afresh at each use.
PyResult negated_ratio(const PyValue& T, const PyValue& tau) {
  OB_TRY(PyValue minus_T, rt::value_neg(T));
  return rt::value_truediv(minus_T, tau);
}

PyResult proc_zoh_first_order(const PyValue& K, const PyValue& tau, const PyValue& T) {
  OB_TRY(PyValue gain, check_finite(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue period, check_positive(T, "T"));
  OB_TRY(PyValue exponent, negated_ratio(period, time_constant));
  OB_TRY(PyValue a, rt::math_call("exp", exponent));
  // b = K (1 - a) through expm1, so that b keeps its precision however small T/tau is.
  OB_TRY(PyValue minus_K, rt::value_neg(gain));
  OB_TRY(PyValue exponent_again, negated_ratio(period, time_constant));
  OB_TRY(PyValue rise, rt::math_call("expm1", exponent_again));
  OB_TRY(PyValue b, rt::value_mul(minus_K, rise));
  return tidy_result(output_dict({{"b", b}, {"a", a}}));
}

PyResult z_to_s_pole(const PyValue& z_re, const PyValue& z_im, const PyValue& T) {
  OB_TRY(PyValue re, check_finite(z_re, "z_re"));
  OB_TRY(PyValue im, check_nonnegative(z_im, "z_im"));
  OB_TRY(PyValue period, check_positive(T, "T"));
  OB_TRY(bool upper_half, rt::value_lt(PyValue::from_int(0), im));
  bool off_negative_axis = upper_half;
  if (!off_negative_axis) {
    OB_TRY(off_negative_axis, rt::value_lt(PyValue::from_int(0), re));
  }
  OB_CHECK(require(off_negative_axis,
                   "a pole on the negative real axis (or at 0) has no unique continuous equivalent"));
  OB_TRY(PyValue magnitude, rt::math_hypot(re, im));
  OB_TRY(PyValue log_magnitude, rt::math_call("log", magnitude));
  OB_TRY(PyValue s_re, rt::value_truediv(log_magnitude, period));
  OB_TRY(PyValue angle, rt::math_atan2(im, re));
  OB_TRY(PyValue s_im, rt::value_truediv(angle, period));
  OB_TRY(PyValue wn, rt::math_hypot(s_re, s_im));
  // z = 1 (an integrator) maps to s = 0, where -Re(s)/|s| has no value.
  OB_CHECK(require(wn.as_float() != 0.0, "the pole maps to s = 0, where the damping ratio is undefined"));
  OB_TRY(PyValue minus_s_re, rt::value_neg(s_re));
  OB_TRY(PyValue zeta, rt::value_truediv(minus_s_re, wn));
  return tidy_result(output_dict({{"s_re", s_re}, {"s_im", s_im}, {"wn", wn}, {"zeta", zeta}}));
}

PyResult proc_z_to_s_pole(const PyValue& z_re, const PyValue& z_im, const PyValue& T) {
  return refuse_out_of_range(z_to_s_pole(z_re, z_im, T));
}

PyResult s_to_z_pole(const PyValue& s_re, const PyValue& s_im, const PyValue& T) {
  OB_TRY(PyValue re, check_finite(s_re, "s_re"));
  OB_TRY(PyValue im, check_nonnegative(s_im, "s_im"));
  OB_TRY(PyValue period, check_positive(T, "T"));
  OB_TRY(PyValue frequency_angle, rt::value_mul(im, period));
  OB_TRY(bool below_nyquist, rt::value_lt(frequency_angle, const_pi()));
  OB_CHECK(
      require(below_nyquist, "the pole's frequency is above the Nyquist limit (s_im T must be below pi)"));
  OB_TRY(PyValue exponent, rt::value_mul(re, period));
  OB_TRY(PyValue m, rt::math_call("exp", exponent));
  OB_TRY(PyValue theta, rt::value_mul(im, period));
  OB_TRY(PyValue cosine, rt::math_call("cos", theta));
  OB_TRY(PyValue z_re, rt::value_mul(m, cosine));
  OB_TRY(PyValue sine, rt::math_call("sin", theta));
  OB_TRY(PyValue z_im, rt::value_mul(m, sine));
  return tidy_result(output_dict({{"z_re", z_re}, {"z_im", z_im}, {"z_mag", m}, {"z_angle", theta}}));
}

PyResult proc_s_to_z_pole(const PyValue& s_re, const PyValue& s_im, const PyValue& T) {
  return refuse_out_of_range(s_to_z_pole(s_re, s_im, T));
}

// numz and denz of N and D under s = c (z - 1)/(z + 1), multiplied through by (z + 1)^n.
PyResult bilinear_discretization(const PyValue& num, const PyValue& den, const PyValue& c) {
  const auto n = static_cast<std::int64_t>(den.as_list().size()) - 1;
  OB_TRY(PyValue minus_one, rt::value_neg(real(1.0)));
  const PyValue A = rt::make_list({real(1.0), minus_one});
  const PyValue B = rt::make_list({real(1.0), real(1.0)});
  OB_TRY(PyValue numz, bilinear_substitution(num, n, c, A, B));
  OB_TRY(PyValue denz, bilinear_substitution(den, n, c, A, B));
  return discretize_by_substitution(numz, denz);
}

PyResult proc_tustin(const PyValue& num, const PyValue& den, const PyValue& T) {
  OB_TRY(PyValue inputs, read_discretization_inputs(num, den, T));
  const rt::ValueList& read = inputs.as_tuple();
  OB_TRY(PyValue c, rt::value_truediv(real(2.0), read[2]));
  return refuse_out_of_range(bilinear_discretization(read[0], read[1], c));
}

PyResult proc_tustin_prewarp(const PyValue& num, const PyValue& den, const PyValue& T, const PyValue& w) {
  OB_TRY(PyValue inputs, read_discretization_inputs(num, den, T));
  const rt::ValueList& read = inputs.as_tuple();
  OB_TRY(PyValue frequency, check_positive(w, "w"));
  OB_TRY(PyValue wT, rt::value_mul(frequency, read[2]));
  OB_TRY(bool below_nyquist, rt::value_lt(wT, const_pi()));
  OB_CHECK(require(below_nyquist, "the prewarping frequency must be below the Nyquist frequency (w T < pi)"));
  OB_TRY(PyValue wT_again, rt::value_mul(frequency, read[2]));
  OB_TRY(PyValue half_angle, rt::value_truediv(wT_again, PyValue::from_int(2)));
  OB_TRY(PyValue tangent, rt::math_call("tan", half_angle));
  // w T underflowing to 0.0 leaves no tangent to divide by.
  if (tangent.as_float() == 0.0) return out_of_range_refusal();
  OB_TRY(PyValue c, rt::value_truediv(frequency, tangent));
  return refuse_out_of_range(bilinear_discretization(read[0], read[1], c));
}

}  // namespace

// The bodies of the topic Discretization.
std::span<const BodyEntry> discretization_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Pole mapping, the hold equivalent of a first-order plant and the Tustin discretizations.
      {"ctrl_zoh_first_order", with_inputs<proc_zoh_first_order>},
      {"ctrl_z_to_s_pole", with_inputs<proc_z_to_s_pole>},
      {"ctrl_s_to_z_pole", with_inputs<proc_s_to_z_pole>},
      {"ctrl_tustin", with_inputs<proc_tustin>},
      {"ctrl_tustin_prewarp", with_inputs<proc_tustin_prewarp>},
  };
  return kBodies;
}

}  // namespace ob::control
