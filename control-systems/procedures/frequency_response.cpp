#include <cmath>
#include <utility>
#include <vector>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/angles.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "numerics/exact_polynomial.h"
#include "numerics/point_value.h"
#include "numerics/ratio_peak.h"
#include "numerics/routh.h"
#include "numerics/shown_rationals.h"
#include "numerics/shown_roots.h"
#include "numerics/tf_input_check.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- H-infinity norm and -3 dB bandwidth of a stable transfer function.

// The transfer function read with the given properness (strictly proper or proper), its
// denominator required to be stable; the H2 norm reads its input the same way.
rt::Result<TransferFunction> read_stable_transfer_function(const PyValue& num, const PyValue& den,
                                                           Properness properness) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = properness}));
  OB_TRY(PyValue stable, routh_stable(tf.den));
  OB_CHECK(require(stable, "the system must be stable"));
  return tf;
}

PyResult hinf_norm_result(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, read_stable_transfer_function(num, den, Properness::Proper));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(const ExactPolynomial exact_N, exact_polynomial(N));
  OB_TRY(const ExactPolynomial exact_D, exact_polynomial(D));
  OB_TRY(RatioPeak peak, peak_of_ratio(exact_N, exact_D));
  const PyValue& best = peak.value;
  // A biproper G tends to |N[0] / D[0]| as w grows: only a limit clearly above every finite peak
  // is a supremum that no frequency attains. A limit equal to the peak (an all-pass G, a constant
  // gain) is attained already at w_peak. The peak compared is its value, not its 12 shown digits,
  // which can lie further below it than the margin.
  if (N.as_list().size() == D.as_list().size()) {
    OB_CHECK(
        require(abs(N.as_list().front() / D.as_list().front()) <= float_value(peak.unrounded) * (1 + 1e-12),
                "the peak gain is approached only as w -> infinity"));
  }
  OB_CHECK(require_normal(best.as_float()));  // N is not zero
  OB_TRY(PyValue hinf_db, peak.value_db ? PyResult(float_value(*peak.value_db)) : eval(20 * log10(best)));
  return tidy_result(output_dict({{"hinf", best}, {"hinf_db", hinf_db}, {"w_peak", peak.w}}));
}

PyResult proc_hinf_norm(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(hinf_norm_result(num, den));
}

PyResult bandwidth_result(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, read_stable_transfer_function(num, den, Properness::StrictlyProper));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  // Zero exactly when N(0) is: a quotient that underflowed is out of range, no zero gain.
  OB_CHECK(require(!is_zero(N.as_list().back()), "the DC gain is zero"));
  OB_TRY(PyValue K0, eval(N.as_list().back() / D.as_list().back()));
  OB_CHECK(require_normal(K0.as_float()));
  // |G(jw)|^2 falls to K0^2 / 2, with K0 the exact DC gain of the numbers given.
  OB_TRY(PyValue n0, rt::builtin_fraction({N.as_list().back()}));
  OB_TRY(PyValue d0, rt::builtin_fraction({D.as_list().back()}));
  OB_TRY(PyValue half_K0_squared, eval(pow(n0 / d0, 2) / 2));
  OB_TRY(PyValue ws, level_crossings(N, D, half_K0_squared));
  OB_CHECK(require(!ws.as_list().empty(), "the gain never falls 3 dB below its DC value"));
  // The DC gain as its exact value shows, not the rounded quotient rounded again.
  OB_TRY(const ExactPolynomial exact_N, exact_polynomial(N));
  OB_TRY(const ExactPolynomial exact_D, exact_polynomial(D));
  OB_TRY(const std::vector<double> dc_gain,
         shown_quotient(ExactComplex{exact_N.coefficient(0), 0}, ExactComplex{exact_D.coefficient(0), 0},
                        {{{QuotientOutput::Re}}}));
  return tidy_result(output_dict({{"wb", ws.as_list()[0]}, {"dc_gain", float_value(dc_gain[0])}}));
}

PyResult proc_bandwidth(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(bandwidth_result(num, den));
}

