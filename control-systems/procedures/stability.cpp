#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/exact_elimination.h"
#include "matrix/exact_spectrum.h"
#include "matrix/hurwitz_matrix.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/rounded_entries.h"
#include "matrix/value_access.h"
#include "numerics/angles.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "numerics/exact_polynomial.h"
#include "numerics/point_value.h"
#include "numerics/pole_verdicts.h"
#include "numerics/ratio_peak.h"
#include "numerics/root_list.h"
#include "numerics/routh.h"
#include "numerics/schur_cohn.h"
#include "numerics/shown_roots.h"
#include "numerics/system_classes.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/iteration_builtins.h"
#include "runtime/methods.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

PyValue infinity() {
  return float_value(std::numeric_limits<double>::infinity());
}

// ---- Stable gain range of K G(s) under unity feedback.

constexpr std::string_view kNeverStable = "the closed loop is unstable for every positive gain";
constexpr std::string_view kSplitRange = "the stable gains form more than one interval";
constexpr std::string_view kNoUpperEnd = "the closed loop is stable for every large gain (no upper limit)";
constexpr std::string_view kEndsAtInfinity =
    "the stable range ends where a closed-loop pole leaves through infinity (the leading "
    "coefficients of D and K N cancel): there is no crossing frequency";

// A break gain is positive or not by the exact values it comes from; a positive one with no
// normal double of its own (a quotient that under- or overflowed) puts the range beyond the
// doubles, where its ends could not be shown or tested.
rt::Result<bool> positive_break_gain(bool exactly_positive, const PyValue& K) {
  if (exactly_positive) OB_CHECK(require_normal(K.as_float()));
  return exactly_positive;
}

// The sign of -a / b for nonzero doubles a and b: positive when their signs differ.
bool negated_quotient_is_positive(const PyValue& a, const PyValue& b) {
  return (a.as_float() > 0.0) != (b.as_float() > 0.0);
}

// The gain (K, w) that puts a closed-loop root at s = 0: K = -D(0) / N(0) when positive.
rt::Status add_crossing_at_origin(const PyValue& N, const PyValue& D, ValueList& candidates) {
  const PyValue& n0 = N.as_list().back();
  const PyValue& d0 = D.as_list().back();
  if (is_zero(n0) || is_zero(d0)) return rt::Ok{};
  OB_TRY(PyValue k0, eval(-d0 / n0));
  OB_TRY(bool positive, positive_break_gain(negated_quotient_is_positive(d0, n0), k0));
  if (positive) candidates.push_back(rt::make_tuple({k0, float_value(0.0), int_value(-1)}));
  return rt::Ok{};
}

// When N and D have the same degree, the leading coefficient of D + K N vanishes at
// K = -D[0] / N[0]: a closed-loop pole passes through infinity and the loop may change from
// stable to unstable there without any root crossing the imaginary axis. That gain is a break
// point too, marked by an infinite frequency.
rt::Status add_crossing_at_infinity(const PyValue& N, const PyValue& D, ValueList& candidates) {
  if (N.as_list().size() != D.as_list().size()) return rt::Ok{};
  const PyValue& n = N.as_list().front();
  const PyValue& d = D.as_list().front();
  OB_TRY(PyValue k, eval(-d / n));
  OB_TRY(bool positive, positive_break_gain(negated_quotient_is_positive(d, n), k));
  if (positive) candidates.push_back(rt::make_tuple({k, infinity(), int_value(-1)}));
  return rt::Ok{};
}

