#include <cfloat>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/discrete_step.h"
#include "numerics/exact_polynomial.h"
#include "numerics/hold_equivalent.h"
#include "numerics/pole_exponential.h"
#include "numerics/substitution_discretization.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/pole_size_limit.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Pole mapping between s and z, the hold equivalent of a first-order plant, and the Tustin
// ---- discretizations, plain and prewarped.

// b = K (1 - e^(-T/tau)) through expm1, so that b keeps its precision however small T/tau is.
// A quotient T/tau below the normal floats has lost digits, yet there 1 - e^(-x) equals x to
// every digit a float holds: b is K T/tau, formed exactly and rounded once.
PyResult zoh_numerator(const PyValue& K, const PyValue& tau, const PyValue& T) {
  OB_TRY(PyValue x, eval(T / tau));
  if (x.as_float() >= DBL_MIN) return eval(-K * expm1(-x));
  OB_TRY(PyValue K_exact, eval(fraction(K)));
  OB_TRY(PyValue T_exact, eval(fraction(T)));
  OB_TRY(PyValue tau_exact, eval(fraction(tau)));
  return eval(to_float(K_exact * T_exact / tau_exact));
}

PyResult proc_zoh_first_order(const PyValue& K_in, const PyValue& tau_in, const PyValue& T_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_TRY(PyValue a, eval(exp(-T / tau)));
  OB_CHECK(require_normal(a.as_float()));  // the pole e^(-T/tau) is never 0
  OB_TRY(PyValue b, zoh_numerator(K, tau, T));
  if (!is_zero(K)) OB_CHECK(require_normal(b.as_float()));
  return tidy_result(output_dict({{"b", b}, {"a", a}}));
}

// arg z / T. An angle below the normal floats has lost digits, or all of them, yet there it
// equals z_im / z_re to every digit a float holds: s_im is then formed exactly and rounded once.
PyResult z_to_s_frequency(const PyValue& z_re, const PyValue& z_im, const PyValue& T) {
  OB_TRY(PyValue angle, eval(atan2(z_im, z_re)));
  if (angle.as_float() >= DBL_MIN || is_zero(z_im)) return eval(angle / T);
  return eval(to_float(fraction(z_im) / (fraction(z_re) * fraction(T))));
}

// ln |z|. Near the unit circle it is log1p(x) / 2 with x = z_re^2 + z_im^2 - 1 formed exactly and
// rounded once: the logarithm of a rounded modulus near 1 would be mostly that rounding.
PyResult log_of_modulus(const PyValue& z_re, const PyValue& z_im) {
  OB_TRY(PyValue x, eval(pow(fraction(z_re), 2) + pow(fraction(z_im), 2) - 1));
  OB_TRY(bool near_circle, holds(abs(x) <= 0.5));
  if (near_circle) return eval(log1p(to_float(x)) / 2);
  return eval(log(hypot(z_re, z_im)));
}