// ---- Frequency response at one frequency: a transfer function and a first-order lag.

// G(jw) = N(jw) / D(jw) formed exactly (numerics/exact_polynomial), its magnitude, decibels and
// phase each decided on the exact value by the finisher: they leave the float range only where G
// itself does, where float evaluation overflowed in powers of w (1e200 s + 1 at w = 1e200) and
// lost G altogether, and the decibels near 0 dB come from the exact |G|^2 - 1, where a rounded
// |G| would have cancelled against 1. The pole and the zero are exact zeros of D(jw) and N(jw); a
// magnitude beyond the float range, or below it, is out of range.
PyResult frequency_response_at(const ExactPolynomial& n, const ExactPolynomial& d, double w) {
  OB_TRY(ExactComplex point, exact_point(0.0, w));
  const ExactComplex D = value_at(d, point);
  OB_CHECK(require(!D.is_zero(), "the transfer function has a pole at this point"));
  const ExactComplex N = value_at(n, point);
  OB_CHECK(require(!N.is_zero(), "G(jw) is zero at this frequency"));
  OB_TRY(
      const std::vector<double> G,
      shown_quotient(
          N, D, {{{QuotientOutput::Modulus}}, {{QuotientOutput::ModulusDb}}, {{QuotientOutput::AngleDeg}}}));
  if (!std::isnormal(G[0])) return out_of_range_refusal();
  return tidy_result(output_dict({{"magnitude", float_value(G[0])},
                                  {"magnitude_db", float_value(G[1])},
                                  {"phase_deg", float_value(G[2])}}));
}

PyResult bode_point_result(const PyValue& num, const PyValue& den, const PyValue& w_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(PyValue w, check_positive(w_in, "w"));
  OB_TRY(const ExactPolynomial n, exact_polynomial(tf.num));
  OB_TRY(const ExactPolynomial d, exact_polynomial(tf.den));
  return frequency_response_at(n, d, w.as_float());
}

PyResult proc_bode_point(const PyValue& num, const PyValue& den, const PyValue& w) {
  return refuse_breakdown(bode_point_result(num, den, w));
}

// K / (tau s + 1), as the transfer function it is.
PyResult first_order_freq_result(const PyValue& K_in, const PyValue& tau_in, const PyValue& w_in) {
  OB_TRY(PyValue K, check_positive(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue w, check_nonnegative(w_in, "w"));
  OB_TRY(const rt::Rational gain, rt::float_as_integer_ratio(K.as_float()));
  OB_TRY(const rt::Rational lag, rt::float_as_integer_ratio(tau.as_float()));
  return frequency_response_at(ExactPolynomial{gain}, ExactPolynomial{1, lag}, w.as_float());
}

PyResult proc_first_order_freq(const PyValue& K, const PyValue& tau, const PyValue& w) {
  return refuse_breakdown(first_order_freq_result(K, tau, w));
}

// ---- H2 norm from the observability Gramian, in exact fractions.

PyResult h2_norm(const PyValue& num_in, const PyValue& den_in) {
  OB_TRY(TransferFunction tf, read_stable_transfer_function(num_in, den_in, Properness::StrictlyProper));
  const PyValue& num = tf.num;
  const PyValue& den = tf.den;
  OB_TRY(StateSpace ss, tf_to_ss(num, den));
  const PyValue& Af = ss.A;
  const PyValue& Bf = ss.B;
  const PyValue& Cf = ss.C;
  OB_TRY(std::int64_t n, length(Af));
  const ValueList& C = Cf.as_list();
  OB_TRY(PyValue Q, matrix_over(n, n, [&](std::int64_t i, std::int64_t j) {
           return eval(C[static_cast<std::size_t>(i)] * C[static_cast<std::size_t>(j)]);
         }));
  OB_TRY(PyValue Wo, exact_lyapunov_solution(Af, Q, LyapunovForm::Continuous));
  const ValueList& B = Bf.as_list();
  ValueList terms;
  for (std::size_t i = 0; i < B.size(); ++i) {
    for (std::size_t j = 0; j < B.size(); ++j) {
      OB_TRY(PyValue w, entry(Wo, static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)));
      OB_TRY(PyValue term, eval(B[i] * w * B[j]));
      terms.push_back(std::move(term));
    }
  }
  OB_TRY(PyValue s, sum_of(std::move(terms)));
  // Both shown as their exact values show, the norm from the exact square. The norm of a nonzero
  // stable G is positive: a square below the normal doubles is out of range, never the 0.0 of a
  // zero norm.
  const rt::Rational square = rt::to_rational(s);
  OB_TRY(const std::vector<double> h2_squared, shown_rationals({square}));
  OB_TRY(const double h2, shown_square_root(square));
  OB_CHECK(require_all_normal({float_value(h2_squared[0]), float_value(h2)}));
  return output_dict({{"h2", float_value(h2)}, {"h2_squared", float_value(h2_squared[0])}});
}