// The gain K = -Re(D(jw) / N(jw)) that puts a closed-loop root at jw, when it is positive: its sign
// and its digits decided at the exact crossing, where D / N is real and D + K N vanishes. At the
// crossing's nearest double the ratio need not be real to any relative tolerance, nor have the
// sign or the size it has at the crossing: beside a zero a hair off the axis it turns by half a
// turn within a double's spacing.
rt::Status add_crossing_at(const PyValue& N, const PyValue& D, const PyValue& w, std::size_t index,
                           ValueList& candidates) {
  OB_TRY(const bool negative_ratio, aligned_crossing_negative(D, N, index));
  if (!negative_ratio) return rt::Ok{};
  static constexpr QuotientOutput kRe[] = {QuotientOutput::Re};
  OB_TRY(const ShownCrossing at, shown_aligned_crossing(D, N, index, kRe));
  const PyValue K = float_value(0.0 - at.outputs[0]);
  OB_CHECK(positive_break_gain(true, K));
  candidates.push_back(rt::make_tuple({K, w, int_value(static_cast<std::int64_t>(index))}));
  return rt::Ok{};
}

// The candidates (gain, frequency, the crossing's position among the aligned crossings or -1 at 0
// and at infinity) sorted ascending, of each run of gains within 1e-9 K of the
// last kept one only the first.
PyResult distinct_gains(ValueList candidates) {
  PyValue sorted = rt::make_list(std::move(candidates));
  OB_CHECK(rt::list_sort(sorted, std::nullopt));
  ValueList kept;
  for (const PyValue& candidate : sorted.as_list()) {
    const PyValue& K = candidate.as_tuple()[0];
    if (!kept.empty()) {
      const PyValue& K_last = kept.back().as_tuple()[0];
      OB_TRY(bool same, holds(abs(K - K_last) <= 1e-9 * K));
      if (same) continue;
    }
    kept.push_back(candidate);
  }
  return rt::make_list(std::move(kept));
}

// The gains at which a closed-loop root may cross into or out of the left half plane.
PyResult critical_gains(const PyValue& N, const PyValue& D) {
  ValueList candidates;
  OB_CHECK(add_crossing_at_origin(N, D, candidates));
  OB_CHECK(add_crossing_at_infinity(N, D, candidates));
  // A gain that puts a closed-loop root at jw makes -D(jw)/N(jw) real, so w is a root of
  // Im(D(jw) conj N(jw)).
  OB_TRY(PyValue crossings, aligned_crossings(D, N));
  const ValueList& ws = crossings.as_list();
  for (std::size_t k = 0; k < ws.size(); ++k) OB_CHECK(add_crossing_at(N, D, ws[k], k, candidates));
  return distinct_gains(std::move(candidates));
}

// A kept candidate's gain and frequency as their exact values show: the exact -D(0) / N(0) at 0
// and -D[0] / N[0] at infinity, else -Re(D(jw) / N(jw)) at the exact crossing (never at its
// rounded digits, where the ratio may turn fast).
rt::Result<std::pair<double, double>> shown_candidate(const PyValue& N, const PyValue& D,
                                                      const PyValue& candidate) {
  const ValueList& c = candidate.as_tuple();
  const std::int64_t index = c[2].as_int();
  if (index >= 0) {
    static constexpr QuotientOutput kRe[] = {QuotientOutput::Re};
    OB_TRY(const ShownCrossing at, shown_aligned_crossing(D, N, static_cast<std::size_t>(index), kRe));
    return std::pair{0.0 - at.outputs[0], at.w};
  }
  OB_TRY(const ExactPolynomial n, exact_polynomial(N));
  OB_TRY(const ExactPolynomial d, exact_polynomial(D));
  const bool at_origin = c[1].as_float() == 0.0;
  const rt::Rational top = -d.coefficient(at_origin ? 0 : d.degree());
  OB_TRY(const std::vector<double> K,
         shown_quotient(ExactComplex{top, 0}, ExactComplex{n.coefficient(at_origin ? 0 : n.degree()), 0},
                        {{{QuotientOutput::Re}}}));
  return std::pair{K[0], c[1].as_float()};
}

// One test gain inside each interval between break points, and one above the last.
PyResult test_gains(const ValueList& pts) {
  ValueList tests;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    OB_TRY(PyValue middle, eval((pts[i] + pts[i + 1]) / 2));
    tests.push_back(std::move(middle));
  }
  OB_TRY(PyValue beyond, eval(pts.back() * 2 + 1.0));
  tests.push_back(std::move(beyond));
  return rt::make_list(std::move(tests));
}

