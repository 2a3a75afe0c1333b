#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/damped_fraction.h"
#include "numerics/hold_equivalent.h"
#include "numerics/scale_free_quotients.h"
#include "numerics/second_order_step.h"
#include "numerics/system_classes.h"
#include "numerics/tf_input_check.h"
#include "numerics/time_crossing.h"
#include "procedures/exact_results.h"
#include "procedures/pole_size_limit.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- First-order step responses: K/(tau s + 1), with and without a dead time. 1 - e^(-x) is
// computed through expm1 so that a small t/tau keeps its precision.

rt::Status require_gain_and_step(const PyValue& K, const PyValue& A) {
  return require(!is_zero(K) && !is_zero(A), "K and A must not be zero");
}

// K A (1 - e^(-x)) formed from exact fractions and rounded once: K A may overflow, or the
// fraction underflow, where the response itself is an ordinary number.
PyResult scaled_response(const PyValue& K, const PyValue& A, const PyValue& rise_fraction) {
  return eval(to_float(fraction(K) * fraction(A) * fraction(rise_fraction)));
}

PyResult proc_first_order_step(const PyValue& K_in, const PyValue& tau_in, const PyValue& t_in,
                               const PyValue& A_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue t, check_nonnegative(t_in, "t"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_CHECK(require_gain_and_step(K, A));
  OB_TRY(PyValue x, eval(t / tau));
  // A t / tau below the normal floats makes the fraction shown one without its digits.
  if (!is_zero(t) && x.as_float() < DBL_MIN) return out_of_range_refusal();
  OB_TRY(PyValue rise_fraction, eval(-expm1(-x)));
  // y and y_final are both shown on their exact values: rounded first to its nearest double, y at a
  // fraction of 1.0 could show the other neighbour of a 12-digit tie than y_final does.
  OB_TRY(PyValue y, eval(fraction(K) * fraction(A) * fraction(rise_fraction)));
  OB_TRY(PyValue y_final, eval(fraction(K) * fraction(A)));
  return refuse_out_of_range(
      rounded_once(output_dict({{"y", y}, {"fraction", rise_fraction}, {"y_final", y_final}})));
}

// K A (1 - e^(-(t - theta)/tau)) after the dead time. Below the normal floats the quotient has
// lost digits, yet there 1 - e^(-x) is x to every digit a float holds: the response is then
// K A (t - theta) / tau, formed exactly and rounded once.
PyResult delayed_response(const PyValue& K, const PyValue& A, const PyValue& tau, const PyValue& theta,
                          const PyValue& t) {
  OB_TRY(PyValue x, eval((t - theta) / tau));
  if (x.as_float() < DBL_MIN) {
    return eval(to_float(fraction(K) * fraction(A) * (fraction(t) - fraction(theta)) / fraction(tau)));
  }
  OB_TRY(PyValue rise_fraction, eval(-expm1(-x)));
  return scaled_response(K, A, rise_fraction);
}

PyResult proc_fopdt_step(const PyValue& K_in, const PyValue& tau_in, const PyValue& theta_in,
                         const PyValue& t_in, const PyValue& A_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue theta, check_nonnegative(theta_in, "theta"));
  OB_TRY(PyValue t, check_nonnegative(t_in, "t"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_CHECK(require_gain_and_step(K, A));
  // Up to the dead time the output has not moved; at t = theta both branches give zero.
  OB_TRY(bool waiting, holds(t <= theta));
  PyValue y = float_value(0.0);
  if (!waiting) {
    OB_TRY(y, delayed_response(K, A, tau, theta, t));
  }
  return refuse_out_of_range(tidy_result(output_dict({{"y", y}})));
}

// ---- First-order specifications and the proportionally controlled first-order loop.

PyResult proc_first_order_specs(const PyValue& K_in, const PyValue& tau_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_CHECK(require(!is_zero(K), "K must not be zero"));
  // The exact crossing times of 1 - e^(-t/tau): 10 % to 90 %, and into the 2 % and 5 % bands.
  OB_TRY(PyValue rise_time, eval(tau * log(9.0)));
  OB_TRY(PyValue settling_time_2, eval(tau * log(50.0)));
  OB_TRY(PyValue settling_time_5, eval(tau * log(20.0)));
  OB_TRY(PyValue bandwidth, eval(1 / fraction(tau)));
  return refuse_out_of_range(rounded_once(output_dict({{"time_constant", tau},
                                                       {"rise_time", rise_time},
                                                       {"settling_time_2", settling_time_2},
                                                       {"settling_time_5", settling_time_5},
                                                       {"bandwidth", bandwidth},
                                                       {"dc_gain", K}})));
}

// T(s) = K Kp / (tau s + 1 + K Kp) under unity feedback, on the exact fractions of the inputs:
// a K Kp that underflowed would show a nonzero closed-loop gain as 0.0.
PyResult proc_closed_loop_first_order_p(const PyValue& K_in, const PyValue& tau_in, const PyValue& Kp_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue Kp, check_finite(Kp_in, "Kp"));
  OB_TRY(PyValue L, eval(fraction(K) * fraction(Kp)));
  OB_TRY(PyValue loop, eval(1 + L));
  OB_CHECK(require(0 < loop, "the closed loop is unstable (1 + K Kp must be positive)"));
  OB_TRY(PyValue dc_gain_cl, eval(L / loop));
  OB_TRY(PyValue tau_cl, eval(fraction(tau) / loop));
  OB_TRY(PyValue ess, eval(1 / loop));
  OB_TRY(PyValue pole, eval(-loop / fraction(tau)));
  return rounded_once(
      output_dict({{"dc_gain_cl", dc_gain_cl}, {"tau_cl", tau_cl}, {"ess", ess}, {"pole", pole}}));
}

// ---- Final-value theorem: lim s Y(s) at s = 0, after the factors s are cancelled.

PyResult proc_final_value_theorem(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {}));
  OB_TRY(OriginFactors y, split_origin_factors(tf.num, tf.den));
  OB_TRY(PyValue poles_at_origin, eval(y.den_zeros - y.num_zeros));
  OB_CHECK(require(poles_at_origin <= 1, "Y(s) has a repeated pole at the origin: y(t) grows without bound"));
  // den = c s^k has no pole besides the origin.
  if (y.den_r.as_list().size() >= 2) {
    OB_CHECK(
        require_stable(y.den_r, DcPoint::Continuous,
                       "s Y(s) has a pole in the right half plane or on the imaginary axis: the final value "
                       "theorem does not apply"));
  }
  rt::Rational final_value = 0;
  if (rt::value_eq(poles_at_origin, int_value(1))) {
    OB_TRY(final_value, gain_at_dc_point(y.num_r, y.den_r, DcPoint::Continuous));
  }
  return rounded_once(output_dict({{"final_value", rt::fraction_value(final_value)}}));
}