// Coefficients spanning more than the float range make the realisation or the norm overflow.
PyResult proc_h2_norm(const PyValue& num, const PyValue& den) {
  return refuse_out_of_range(h2_norm(num, den));
}

// ---- Second-order frequency response, resonant peak and bandwidth.

// 20 log10 |G|, where 1/|G|^2 = 1 + x with x = r^2 (r^2 + 4 zeta^2 - 2), r = w / wn, formed
// exactly on fractions. Where the magnitude is near 1 (x small: well below resonance, or near the
// crossing of 1) the decibels are -10 log1p(x) / ln 10, since log10 of the rounded magnitude
// would keep few of their digits.
PyResult second_order_db(const PyValue& magnitude, const PyValue& zeta, const PyValue& r) {
  OB_TRY(PyValue x, eval(r * r * (r * r - 2 + 4 * pow(fraction(zeta), 2))));
  OB_TRY(bool near_0_db, holds(abs(x) < 0.5));
  if (!near_0_db) return eval(20 * log10(magnitude));
  OB_TRY(PyValue db, eval(-10 * log1p(x) / log(10)));
  // Decibels that fell below the normal doubles would read as an exact 0 dB.
  if (!is_zero(x)) OB_CHECK(require_normal(db.as_float()));
  return db;
}