// The positions of the test gains at which every root of D + K N, formed exactly, lies in the
// open left half plane.
PyResult stable_positions(const PyValue& N, const PyValue& D, const ValueList& tests) {
  ValueList idx;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    OB_TRY(const bool stable, routh_stable_loop(D, N, tests[i].as_float()));
    if (stable) idx.push_back(int_value(static_cast<std::int64_t>(i)));
  }
  return rt::make_list(std::move(idx));
}

PyResult stable_gain_range_result(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(PyValue kept, critical_gains(N, D));
  ValueList pts{float_value(0.0)};
  for (const PyValue& candidate : kept.as_list()) pts.push_back(candidate.as_tuple()[0]);
  OB_TRY(PyValue tests, test_gains(pts));
  OB_TRY(PyValue idx, stable_positions(N, D, tests.as_list()));
  const ValueList& stable = idx.as_list();
  OB_CHECK(require(!stable.empty(), kNeverStable));
  OB_TRY(PyValue last_stable, eval(stable.back() + 1));
  OB_TRY(PyValue consecutive, int_range_list(stable.front().as_int(), last_stable.as_int(), 1));
  OB_CHECK(require(rt::value_eq(idx, consecutive), kSplitRange));
  const std::int64_t last_test = static_cast<std::int64_t>(tests.as_list().size()) - 1;
  OB_CHECK(require(stable.back().as_int() != last_test, kNoUpperEnd));
  const auto hi = static_cast<std::size_t>(last_stable.as_int());
  const PyValue& w_cross = kept.as_list()[hi - 1].as_tuple()[1];
  OB_TRY(bool finite_crossing, holds(w_cross < infinity()));
  OB_CHECK(require(finite_crossing, kEndsAtInfinity));
  const auto lo = static_cast<std::size_t>(stable.front().as_int());
  OB_TRY(const auto upper, shown_candidate(N, D, kept.as_list()[hi - 1]));
  double K_min = 0.0;
  if (lo > 0) {
    OB_TRY(const auto lower, shown_candidate(N, D, kept.as_list()[lo - 1]));
    K_min = lower.first;
  }
  return tidy_result(output_dict({{"K_min", float_value(K_min)},
                                  {"K_max", float_value(upper.first)},
                                  {"w_cross", float_value(upper.second)}}));
}

PyResult proc_stable_gain_range(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(stable_gain_range_result(num, den));
}

// ---- Gain and phase margins.

const char* gain_crossover_message(std::size_t count) {
  if (count == 0) return "|L(jw)| never crosses 1: the phase margin is not defined";
  return "the loop needs exactly one gain crossover (|L(jw)| = 1) for this capability";
}

const char* phase_crossover_message(std::size_t count) {
  if (count == 0) return "the phase never crosses -180 degrees: the gain margin is infinite";
  return "the loop needs exactly one phase crossover for this capability";
}

// Where |L| is as w tends to one end of the axis, N ~ a w^p and D ~ b w^q there: 1 above 1, -1
// below it, 0 at it.
int end_side(const rt::Rational& a, long p, const rt::Rational& b, long q, bool at_zero) {
  if (p != q) return (p < q) == at_zero ? 1 : -1;
  return sgn(rt::Rational(abs(a) - abs(b)));
}

// Whether |L(jw)| is above 1 at one end of the axis and below it at the other, from the exact
// coefficients: it then crosses 1 at some frequency, found or not.
rt::Result<bool> must_cross_one(const PyValue& N, const PyValue& D) {
  OB_TRY(const ExactPolynomial n, exact_polynomial(N));
  OB_TRY(const ExactPolynomial d, exact_polynomial(D));
  const long kn = n.zero_roots();
  const long kd = d.zero_roots();
  const int near_zero = end_side(n.coefficient(kn), kn, d.coefficient(kd), kd, true);
  const int near_infinity =
      end_side(n.coefficient(n.degree()), n.degree(), d.coefficient(d.degree()), d.degree(), false);
  return near_zero * near_infinity < 0;
}