// ---- Damping ratio from overshoot: OS = exp(-zeta pi / sqrt(1 - zeta^2)) inverted.

PyResult proc_damping_from_overshoot(const PyValue& OS_in) {
  OB_TRY(PyValue OS, check_finite(OS_in, "OS"));
  OB_CHECK(require(0 < OS && OS < 1, "the overshoot must lie strictly between 0 and 100 %"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue a, eval(log(OS)));
  OB_TRY(PyValue zeta, eval(-a / sqrt(pi * pi + a * a)));
  // The angle whose cosine is zeta is atan2(pi, -ln OS): acos of a zeta rounded near 1 would
  // keep only half its digits.
  OB_TRY(PyValue pole_angle_deg, eval(degrees(atan2(pi, -a))));
  return tidy_result(output_dict({{"zeta", zeta}, {"pole_angle_deg", pole_angle_deg}}));
}

// ---- Second-order settling and rise times.

PyResult settling_time(const PyValue& zeta_in, const PyValue& wn_in, const PyValue& band_in) {
  OB_TRY(PyValue zeta, check_finite(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue band, check_finite(band_in, "band"));
  OB_CHECK(
      require(0 < zeta && zeta < 1, "the settling-time rule is for an underdamped system: 0 < zeta < 1"));
  OB_TRY(bool stated_band, rt::value_contains(rt::make_tuple({float_value(0.02), float_value(0.05)}), band));
  OB_CHECK(require(stated_band, "the rule of thumb is stated for a 2 % or a 5 % band"));
  OB_TRY(PyValue sigma, eval(zeta * wn));
  OB_TRY(PyValue Ts, rt::value_eq(band, float_value(0.02)) ? eval(4.0 / sigma) : eval(3.0 / sigma));
  OB_TRY(PyValue fraction_damped, damped_fraction(zeta));
  OB_TRY(PyValue Ts_envelope, eval(-log(band * fraction_damped) / sigma));
  OB_TRY(PyValue time_constant, eval(1.0 / sigma));
  return tidy_result(
      output_dict({{"Ts", Ts}, {"Ts_envelope", Ts_envelope}, {"time_constant", time_constant}}));
}

PyResult proc_settling_time(const PyValue& zeta, const PyValue& wn, const PyValue& band) {
  return refuse_out_of_range_or_underflow(settling_time(zeta, wn, band));
}

PyResult rise_time_second(const PyValue& zeta_in, const PyValue& wn_in) {
  OB_TRY(PyValue zeta, check_finite(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_CHECK(require(0 < zeta && zeta < 1, "the rise-time formulas need an underdamped system: 0 < zeta < 1"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue fraction_damped, damped_fraction(zeta));
  OB_TRY(PyValue wd, eval(wn * fraction_damped));
  // Up to the first peak the response rises monotonically, so each level is crossed once there.
  OB_TRY(PyValue tp, eval(pi / wd));
  OB_TRY(PyValue t10,
         find_time_crossing(step_level_function(zeta, wn, float_value(0.1)), float_value(0.0), tp));
  OB_TRY(PyValue t90,
         find_time_crossing(step_level_function(zeta, wn, float_value(0.9)), float_value(0.0), tp));
  OB_TRY(PyValue Tr_0_100, eval((pi - acos(zeta)) / wd));
  OB_TRY(PyValue Tr_10_90, eval(t90 - t10));
  return tidy_result(
      output_dict({{"Tr_0_100", Tr_0_100}, {"Tr_10_90", Tr_10_90}, {"t10", t10}, {"t90", t90}}));
}

PyResult proc_rise_time_second(const PyValue& zeta, const PyValue& wn) {
  return refuse_out_of_range_or_underflow(rise_time_second(zeta, wn));
}

// The deviations |y - 1| = exp(-sigma k T) of the response's extrema at t = k T, k = 1, 2, ...,
// fall as k grows. Whether the k-th lies inside the band is decided on the exact deviation, the
// one the settling search meets.
struct ExtremumDeviation {
  PyValue zeta, band;
  rt::Result<bool> inside(const PyValue& k) const {
    return extremum_inside_band(zeta.as_float(), k, band.as_float());
  }
};

// The last index outside the band next to `origin`, searched downwards from an origin inside it
// (stopping at 0) or upwards from one outside it: what stepping k one at a time ends on. For
// damping ratios near 1e-16 and below, the first estimate of k is so large that single steps no
// longer change the rounded product, and stepping one at a time would take as many steps as
// 1/zeta. Since `inside` holds for every index above one that it holds for, strides that double
// until the other side is reached and then a halving search end on the same index within about
// 2 log2(k) tests.
rt::Result<PyValue> last_outside_near(const ExtremumDeviation& d, const PyValue& origin, bool origin_inside) {
  PyValue outside;
  PyValue inside;
  (origin_inside ? inside : outside) = origin;
  for (PyValue stride = int_value(1);;) {
    OB_TRY(PyValue candidate, origin_inside ? eval(max(origin - stride, 0)) : eval(origin + stride));
    bool candidate_inside = false;  // index 0 (the start, deviation 1) always counts as outside
    if (!is_zero(candidate)) {
      OB_TRY(candidate_inside, d.inside(candidate));
    }
    const bool crossed = candidate_inside != origin_inside;
    (candidate_inside ? inside : outside) = std::move(candidate);
    if (crossed) break;
    OB_TRY(stride, eval(stride * 2));
  }
  for (;;) {
    OB_TRY(bool adjacent, holds(inside - outside <= 1));
    if (adjacent) return outside;
    OB_TRY(PyValue mid, eval(floordiv(outside + inside, 2)));
    OB_TRY(bool mid_inside, d.inside(mid));
    (mid_inside ? inside : outside) = std::move(mid);
  }
}

// The index k of the last extremum outside the band, or 0: the first estimate corrected by
// "while k > 0 and extremum k is inside: k = k - 1", then "while extremum k + 1 is outside:
// k = k + 1".
rt::Result<PyValue> last_extremum_outside(const ExtremumDeviation& d, PyValue k) {
  OB_TRY(bool positive, holds(k > 0));
  if (positive) {
    OB_TRY(bool k_inside, d.inside(k));
    if (k_inside) {
      OB_TRY(k, last_outside_near(d, k, true));
    }
  }
  OB_TRY(PyValue next, eval(k + 1));
  OB_TRY(bool next_inside, d.inside(next));
  if (next_inside) return k;
  return last_outside_near(d, next, false);
}

PyResult true_settling_time(const PyValue& zeta_in, const PyValue& wn_in, const PyValue& band_in) {
  OB_TRY(PyValue zeta, check_finite(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue band, check_finite(band_in, "band"));
  OB_CHECK(require(0 < zeta && zeta < 1, "this capability is for an underdamped system: 0 < zeta < 1"));
  OB_CHECK(require(0 < band && band < 0.5, "the band must lie between 0 and 50 %"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue sigma, eval(zeta * wn));
  OB_TRY(PyValue fraction_damped, damped_fraction(zeta));
  OB_TRY(PyValue wd, eval(wn * fraction_damped));
  OB_TRY(PyValue T, eval(pi / wd));
  const ExtremumDeviation deviation{zeta, band};
  // The number of periods to the band; a band or a decay beyond the float range leaves no
  // finite count (inf / inf for a tiny band beside a period that overflowed).
  OB_TRY(PyValue periods, eval(log(1.0 / band) / (sigma * T)));
  if (is_nonfinite_float(periods)) return out_of_range_refusal();
  OB_TRY(PyValue estimate, eval(to_int(floor(periods))));
  // k: 0, or the last extremum strictly outside the band.
  OB_TRY(PyValue k, last_extremum_outside(deviation, estimate));
  // After extremum k the response crosses 1 within one period, and |y - 1| falls monotonically
  // until then, so it meets the band edge exactly once on [t_k, t_zero].
  OB_TRY(PyValue t_k, eval(k * T));
  OB_TRY(PyValue period_end, eval(t_k + T));
  OB_TRY(PyValue t_zero,
         find_time_crossing(step_level_function(zeta, wn, float_value(1.0)), t_k, period_end));
  OB_TRY(PyValue Ts, find_time_crossing(step_band_function(zeta, wn, band), t_k, t_zero));
  return tidy_result(output_dict({{"Ts", Ts}, {"last_extremum", k}}));
}

PyResult proc_true_settling_time(const PyValue& zeta, const PyValue& wn, const PyValue& band) {
  return refuse_out_of_range_or_underflow(true_settling_time(zeta, wn, band));
}

// ---- Step response of a transfer function.

// A (C Gamma(t) b + D), the response to a step of height A: at t = 0 A times the feedthrough D
// alone, the quotient of the leading coefficients of a proper plant; after it the hold's
// certified value, scaled before its one rounding.
PyResult step_of_height(const TransferFunction& tf, const PyValue& t, const PyValue& A) {
  if (!is_zero(t)) {
    OB_TRY(const double height, rt::value_to_float(A));
    OB_TRY(const double value,
           step_response_value(doubles_of(tf.num), doubles_of(tf.den), t.as_float(), height));
    return float_value(value);
  }
  const ValueList& num = tf.num.as_list();
  const ValueList& den = tf.den.as_list();
  if (num.size() < den.size()) return eval(A * 0.0);
  return eval(A * (num[0] / den[0]));
}

PyResult step_response(const PyValue& num_in, const PyValue& den_in, const PyValue& t_in,
                       const PyValue& A_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num_in, den_in, {.properness = Properness::Proper}));
  OB_TRY(PyValue t, check_nonnegative(t_in, "t"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_CHECK(require_pole_size_within(tf.den, t, 40.0, "|pole| t is too large (limit 40)"));
  OB_TRY(PyValue y, step_of_height(tf, t, A));
  return tidy_result(output_dict({{"y", y}}));
}

PyResult proc_step_response(const PyValue& num, const PyValue& den, const PyValue& t, const PyValue& A) {
  return refuse_out_of_range(step_response(num, den, t, A));
}

// ---- Initial-value theorem.

// The exact rationals of a list of floats.
rt::Result<std::vector<rt::Rational>> exact_entries(const PyValue& list) {
  std::vector<rt::Rational> out;
  for (const PyValue& x : list.as_list()) {
    OB_TRY(rt::Rational exact, rt::float_as_integer_ratio(x.as_float()));
    out.push_back(std::move(exact));
  }
  return out;
}

// The first two coefficients of s Y(s) in powers of 1/s: two steps of long division of num
// (padded to deg den entries, then two zeros) by den, on exact fractions with each result rounded
// once. In floats the slope p1 / a0 - p0 a1 / a0^2 cancels wherever its two terms nearly agree.
PyResult initial_value_theorem(const PyValue& num_in, const PyValue& den_in) {
  OB_TRY(TransferFunction tf,
         check_transfer_function(num_in, den_in, {.properness = Properness::StrictlyProper}));
  const auto n = static_cast<std::int64_t>(tf.den.as_list().size()) - 1;
  OB_TRY(PyValue p, coef_pad_left(tf.num, n));
  OB_TRY(std::vector<rt::Rational> r, exact_entries(p));
  r.resize(r.size() + 2);
  OB_TRY(const std::vector<rt::Rational> den, exact_entries(tf.den));
  std::vector<rt::Rational> q;
  for (std::size_t k = 0; k < 2; ++k) {
    const rt::Rational c = r[k] / den[0];
    for (std::size_t j = 0; j < den.size(); ++j) r[k + j] -= c * den[j];
    q.push_back(c);
  }
  return rounded_once(output_dict({{"y0", rt::fraction_value(q[0])}, {"dy0", rt::fraction_value(q[1])}}));
}

PyResult proc_initial_value_theorem(const PyValue& num, const PyValue& den) {
  return refuse_out_of_range(initial_value_theorem(num, den));
}

// ---- Step response of a standard second-order system.

PyResult second_order_step(const PyValue& zeta_in, const PyValue& wn_in, const PyValue& t_in,
                           const PyValue& K_in) {
  OB_TRY(PyValue zeta, check_nonnegative(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue t, check_nonnegative(t_in, "t"));
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_CHECK(require(!is_zero(K), "K must not be zero"));
  // Both outputs come from the exact response, scaled by K before their one rounding: the error
  // is K times the distance from the final value, not K - y.
  OB_TRY(SecondOrderStep step,
         second_order_step_balls(zeta.as_float(), wn.as_float(), t.as_float(), K.as_float()));
  // A distance from K below the normal doubles is refused by the range rule, as the finisher
  // shows it: 0.0 would say the response had reached K.
  if (!is_zero(t)) OB_CHECK(require_normal(step.value));  // the response leaves 0 at once
  return tidy_result(output_dict({{"y", float_value(step.value)}, {"error", float_value(step.remaining)}}));
}

PyResult proc_second_order_step(const PyValue& zeta, const PyValue& wn, const PyValue& t, const PyValue& K) {
  return refuse_out_of_range(second_order_step(zeta, wn, t, K));
}

// ---- Second-order specifications: overshoot, peak time, and the figures of a pole location.

PyResult percent_overshoot(const PyValue& zeta_in) {
  OB_TRY(PyValue zeta, check_nonnegative(zeta_in, "zeta"));
  OB_CHECK(require(zeta < 1, "overshoot needs an underdamped system: 0 <= zeta < 1"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue fraction_damped, damped_fraction(zeta));
  OB_TRY(PyValue Mp, eval(exp(-zeta * pi / fraction_damped)));
  OB_CHECK(require_normal(Mp.as_float()));  // an exponential is never 0
  OB_TRY(PyValue PO, eval(100 * Mp));
  OB_TRY(PyValue pole_angle_deg, eval(degrees(acos(zeta))));
  return tidy_result(output_dict({{"PO", PO}, {"Mp", Mp}, {"pole_angle_deg", pole_angle_deg}}));
}

PyResult proc_percent_overshoot(const PyValue& zeta) {
  return refuse_out_of_range_or_underflow(percent_overshoot(zeta));
}

PyResult peak_time(const PyValue& zeta_in, const PyValue& wn_in) {
  OB_TRY(PyValue zeta, check_nonnegative(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_CHECK(require(zeta < 1, "a peak needs an underdamped system: 0 <= zeta < 1"));
  OB_TRY(PyValue fraction_damped, damped_fraction(zeta));
  OB_TRY(PyValue wd, eval(wn * fraction_damped));
  OB_TRY(PyValue Tp, eval(const_pi() / wd));
  return tidy_result(output_dict({{"Tp", Tp}, {"wd", wd}}));
}

PyResult proc_peak_time(const PyValue& zeta, const PyValue& wn) {
  return refuse_out_of_range_or_underflow(peak_time(zeta, wn));
}

// |sigma + j wd| as sqrt(sigma^2 + wd^2) where that sum keeps a double's precision, else by
// hypot, which neither overflows nor underflows where the modulus itself does not.
PyResult pole_modulus(const PyValue& sigma, const PyValue& wd) {
  OB_TRY(PyValue squares, eval(sigma * sigma + wd * wd));
  if (all_normal({squares.as_float()})) return eval(sqrt(squares));
  return eval(hypot(sigma, wd));
}

PyResult second_order_from_poles(const PyValue& sigma_in, const PyValue& wd_in) {
  OB_TRY(PyValue sigma, check_positive(sigma_in, "sigma"));
  OB_TRY(PyValue wd, check_positive(wd_in, "wd"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue wn, pole_modulus(sigma, wd));
  OB_TRY(PyValue zeta, eval(sigma / wn));
  OB_CHECK(require_normal(zeta.as_float()));  // sigma is positive
  OB_TRY(PyValue Tp, eval(pi / wd));
  OB_TRY(PyValue Ts, eval(4.0 / sigma));
  OB_TRY(PyValue PO, eval(100 * exp(-sigma * pi / wd)));
  OB_CHECK(require_normal(PO.as_float()));  // an exponential is never 0
  return tidy_result(output_dict({{"wn", wn}, {"zeta", zeta}, {"Tp", Tp}, {"Ts", Ts}, {"PO", PO}}));
}

PyResult proc_second_order_from_poles(const PyValue& sigma, const PyValue& wd) {
  return refuse_out_of_range_or_underflow(second_order_from_poles(sigma, wd));
}

// ---- Second-order parameters of a denominator and of a mass-spring-damper.

// The discriminant x * x - 4 y z of a second-order polynomial y s^2 + x s + z, as given.
struct Discriminant {
  PyValue x, y, z;
};

// wd = wn sqrt(1 - zeta^2) and the damping class, both decided on the given coefficients of
// y s^2 + x s + z: zeta^2 = x^2 / (4 y z) exactly, whose class is zeta's, and 1 - zeta^2 formed
// exactly and rounded once. From the rounded zeta 1 - zeta^2 would cancel near critical damping,
// where the rounding of zeta alone moves wd in its ninth digit, and a zeta rounded to 1.0 would
// call a pair of poles a hair off the real axis critically damped. A system critically damped in
// floating point (`critical`, the discriminant's two sides equal as computed floats) is that.
rt::Result<std::pair<PyValue, PyValue>> damped_frequency_and_class(const PyValue& wn,
                                                                   const Discriminant& given, bool critical) {
  PyValue zeta_squared = int_value(1);
  if (!critical) {
    OB_TRY(zeta_squared, eval(pow(fraction(given.x), 2) / (4 * fraction(given.y) * fraction(given.z))));
  }
  OB_TRY(PyValue damping, damping_label(zeta_squared));
  PyValue wd = float_value(0.0);
  OB_TRY(bool underdamped, holds(zeta_squared < 1));
  if (underdamped) {
    OB_TRY(wd, eval(wn * sqrt(to_float(1 - zeta_squared))));
  }
  return std::pair{std::move(wd), std::move(damping)};
}

// Whether the system is critically damped in floating point: the two sides of its discriminant
// equal as computed floats. Two sides that overflowed, or fell below the normal doubles, are equal
// or not by their rounding alone: the given coefficients' discriminant decides those, exactly.
rt::Result<bool> critical_in_floats(const PyValue& left, const PyValue& right, const Discriminant& given) {
  if (all_normal({left.as_float(), right.as_float()})) return rt::value_eq(left, right);
  OB_TRY(PyValue exact_left, eval(pow(fraction(given.x), 2)));
  OB_TRY(PyValue exact_right, eval(4 * fraction(given.y) * fraction(given.z)));
  return rt::value_eq(exact_left, exact_right);
}

// sqrt(p / q) and r / (2 sqrt(p q)) of positive p and q and r >= 0, as the formulas form them
// where the quotient and the product keep a double's precision, else on balls
// (numerics/scale_free_quotients): near the ends of the range the formulas lose the digits, or the value,
// that the results keep.
rt::Result<PyValue> natural_frequency(const PyValue& p, const PyValue& q) {
  OB_TRY(PyValue quotient, eval(p / q));
  if (all_normal({quotient.as_float()})) return eval(sqrt(quotient));
  OB_TRY(double wn, root_of_quotient(p.as_float(), q.as_float()));
  return float_value(wn);
}
// A nonzero r whose ratio falls below the normal doubles is refused, never shown as the 0.0 of an
// undamped system.
rt::Result<PyValue> damping_ratio(const PyValue& r, const PyValue& p, const PyValue& q) {
  OB_TRY(PyValue product, eval(p * q));
  PyValue zeta;
  if (all_normal({product.as_float()})) {
    OB_TRY(zeta, eval(r / (2 * sqrt(product))));
  } else {
    OB_TRY(double ratio, half_over_root_of_product(r.as_float(), p.as_float(), q.as_float()));
    zeta = float_value(ratio);
  }
  if (!is_zero(r)) OB_CHECK(require_normal(zeta.as_float()));
  return zeta;
}

PyResult second_order_params(const PyValue& den_in, const PyValue& K_in) {
  OB_TRY(PyValue den, read_number_list(den_in, "den", 3, 3));
  const PyValue& a2 = den.as_list()[0];
  const PyValue& a1 = den.as_list()[1];
  const PyValue& a0 = den.as_list()[2];
  OB_CHECK(require(!is_zero(a2), "the s^2 coefficient must not be zero"));
  OB_TRY(PyValue b1, eval(a1 / a2));
  OB_TRY(PyValue b0, eval(a0 / a2));
  // Decided on the exact quotients: a b0 that underflowed to 0 is still positive.
  OB_TRY(PyValue exact_b1, eval(fraction(a1) / fraction(a2)));
  OB_TRY(PyValue exact_b0, eval(fraction(a0) / fraction(a2)));
  OB_CHECK(require(0 < exact_b0 && 0 <= exact_b1,
                   "the polynomial must be s^2 + 2 zeta wn s + wn^2 with wn^2 > 0 and zeta >= 0"));
  PyValue wn, computed_zeta;
  if (all_normal({b0.as_float()}) && (all_normal({b1.as_float()}) || is_zero(b1))) {
    OB_TRY(wn, eval(sqrt(b0)));
    OB_TRY(computed_zeta, eval(b1 / (2 * wn)));
  } else {
    // With the s^2 coefficient's sign divided out: wn^2 = |a0| / |a2| and zeta = |a1| / (2 sqrt(|a0| |a2|)).
    OB_TRY(PyValue size2, eval(abs(a2)));
    OB_TRY(PyValue size1, eval(abs(a1)));
    OB_TRY(PyValue size0, eval(abs(a0)));
    OB_TRY(wn, natural_frequency(size0, size2));
    OB_TRY(computed_zeta, damping_ratio(size1, size0, size2));
  }
  // A damped system is never shown as undamped: zeta and sigma are nonzero with a1.
  if (!is_zero(a1)) OB_CHECK(require_normal(computed_zeta.as_float()));
  OB_TRY(PyValue b1_squared, eval(b1 * b1));
  OB_TRY(PyValue four_b0, eval(4 * b0));
  const Discriminant given{a1, a2, a0};
  OB_TRY(const bool critical, critical_in_floats(b1_squared, four_b0, given));
  const PyValue zeta = critical ? float_value(1.0) : computed_zeta;
  OB_TRY(auto wd_and_class, damped_frequency_and_class(wn, given, critical));
  OB_TRY(PyValue sigma, eval(zeta * wn));
  if (!is_zero(a1)) OB_CHECK(require_normal(sigma.as_float()));
  PyValue dc_gain = float_value(1.0);
  if (!K_in.is(rt::Kind::None)) {
    OB_TRY(PyValue K, check_finite(K_in, "K"));
    OB_TRY(PyValue exact_gain, eval(fraction(K) / fraction(a0)));
    OB_TRY(dc_gain, shown_once(exact_gain));
  }
  return tidy_result(output_dict({{"wn", wn},
                                  {"zeta", zeta},
                                  {"sigma", sigma},
                                  {"wd", wd_and_class.first},
                                  {"damping", wd_and_class.second},
                                  {"dc_gain", dc_gain}}));
}

PyResult proc_second_order_params(const PyValue& den, const PyValue& K) {
  return refuse_out_of_range_or_underflow(second_order_params(den, K));
}

PyResult mass_spring_damper(const PyValue& m_in, const PyValue& c_in, const PyValue& k_in) {
  OB_TRY(PyValue m, check_positive(m_in, "m"));
  OB_TRY(PyValue c, check_nonnegative(c_in, "c"));
  OB_TRY(PyValue k, check_positive(k_in, "k"));
  OB_TRY(PyValue wn, natural_frequency(k, m));
  OB_TRY(PyValue computed_zeta, damping_ratio(c, k, m));
  OB_TRY(PyValue c_squared, eval(c * c));
  OB_TRY(PyValue four_k_m, eval(4 * k * m));
  const Discriminant given{c, m, k};
  OB_TRY(const bool critical, critical_in_floats(c_squared, four_k_m, given));
  const PyValue zeta = critical ? float_value(1.0) : computed_zeta;
  OB_TRY(auto wd_and_class, damped_frequency_and_class(wn, given, critical));
  OB_TRY(PyValue exact_gain, eval(1 / fraction(k)));
  OB_TRY(PyValue dc_gain, shown_once(exact_gain));
  return tidy_result(output_dict({{"wn", wn},
                                  {"zeta", zeta},
                                  {"wd", wd_and_class.first},
                                  {"dc_gain", dc_gain},
                                  {"damping", wd_and_class.second}}));
}

PyResult proc_mass_spring_damper(const PyValue& m, const PyValue& c, const PyValue& k) {
  return refuse_out_of_range_or_underflow(mass_spring_damper(m, c, k));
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
      {"ctrl_initial_value_theorem", with_inputs<proc_initial_value_theorem>},
      {"ctrl_mass_spring_damper", with_inputs<proc_mass_spring_damper>},
      {"ctrl_peak_time", with_inputs<proc_peak_time>},
      {"ctrl_percent_overshoot", with_inputs<proc_percent_overshoot>},
      {"ctrl_rise_time_second", with_inputs<proc_rise_time_second>},
      {"ctrl_second_order_from_poles", with_inputs<proc_second_order_from_poles>},
      {"ctrl_second_order_params", with_inputs<proc_second_order_params>},
      {"ctrl_second_order_step", with_inputs<proc_second_order_step>},
      {"ctrl_settling_time", with_inputs<proc_settling_time>},
      {"ctrl_step_response", with_inputs<proc_step_response>},
      {"ctrl_true_settling_time", with_inputs<proc_true_settling_time>},
  };
  return kBodies;
}

}  // namespace ob::control
