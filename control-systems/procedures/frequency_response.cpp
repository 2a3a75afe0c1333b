#include <utility>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "framework/tf_input_check.h"
#include "numerics/angles.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "numerics/ratio_peak.h"
#include "numerics/routh.h"
#include "procedures/bounded_roots.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- H-infinity norm and -3 dB bandwidth of a stable transfer function.

// The transfer function read with the given properness, its denominator required to be stable.
PyResult read_stable_transfer_function(const PyValue& num, const PyValue& den, bool strict) {
  OB_TRY(PyValue tf, check_transfer_function(num, den, true, strict, 9));
  OB_TRY(PyValue stable, routh_stable(tf.as_tuple()[1]));
  OB_CHECK(require(stable, "the system must be stable"));
  return tf;
}

PyResult hinf_norm_result(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue tf, read_stable_transfer_function(num, den, false));
  const PyValue& N = tf.as_tuple()[0];
  const PyValue& D = tf.as_tuple()[1];
  OB_TRY(PyValue f, coef_abs2_jw(N));
  OB_TRY(PyValue g, coef_abs2_jw(D));
  OB_TRY(PyValue peak, peak_of_ratio(f, g));
  const PyValue& best = peak.as_tuple()[0];
  // A biproper G tends to |N[0] / D[0]| as w grows: the peak must lie clearly above that limit.
  if (N.as_list().size() == D.as_list().size()) {
    OB_CHECK(require(abs(item(N, 0) / item(D, 0)) < best * (1 - 1e-12),
                     "the peak gain is approached only as w -> infinity"));
  }
  OB_TRY(PyValue hinf_db, eval(20 * log10(best)));
  return tidy_result(output_dict({{"hinf", best}, {"hinf_db", hinf_db}, {"w_peak", peak.as_tuple()[1]}}));
}

PyResult proc_hinf_norm(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(hinf_norm_result(num, den));
}

PyResult bandwidth_result(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue tf, read_stable_transfer_function(num, den, true));
  const PyValue& N = tf.as_tuple()[0];
  const PyValue& D = tf.as_tuple()[1];
  OB_TRY(PyValue K0, eval(item(N, -1) / item(D, -1)));
  OB_CHECK(require(!rt::value_eq(K0, int_value(0)), "the DC gain is zero"));
  // 2 |N(jw)|^2 - K0^2 |D(jw)|^2 is positive below the -3 dB level and negative above it.
  OB_TRY(PyValue n2, coef_abs2_jw(N));
  OB_TRY(PyValue A, coef_scale(n2, float_value(2.0)));
  OB_TRY(PyValue d2, coef_abs2_jw(D));
  OB_TRY(PyValue K0_squared, eval(K0 * K0));
  OB_TRY(PyValue B, coef_scale(d2, K0_squared));
  OB_TRY(PyValue difference, coef_sub(A, B));
  OB_TRY(PyValue p, coef_trim(difference));
  OB_TRY(PyValue ws, find_crossing(p, float_value(1e-7)));
  OB_CHECK(require(!ws.as_list().empty(), "the gain never falls 3 dB below its DC value"));
  return tidy_result(output_dict({{"wb", ws.as_list()[0]}, {"dc_gain", K0}}));
}

PyResult proc_bandwidth(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(bandwidth_result(num, den));
}

// ---- Frequency response at one frequency: a transfer function and a first-order lag.

// The tidied dict of the three outputs, the decibels from the unrounded magnitude.
PyResult magnitude_and_phase(const PyValue& magnitude, const PyValue& phase_deg) {
  OB_TRY(PyValue magnitude_db, eval(20 * log10(magnitude)));
  return tidy_result(
      output_dict({{"magnitude", magnitude}, {"magnitude_db", magnitude_db}, {"phase_deg", phase_deg}}));
}

PyResult bode_point_result(const PyValue& num, const PyValue& den, const PyValue& w) {
  OB_TRY(PyValue tf, check_transfer_function(num, den, true, false, 9));
  OB_TRY(PyValue frequency, check_positive(w, "w"));
  OB_TRY(PyValue s, eval(complex(0.0, frequency)));
  OB_TRY(PyValue G, tf_eval(tf.as_tuple()[0], tf.as_tuple()[1], s));
  OB_TRY(PyValue magnitude, eval(hypot(real(G), imag(G))));
  OB_CHECK(require(0 < magnitude, "G(jw) is zero at this frequency"));
  OB_TRY(PyValue phase, phase_degrees(G));
  return magnitude_and_phase(magnitude, phase);
}

PyResult proc_bode_point(const PyValue& num, const PyValue& den, const PyValue& w) {
  return refuse_breakdown(bode_point_result(num, den, w));
}

PyResult first_order_freq_result(const PyValue& K, const PyValue& tau, const PyValue& w) {
  OB_TRY(PyValue gain, check_positive(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue frequency, check_nonnegative(w, "w"));
  OB_TRY(PyValue magnitude, eval(gain / sqrt(1.0 + pow(frequency * time_constant, 2))));
  OB_TRY(PyValue phase, eval(-degrees(atan(frequency * time_constant))));
  return magnitude_and_phase(magnitude, phase);
}

PyResult proc_first_order_freq(const PyValue& K, const PyValue& tau, const PyValue& w) {
  return refuse_breakdown(first_order_freq_result(K, tau, w));
}

}  // namespace

// The bodies of the topic Frequency response.
std::span<const BodyEntry> frequency_response_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_bandwidth", with_inputs<proc_bandwidth>},
      {"ctrl_bode_point", with_inputs<proc_bode_point>},
      {"ctrl_first_order_freq", with_inputs<proc_first_order_freq>},
      {"ctrl_hinf_norm", with_inputs<proc_hinf_norm>},
  };
  return kBodies;
}

}  // namespace ob::control