// The margins from the loop's value at its one phase crossover (gm = 1 / |L|, in dB -20 log10 |L|)
// and its one gain crossover (the phase margin is the angle of -L), each decided on the exact
// crossing by the finisher.
PyResult stability_margins_result(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  static constexpr QuotientOutput kAtGainCrossover[] = {QuotientOutput::OppositeAngleDeg};
  static constexpr QuotientOutput kAtPhaseCrossover[] = {QuotientOutput::InverseModulus,
                                                         QuotientOutput::InverseModulusDb};
  OB_TRY(const std::vector<ShownCrossing> gain, shown_gain_crossovers(tf.num, tf.den, kAtGainCrossover));
  OB_TRY(const std::vector<ShownCrossing> phase, shown_phase_crossovers(tf.num, tf.den, kAtPhaseCrossover));
  if (gain.empty()) {
    // A crossing that must exist but was not found lies beyond the doubles (a loop of 1e-340).
    OB_TRY(bool lost, must_cross_one(tf.num, tf.den));
    if (lost) return out_of_range_refusal();
  }
  OB_CHECK(require(gain.size() == 1, gain_crossover_message(gain.size())));
  OB_CHECK(require(phase.size() == 1, phase_crossover_message(phase.size())));
  const ShownCrossing& pc = phase.front();
  const ShownCrossing& gc = gain.front();
  return tidy_result(output_dict({{"gm", float_value(pc.outputs[0])},
                                  {"gm_db", float_value(pc.outputs[1])},
                                  {"w_pc", float_value(pc.w)},
                                  {"pm_deg", float_value(gc.outputs[0])},
                                  {"w_gc", float_value(gc.w)}}));
}

PyResult proc_stability_margins(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(stability_margins_result(num, den));
}

// ---- Routh-Hurwitz test and Jury test: exact tests on a polynomial's coefficients.

// The coefficients read as 2 to 12 finite numbers, leading zeros removed, each the exact
// Fraction of its double.
PyResult read_exact_polynomial(const PyValue& coefficients_in) {
  OB_TRY(PyValue coefficients, read_number_list(coefficients_in, "coefficients", 2, 12));
  OB_TRY(PyValue p, coef_trim(coefficients));
  OB_CHECK(require(p.as_list().size() >= 2, "give a polynomial of degree 1 or more"));
  ValueList exact;
  for (const PyValue& x : p.as_list()) {
    OB_TRY(PyValue fraction, rt::builtin_fraction({x}));
    exact.push_back(std::move(fraction));
  }
  return rt::make_list(std::move(exact));
}

constexpr std::string_view kZeroHeadInside =
    "a zero appears in the first column of the Routh array (a special case: roots on or symmetric "
    "about the imaginary axis); this capability does not handle it";
constexpr std::string_view kZeroHeadLast =
    "a zero appears in the first column of the Routh array (a special case)";

// The first column of the Routh array of the exact polynomial p; a zero head of a row from
// which another row must be computed is refused.
PyResult routh_column(const PyValue& p) {
  OB_TRY(const std::optional<ValueList> first, routh_first_column(p));
  OB_CHECK(require(first.has_value(), kZeroHeadInside));
  return rt::make_list(*first);
}

// The adjacent pairs of the column whose signs differ.
PyResult sign_changes(const ValueList& first) {
  PyValue count = int_value(0);
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    OB_TRY(PyValue x_positive, eval(0 < first[i]));
    OB_TRY(PyValue y_positive, eval(0 < first[i + 1]));
    if (!rt::value_eq(x_positive, y_positive)) {
      OB_TRY(count, eval(count + 1));
    }
  }
  return count;
}