PyResult z_to_s_pole(const PyValue& z_re_in, const PyValue& z_im_in, const PyValue& T_in) {
  OB_TRY(PyValue z_re, check_finite(z_re_in, "z_re"));
  OB_TRY(PyValue z_im, check_nonnegative(z_im_in, "z_im"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_CHECK(require(0 < z_im || 0 < z_re,
                   "a pole on the negative real axis (or at 0) has no unique continuous equivalent"));
  // z = 1 (an integrator) maps to s = 0, where -Re(s)/|s| has no value. Every other z maps to some
  // s != 0, which is out of range where it lies below the doubles.
  OB_CHECK(require(!is_zero(z_im) || !rt::value_eq(z_re, float_value(1.0)),
                   "the pole maps to s = 0, where the damping ratio is undefined"));
  OB_TRY(PyValue log_modulus, log_of_modulus(z_re, z_im));
  OB_TRY(PyValue s_re, eval(log_modulus / T));
  OB_TRY(PyValue s_im, z_to_s_frequency(z_re, z_im, T));
  OB_TRY(PyValue wn, eval(hypot(s_re, s_im)));
  if (wn.as_float() == 0.0) return out_of_range_refusal();
  OB_TRY(PyValue zeta, eval(-s_re / wn));
  return tidy_result(output_dict({{"s_re", s_re}, {"s_im", s_im}, {"wn", wn}, {"zeta", zeta}}));
}

PyResult proc_z_to_s_pole(const PyValue& z_re, const PyValue& z_im, const PyValue& T) {
  return refuse_out_of_range(z_to_s_pole(z_re, z_im, T));
}

PyResult s_to_z_pole(const PyValue& s_re_in, const PyValue& s_im_in, const PyValue& T_in) {
  OB_TRY(PyValue s_re, check_finite(s_re_in, "s_re"));
  OB_TRY(PyValue s_im, check_nonnegative(s_im_in, "s_im"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_CHECK(require(s_im * T < const_pi(),
                   "the pole's frequency is above the Nyquist limit (s_im T must be below pi)"));
  // The modulus in doubles first: one beyond the normal doubles is refused before the balls, which
  // would carry e^(s_re T) to any size.
  OB_TRY(PyValue m, eval(exp(s_re * T)));
  OB_CHECK(require_normal(m.as_float()));  // an exponential is never 0
  OB_TRY(const PoleExponential z, pole_exponential(s_re.as_float(), s_im.as_float(), T.as_float()));
  OB_CHECK(require_normal(z.z_mag));
  if (!is_zero(s_im)) OB_CHECK(require_normal(z.z_angle));
  // Neither part is 0 but where s_im is (cos s_im T is never 0 at a rational s_im T).
  OB_CHECK(require_normal(z.z_re));
  if (!is_zero(s_im)) OB_CHECK(require_normal(z.z_im));
  return output_dict({{"z_re", float_value(z.z_re)},
                      {"z_im", float_value(z.z_im)},
                      {"z_mag", float_value(z.z_mag)},
                      {"z_angle", float_value(z.z_angle)}});
}

PyResult proc_s_to_z_pole(const PyValue& s_re, const PyValue& s_im, const PyValue& T) {
  return refuse_out_of_range(s_to_z_pole(s_re, s_im, T));
}

// The finish of every discretization of a nonzero G, whose discrete numerator is nonzero too:
// one that came out all zeros underflowed (or was cleaned as negligible below the doubles).
PyResult discretized_nonzero(PyResult discretized) {
  OB_TRY(PyValue result, std::move(discretized));
  OB_TRY(PyValue shown_numz, rt::value_getitem(result, rt::make_str("numz")));
  OB_CHECK(require(coef_has_nonzero(shown_numz), kOutOfRangeMessage));
  return result;
}

// r(z) of Tustin's substitution s = g (z - 1)/r(z), ascending; the differences have r = 1 (forward)
// and r = z (backward).
const ExactPolynomial& tustin_r() {
  static const ExactPolynomial r{1, 1};
  return r;
}

// s = g (z - 1)/r(z) with g the double `over_T` / T, as each method defines it (2.0 / T for
// Tustin, 1.0 / T for the differences: T = 0.1 gives g = 20 and 10 exactly, and a pole of G at
// s = g takes a degree from the discrete denominator). The substitution and the normalisation are
// exact on g; g infinite (T below the doubles' reciprocal range) is an Overflow error, refused.
PyResult substituted_discretization(const PyValue& num, const PyValue& den, const PyValue& T, double over_T,
                                    const ExactPolynomial& r) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue c, eval(over_T / read.T));
  OB_TRY(const rt::Rational g, rt::float_as_integer_ratio(c.as_float()));
  return discretized_nonzero(discretized_exactly(read, g, r));
}

PyResult proc_tustin(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(substituted_discretization(num, den, T, 2.0, tustin_r()));
}

// g = w / tan(w T / 2), transcendental, on balls about the exact product w T (which no double
// holds where w T is below the doubles: g is then 2/T to every digit).
ConstantBall prewarped_constant(double w, double T) {
  return [w, T](arb_ptr g, slong bits) {
    Arb half_angle, tangent, frequency;
    arb_set_d(frequency.get(), w);
    arb_set_d(half_angle.get(), T);
    arb_mul(half_angle.get(), half_angle.get(), frequency.get(), bits);
    arb_mul_2exp_si(half_angle.get(), half_angle.get(), -1);
    arb_tan(tangent.get(), half_angle.get(), bits);
    arb_div(g, frequency.get(), tangent.get(), bits);
  };
}

PyResult proc_tustin_prewarp(const PyValue& num, const PyValue& den, const PyValue& T, const PyValue& w_in) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue w, check_positive(w_in, "w"));
  OB_CHECK(require(w * read.T < const_pi(),
                   "the prewarping frequency must be below the Nyquist frequency (w T < pi)"));
  return refuse_out_of_range(discretized_nonzero(
      discretized_on_balls(read, prewarped_constant(w.as_float(), read.T.as_float()), tustin_r())));
}