// wn^2 / (wn^2 - w^2 + 2j zeta wn w), formed on the exact fractions of the inputs. With a and b
// the two frequencies divided by the larger, the denominator is (a - b)(a + b) + 2j zeta a b
// exactly, so it does not cancel near resonance as wn^2 - w^2 in floats would. Its parts are
// divided by the larger of them before each is rounded once, so neither overflows (the smaller
// can underflow only where it is negligible beside 1), and the magnitude a^2 / |.| leaves the
// float range only where the response itself does.
PyResult proc_second_order_freq(const PyValue& zeta_in, const PyValue& wn_in, const PyValue& w_in) {
  OB_TRY(PyValue zeta, check_nonnegative(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue w, check_positive(w_in, "w"));
  OB_TRY(PyValue top, eval(fraction(max(wn, w))));
  OB_TRY(PyValue a, eval(fraction(wn) / top));
  OB_TRY(PyValue b, eval(fraction(w) / top));
  OB_TRY(PyValue re, eval((a - b) * (a + b)));
  OB_TRY(PyValue im, eval(2 * fraction(zeta) * a * b));
  OB_CHECK(require(!is_zero(re) || !is_zero(im), "the frequency is at an undamped resonance"));
  OB_TRY(PyValue size, eval(max(abs(re), im)));
  OB_TRY(PyValue magnitude, eval(to_float(a * a / size) / hypot(re / size, im / size)));
  OB_CHECK(require_normal(magnitude.as_float()));
  OB_TRY(PyValue r, eval(b / a));
  OB_TRY(PyValue magnitude_db, second_order_db(magnitude, zeta, r));
  OB_TRY(PyValue phase_deg, eval(-degrees(atan2(im / size, re / size))));
  if (!is_zero(zeta)) OB_CHECK(require_normal(phase_deg.as_float()));  // a damped lag at every w > 0
  return refuse_out_of_range(tidy_result(
      output_dict({{"magnitude", magnitude}, {"magnitude_db", magnitude_db}, {"phase_deg", phase_deg}})));
}

// With a = 1 - 2 zeta^2 (formed exactly on the fraction of zeta and rounded once), 4 zeta^2
// (1 - zeta^2) = 1 - a^2. Near zeta = 1/sqrt(2), where a is small, the peak is barely above 1 and
// log10 of it would keep few digits; there the decibels are -10 log10(1 - a^2) by log1p. For a
// lightly damped system 1 - a^2 cancels instead, and the peak itself is the accurate route.
PyResult resonant_peak_db(const PyValue& Mr, const PyValue& a) {
  OB_TRY(bool near_0_db, holds(a * a < 0.5));
  if (near_0_db) return eval(-10 * log1p(-a * a) / log(10));
  return eval(20 * log10(Mr));
}

PyResult proc_resonant_peak(const PyValue& zeta_in, const PyValue& wn_in) {
  OB_TRY(PyValue zeta, check_positive(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue limit, eval(1 / sqrt(int_value(2))));
  OB_CHECK(require(zeta < limit, "there is no resonant peak unless zeta < 0.7071"));
  OB_TRY(PyValue a, eval(to_float(1 - 2 * pow(fraction(zeta), 2))));
  OB_TRY(PyValue Mr, eval(1 / (2 * zeta * sqrt(1 - zeta * zeta))));
  OB_TRY(PyValue Mr_db, resonant_peak_db(Mr, a));
  OB_TRY(PyValue wr, eval(wn * sqrt(a)));
  return refuse_out_of_range(tidy_result(output_dict({{"Mr", Mr}, {"Mr_db", Mr_db}, {"wr", wr}})));
}

// wn sqrt(a + sqrt(a^2 + 1)) with a = 1 - 2 zeta^2. For a < 0 (zeta above 1/sqrt(2)) the sum
// cancels, down to exactly 0 for heavy damping. The same value is wn / sqrt(sqrt(a^2 + 1) - a),
// and with c = -a / zeta^2 = 2 - 1/zeta^2 that divisor is zeta sqrt(c + hypot(c, 1/zeta^2)):
// two non-negative terms, and no zeta^2 that could overflow.
PyResult second_order_bandwidth(const PyValue& zeta, const PyValue& wn) {
  OB_TRY(PyValue a, eval(1 - 2 * zeta * zeta));
  OB_TRY(bool cancels, holds(a < 0));
  if (!cancels) return eval(wn * sqrt(a + sqrt(a * a + 1)));
  OB_TRY(PyValue inverse_square, eval(1 / zeta / zeta));
  OB_TRY(PyValue c, eval(2 - inverse_square));
  return eval(wn / (zeta * sqrt(c + hypot(c, inverse_square))));
}

PyResult proc_bandwidth_second(const PyValue& zeta_in, const PyValue& wn_in) {
  OB_TRY(PyValue zeta, check_positive(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_TRY(PyValue wb, second_order_bandwidth(zeta, wn));
  OB_CHECK(require_normal(wb.as_float()));  // a bandwidth is positive
  return refuse_out_of_range(tidy_result(output_dict({{"wb", wb}})));
}

}  // namespace

// The bodies of the topic Frequency response.
std::span<const BodyEntry> frequency_response_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_bandwidth", with_inputs<proc_bandwidth>},
      {"ctrl_bandwidth_second", with_inputs<proc_bandwidth_second>},
      {"ctrl_bode_point", with_inputs<proc_bode_point>},
      {"ctrl_first_order_freq", with_inputs<proc_first_order_freq>},
      {"ctrl_h2_norm", with_inputs<proc_h2_norm>},
      {"ctrl_hinf_norm", with_inputs<proc_hinf_norm>},
      {"ctrl_resonant_peak", with_inputs<proc_resonant_peak>},
      {"ctrl_second_order_freq", with_inputs<proc_second_order_freq>},
  };
  return kBodies;
}

}  // namespace ob::control