// Each entry of the column shown on its own: its sign is counted, so none is negligible beside
// the others, and one below the normal doubles is refused by the range rule, never shown 0.0 with
// its sign change still counted.
PyResult shown_column(const ValueList& first) {
  ValueList shown;
  shown.reserve(first.size());
  for (const PyValue& head : first) {
    OB_TRY(PyValue x, shown_once(head));
    shown.push_back(std::move(x));
  }
  return rt::make_list(std::move(shown));
}

PyResult routh_hurwitz_result(const PyValue& coefficients_in) {
  OB_TRY(PyValue p, read_exact_polynomial(coefficients_in));
  OB_TRY(PyValue first, routh_column(p));
  for (const PyValue& head : first.as_list()) OB_CHECK(require(!is_zero(head), kZeroHeadLast));
  OB_TRY(PyValue count, sign_changes(first.as_list()));
  OB_TRY(PyValue column, shown_column(first.as_list()));
  return output_dict(
      {{"first_column", column}, {"rhp_roots", count}, {"stable", PyValue::from_bool(is_zero(count))}});
}

// The exact array's entries can lie beyond the float range that shows them.
PyResult proc_routh_hurwitz(const PyValue& coefficients) {
  return refuse_breakdown(routh_hurwitz_result(coefficients));
}

constexpr std::string_view kJurySingular =
    "the Jury table is singular (|a_n| = |a_0| at a step): a root lies on the unit circle or the "
    "test is degenerate";

// a with its signs turned so that a[0] > 0.
PyResult positive_leading(const PyValue& a) {
  OB_TRY(bool negative, holds(a.as_list().front() < 0));
  if (!negative) return a;
  ValueList turned;
  for (const PyValue& x : a.as_list()) {
    OB_TRY(PyValue minus_x, eval(-x));
    turned.push_back(std::move(minus_x));
  }
  return rt::make_list(std::move(turned));
}

// (-1)^n P(-1) = (-1)^n sum of a[i] (-1)^(n - i).
PyResult signed_value_at_minus_one(const ValueList& a) {
  const auto n = static_cast<std::int64_t>(a.size()) - 1;
  PyValue sum = int_value(0);
  for (std::int64_t i = 0; i <= n; ++i) {
    OB_TRY(sum, eval(sum + a[static_cast<std::size_t>(i)] * pow(int_value(-1), n - i)));
  }
  return eval(sum * pow(int_value(-1), n));
}

// Whether the reduction finds every root inside the unit circle; a singular step is refused.
PyResult schur_cohn_inside(const PyValue& a) {
  OB_TRY(const UnitCircleVerdict verdict, schur_cohn_verdict(a));
  OB_CHECK(require(verdict != UnitCircleVerdict::Singular, kJurySingular));
  return PyValue::from_bool(verdict == UnitCircleVerdict::Inside);
}

PyResult jury_test_result(const PyValue& coefficients_in) {
  OB_TRY(PyValue p, read_exact_polynomial(coefficients_in));
  OB_TRY(PyValue a, positive_leading(p));
  OB_TRY(PyValue P1, rt::builtin_sum(a, std::nullopt));
  OB_TRY(PyValue Pm1, signed_value_at_minus_one(a.as_list()));
  OB_TRY(PyValue stable, schur_cohn_inside(a));
  OB_TRY(PyValue P1_shown, rounded_entries(P1));
  OB_TRY(PyValue Pm1_shown, rounded_entries(Pm1));
  return output_dict({{"stable", stable}, {"P1", P1_shown}, {"Pm1", Pm1_shown}});
}

PyResult proc_jury_test(const PyValue& coefficients) {
  return refuse_breakdown(jury_test_result(coefficients));
}

// ---- Nyquist criterion: Z = N + P from the poles of G and of 1 + K G.