// ---- DC gain of G(z), Euler discretizations, discrete PID, discrete step response, zero- and
// ---- first-order hold.

PyResult proc_discrete_dc_gain(const PyValue& num, const PyValue& den, const PyValue& A) {
  return dc_gain_and_final_value(num, den, A, DcPoint::Discrete);
}

PyResult proc_forward_euler(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(substituted_discretization(num, den, T, 1.0, ExactPolynomial{1}));
}

PyResult proc_backward_euler(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(substituted_discretization(num, den, T, 1.0, ExactPolynomial{0, 1}));
}

PyResult proc_discrete_pid(const PyValue& Kp_in, const PyValue& Ki_in, const PyValue& Kd_in,
                           const PyValue& T_in) {
  OB_TRY(PyValue Kp, check_finite(Kp_in, "Kp"));
  OB_TRY(PyValue Ki, check_nonnegative(Ki_in, "Ki"));
  OB_TRY(PyValue Kd, check_nonnegative(Kd_in, "Kd"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  // Exact: a negative Kp cancels against the other terms, and Ki T or Kd/T may leave the float
  // range while the sum does not.
  OB_TRY(Kp, eval(fraction(Kp)));
  OB_TRY(Ki, eval(fraction(Ki)));
  OB_TRY(Kd, eval(fraction(Kd)));
  OB_TRY(T, eval(fraction(T)));
  OB_TRY(PyValue q0, eval(Kp + Ki * T + Kd / T));
  OB_TRY(PyValue q1, eval(-Kp - 2 * Kd / T));
  OB_TRY(PyValue q2, eval(Kd / T));
  return rounded_once(output_dict({{"q0", q0}, {"q1", q1}, {"q2", q2}}));
}

PyResult proc_discrete_step(const PyValue& numz, const PyValue& denz, const PyValue& k, const PyValue& A_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(numz, denz, {.properness = Properness::Proper}));
  const PyValue& num = tf.num;
  const PyValue& den = tf.den;
  OB_TRY(PyValue sample, eval(to_int(k)));
  OB_CHECK(require(0 <= sample && sample <= 500, "k must be between 0 and 500"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_TRY(const double y, shown_discrete_step(doubles_of(num), doubles_of(den),
                                             static_cast<long>(sample.as_int()), A.as_float()));
  return refuse_out_of_range(output_dict({{"y", float_value(y)}}));
}

// The hold equivalents need e^(A T) of a moderate exponent.
constexpr double kPoleSizeLimit = 20.0;

// The hold equivalent of num/den, normalised as every discretization is.
PyResult hold_discretization(const PyValue& num, const PyValue& den, const PyValue& T, Hold hold) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_CHECK(require_pole_size_within(read.den, read.T, kPoleSizeLimit, "|pole| T is too large (limit 20)"));
  OB_TRY(const HoldPolynomials answer,
         hold_equivalent(doubles_of(read.num), doubles_of(read.den), read.T.as_float(), hold));
  return discretized_nonzero(discretize_by_substitution(float_list(answer.numz), float_list(answer.denz)));
}

PyResult proc_c2d_zoh(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(hold_discretization(num, den, T, Hold::kZeroOrder));
}

PyResult proc_c2d_foh(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(hold_discretization(num, den, T, Hold::kFirstOrder));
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
      // DC gain of G(z), Euler discretizations, discrete PID, discrete step response, zero- and
      // first-order hold.
      {"ctrl_discrete_dc_gain", with_inputs<proc_discrete_dc_gain>},
      {"ctrl_forward_euler", with_inputs<proc_forward_euler>},
      {"ctrl_backward_euler", with_inputs<proc_backward_euler>},
      {"ctrl_discrete_pid", with_inputs<proc_discrete_pid>},
      {"ctrl_discrete_step", with_inputs<proc_discrete_step>},
      {"ctrl_c2d_zoh", with_inputs<proc_c2d_zoh>},
      {"ctrl_c2d_foh", with_inputs<proc_c2d_foh>},
  };
  return kBodies;
}

}  // namespace ob::control