// D + K N keeps the degree of D: when its leading term cancels (to rounding), 1 + K G(s) vanishes
// as s -> infinity, a closed-loop pole has left through infinity and no count of poles is right.
rt::Status require_well_posed(const PyValue& D, const PyValue& Q) {
  const PyValue& d0 = D.as_list().front();
  const PyValue& q0 = Q.as_list().front();
  return require(1e-12 * abs(d0) < abs(q0),
                 "the closed loop is not well posed: 1 + K G(s) vanishes as s -> infinity");
}

PyResult proc_nyquist(const PyValue& num, const PyValue& den, const PyValue& K_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_CHECK(require(!is_zero(K), "K must not be zero"));
  // The closed loop is D + K N of the numbers given, not its float sum; a pole within the axis
  // band is on the axis for either loop, whichever side the doubles put it.
  OB_TRY(const ExactPolynomial exact_D, exact_polynomial(D));
  // The counts read each pole's side, decided for a pole beyond the float range too: no pole is
  // shown, so such a pole is counted rather than refused.
  OB_TRY(const std::vector<ShownRoot> open_loop, reported_roots(exact_D));
  OB_CHECK(require(off_imaginary_axis(open_loop),
                   "the open loop has a pole on the imaginary axis (the contour needs an indentation; not "
                   "handled here)"));
  OB_TRY(PyValue scaled, coef_scale(N, K));
  OB_TRY(PyValue Q, coef_add(D, scaled));
  OB_CHECK(require_well_posed(D, Q));
  OB_TRY(const ExactPolynomial exact_N, exact_polynomial(N));
  OB_TRY(const rt::Rational k, rt::float_as_integer_ratio(K.as_float()));
  OB_TRY(const std::vector<ShownRoot> closed_loop, reported_roots(exact_D + ExactPolynomial{k} * exact_N));
  OB_CHECK(require(off_imaginary_axis(closed_loop),
                   "a closed-loop pole lies on the imaginary axis: the Nyquist curve passes through -1"));
  const PyValue P = int_value(right_half_plane_count(open_loop));
  const PyValue Z = int_value(right_half_plane_count(closed_loop));
  OB_TRY(PyValue encirclements, eval(Z - P));
  return output_dict({{"P", P}, {"Z", Z}, {"N", encirclements}, {"stable", PyValue::from_bool(is_zero(Z))}});
}

// ---- Sensitivity peak and modulus margin of a unity-feedback loop.

// |S(jw)| = |D(jw)| / |D(jw) + N(jw)| as the exact peak of that ratio: the closed loop summed
// from the numbers given, so a sum's rounding moves no sharp peak.
rt::Result<RatioPeak> sensitivity_peak(const PyValue& N, const PyValue& D) {
  OB_TRY(const ExactPolynomial exact_N, exact_polynomial(N));
  OB_TRY(const ExactPolynomial exact_D, exact_polynomial(D));
  return peak_of_ratio(exact_D, exact_D + exact_N);
}

PyResult sensitivity_peak_result(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::StrictlyProper}));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(const bool stable, routh_stable_loop(D, N, 1.0));
  OB_CHECK(require(stable, "the closed loop must be stable"));
  OB_TRY(RatioPeak peak, sensitivity_peak(N, D));
  const PyValue& best = peak.value;
  // The peak compared is its value, not its 12 shown digits: 1 + 1.002e-9 shows 1.000000001.
  OB_CHECK(require(1 + 1e-9 < peak.unrounded,
                   "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"));
  // The peak is above 1 here, so both come from its exact value.
  const PyValue Ms_db = float_value(*peak.value_db);
  const PyValue sm = float_value(*peak.inverse);
  return tidy_result(output_dict({{"Ms", best}, {"Ms_db", Ms_db}, {"w_ms", peak.w}, {"sm", sm}}));
}

PyResult proc_sensitivity_peak(const PyValue& num, const PyValue& den) {
  return refuse_breakdown(sensitivity_peak_result(num, den));
}

// ---- Lyapunov equations, continuous and discrete.

enum class LyapunovEquation { Continuous, Discrete };

// Every eigenvalue left of the imaginary axis, or inside the unit circle, strictly, as the
// eigenvalues read: one shown on the axis or the circle is refused.
rt::Status require_stable_matrix(const PyValue& A, LyapunovEquation equation) {
  if (equation == LyapunovEquation::Continuous) {
    OB_TRY(PyValue stable, is_hurwitz_matrix(A));
    return require(stable.as_bool(), "A must be stable (every eigenvalue in the left half plane)");
  }
  OB_TRY(PyValue stable, is_schur_matrix(A));
  return require(stable.as_bool(), "A must be stable (every eigenvalue inside the unit circle)");
}

PyResult lyapunov(const PyValue& A_in, const PyValue& Q_in, LyapunovEquation equation) {
  const PyValue none;
  OB_TRY(StateSpace read, read_state_space(A_in, none, none, none));
  const PyValue& A = read.A;
  OB_TRY(PyValue Q, read_matrix(Q_in, "Q", 6));
  OB_CHECK(require(A.as_list().size() == Q.as_list().size(), "Q must be n x n"));
  OB_CHECK(check_symmetric(Q, "Q"));
  OB_CHECK(require_stable_matrix(A, equation));
  OB_TRY(PyValue Af, to_fraction_matrix(A));
  OB_TRY(PyValue Qf, to_fraction_matrix(Q));
  const LyapunovForm form =
      equation == LyapunovEquation::Continuous ? LyapunovForm::Continuous : LyapunovForm::Discrete;
  OB_TRY(PyValue P, exact_lyapunov_solution(Af, Qf, form));
  OB_TRY(PyValue shown, rounded_entries(P));
  OB_TRY(PyValue definite, is_positive_definite(P));
  return output_dict({{"P", shown}, {"positive_definite", definite}});
}

// Entries so large that the characteristic polynomial or P leaves the float range are refused.
PyResult proc_lyapunov(const PyValue& A, const PyValue& Q) {
  return refuse_out_of_range(lyapunov(A, Q, LyapunovEquation::Continuous));
}

PyResult proc_discrete_lyapunov(const PyValue& A, const PyValue& Q) {
  return refuse_out_of_range(lyapunov(A, Q, LyapunovEquation::Discrete));
}

// ---- Poles and stability of a characteristic polynomial.

// The poles as shown, their largest real part and the class read from them.
PyResult proc_pole_stability(const PyValue& den_in) {
  OB_TRY(PyValue den, read_number_list(den_in, "den", 2, 10));
  OB_TRY(PyValue q, coef_trim(den));
  OB_CHECK(require(2 <= length_of(q.as_list()), "the polynomial needs degree 1 or more"));
  OB_TRY(const ExactPolynomial p, exact_polynomial(q));
  OB_TRY(const std::vector<ShownRoot> poles, reported_poles(p));
  return output_dict({{"poles", shown_root_values(poles)},
                      {"max_real_part", float_value(largest_real_part(poles))},
                      {"stability", rt::make_str(stability_class(poles))}});
}

}  // namespace

// The bodies of the topic Stability.
std::span<const BodyEntry> stability_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_discrete_lyapunov", with_inputs<proc_discrete_lyapunov>},
      {"ctrl_jury_test", with_inputs<proc_jury_test>},
      {"ctrl_lyapunov", with_inputs<proc_lyapunov>},
      {"ctrl_nyquist", with_inputs<proc_nyquist>},
      {"ctrl_pole_stability", with_inputs<proc_pole_stability>},
      {"ctrl_routh_hurwitz", with_inputs<proc_routh_hurwitz>},
      {"ctrl_sensitivity_peak", with_inputs<proc_sensitivity_peak>},
      {"ctrl_stability_margins", with_inputs<proc_stability_margins>},
      {"ctrl_stable_gain_range", with_inputs<proc_stable_gain_range>},
  };
  return kBodies;
}

}  // namespace ob::control
