/*
 * Computes root-locus quantities from the coefficient lists of a transfer function: breakaway
 * points and their gains, the gain and angle at a test point, the asymptotes, and departure or
 * arrival angles. Inputs are checked first, then the steps prone to cancellation run on exact
 * polynomials built from the checked coefficients, and floats are formed for the output. The
 * output dict goes through tidy_result and then the range refusal, so an overflow ends as a
 * message. The procedures share no state and are handed out through the table at the end.
 */
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/angles.h"
#include "numerics/breakaway_points.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "numerics/exact_polynomial.h"
#include "numerics/locus_end_angle.h"
#include "numerics/point_value.h"
#include "numerics/root_list.h"
#include "numerics/shown_roots.h"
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

// ---- Breakaway and break-in points.

PyResult proc_breakaway_points(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(const ExactPolynomial N, exact_polynomial(tf.num));
  OB_TRY(const ExactPolynomial D, exact_polynomial(tf.den));
  OB_TRY(std::vector<BreakawayPoint> found, breakaway_points(N, D));
  ValueList points;
  ValueList gains;
  // The two lists stay parallel: gains[i] belongs to points[i]. With nothing found both are empty
  // and count is 0, which is an answer and not an error.
  for (const BreakawayPoint& p : found) {
    points.push_back(float_value(p.point));
    gains.push_back(float_value(p.gain));
  }
  const auto count = static_cast<std::int64_t>(found.size());
  return refuse_out_of_range(tidy_result(output_dict({{"points", rt::make_list(std::move(points))},
                                                      {"gains", rt::make_list(std::move(gains))},
                                                      {"count", int_value(count)}})));
}

// ---- Root-locus gain and angle at a test point.

PyResult proc_locus_gain_at_point(const PyValue& num, const PyValue& den, const PyValue& s_re_in,
                                  const PyValue& s_im_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {}));
  OB_TRY(PyValue s_re, check_finite(s_re_in, "s_re"));
  OB_TRY(PyValue s_im, check_finite(s_im_in, "s_im"));
  OB_TRY(ExactComplex s0, exact_point(s_re.as_float(), s_im.as_float()));
  OB_TRY(const ExactPolynomial N, exact_polynomial(tf.num));
  OB_TRY(const ExactPolynomial D, exact_polynomial(tf.den));
  const ExactComplex n_s = value_at(N, s0);
  const ExactComplex d_s = value_at(D, s0);
  // Both tests are exact, so only a point that hits a root exactly is refused; one merely close to
  // it goes on. They must precede the quotient, since a zero n_s would be the divisor of the gain
  // |d_s / n_s| and a zero value has no angle.
  OB_CHECK(require(!n_s.is_zero(), "the point is a zero of G(s)"));
  OB_CHECK(require(!d_s.is_zero(), "the point is a pole of G(s): the gain there is 0"));
  // The error is measured against a half turn: a point on the locus to the angle's twelve digits
  // has the error 0.0.
  constexpr double kTwelveDigits = 1e-12;
  constexpr double kHalfTurn = 180.0;
  // The results come back in the order requested, which the indices below rely on. For N = 1 and D
  // = s^2 + 2s at s = -1, d_s is -1 and n_s is 1, so K is 1, the angle is a half turn and the
  // error is 0.0.
  OB_TRY(const std::vector<double> G,
         shown_quotient(n_s, d_s,
                        {{{QuotientOutput::InverseModulus}},
                         {{QuotientOutput::AngleDeg}},
                         {{QuotientOutput::AngleErrorDeg}, kTwelveDigits, kHalfTurn}}));
  return refuse_out_of_range(tidy_result(output_dict(
      {{"K", float_value(G[0])}, {"angle_deg", float_value(G[1])}, {"angle_error_deg", float_value(G[2])}})));
}

// ---- Root-locus asymptotes.

PyResult proc_locus_asymptotes(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {}));
  const ValueList& N = tf.num.as_list();
  const ValueList& D = tf.den.as_list();
  const auto n = static_cast<std::int64_t>(D.size()) - 1;
  const auto m = static_cast<std::int64_t>(N.size()) - 1;
  // Guarantees q >= 1, so the centroid's division by q is defined and at least one angle is
  // listed. It also means n >= 1, so the coefficient n - 1 read for the pole sum exists.
  OB_CHECK(require(m < n, "asymptotes need more poles than zeros"));
  const std::int64_t q = n - m;
  // The sums of the poles and of the zeros, -D[1] / D[0] and -N[1] / N[0], taken exactly: the
  // centroid is their difference, which cancels where the two sums nearly agree.
  OB_TRY(const ExactPolynomial exact_num, exact_polynomial(tf.num));
  OB_TRY(const ExactPolynomial exact_den, exact_polynomial(tf.den));
  // ExactPolynomial counts coefficients by power, the lists from the leading term down:
  // coefficient(n) is D[0] and coefficient(n - 1) is D[1].
  const rt::Rational pole_sum = -exact_den.coefficient(n - 1) / exact_den.coefficient(n);
  const rt::Rational zero_sum =
      m >= 1 ? rt::Rational(-exact_num.coefficient(m - 1) / exact_num.coefficient(m)) : 0;
  // A constant numerator has no zeros and contributes the sum 0. For N = [1] and D = [1, 3, 2, 0]
  // the pole sum is -3 and q is 3, so the centroid is -1.
  OB_TRY(PyValue centroid, shown_once(rt::Rational((pole_sum - zero_sum) / q)));
  ValueList angles;
  for (std::int64_t k = 0; k < q; ++k) {
    // The angles rise from 180 / q and stay below 360; they are not wrapped to (-180, 180]. With q
    // = 3 they are 60, 180 and 300.
    OB_TRY(PyValue angle, eval(int_value(2 * k + 1) * 180.0 / q));
    angles.push_back(std::move(angle));
  }
  return refuse_out_of_range(tidy_result(output_dict(
      {{"n_asymptotes", int_value(q)}, {"centroid", centroid}, {"angles_deg", rt::make_list(angles)}})));
}

// ---- Departure and arrival angles at a complex pole or zero.

enum class LocusEnd { Departure, Arrival };

// The angle criterion at the one complex pole (departure) or zero (arrival) of the upper half
// plane: the root as shown, and the angle at the exact root in (-180, 180].
PyResult locus_end_angle(const PyValue& num, const PyValue& den, LocusEnd end) {
  const Properness properness = end == LocusEnd::Departure ? Properness::Proper : Properness::Any;
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = properness}));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  // Decided on the signs themselves: the product of two tiny leading coefficients underflows.
  OB_CHECK(require((N.as_list()[0].as_float() > 0.0) == (D.as_list()[0].as_float() > 0.0),
                   "the leading coefficients must have the same sign (the K > 0 locus)"));
  // Both root lists are computed whichever end is asked for, so a root beyond the float range in
  // the other polynomial refuses the result as well.
  OB_TRY(PyValue poles, refuse_out_of_range(roots(D)));
  OB_TRY(PyValue zeros, refuse_out_of_range(roots(N)));
  const bool departure = end == LocusEnd::Departure;
  OB_TRY(PyValue r,
         require_one_conjugate_pair(departure ? poles : zeros, rt::make_str(departure ? "poles" : "zeros")));
  OB_TRY(const ExactPolynomial exact_num, exact_polynomial(N));
  OB_TRY(const ExactPolynomial exact_den, exact_polynomial(D));
  // The polynomial that has r as a root goes first, hence the swapped arguments for an arrival.
  // The qualified name is needed: unqualified, the call would find only this function, which hides
  // the numeric one of the same name in the enclosing namespace.
  OB_TRY(double angle, departure ? ob::control::locus_end_angle(exact_den, exact_num, r.real(), r.imag())
                                 : ob::control::locus_end_angle(exact_num, exact_den, r.real(), r.imag()));
  const PyValue shown = float_value(angle);
  return refuse_out_of_range(tidy_result(departure ? output_dict({{"pole", r}, {"departure_deg", shown}})
                                                   : output_dict({{"zero", r}, {"arrival_deg", shown}})));
}

PyResult proc_departure_angle(const PyValue& num, const PyValue& den) {
  return locus_end_angle(num, den, LocusEnd::Departure);
}

PyResult proc_arrival_angle(const PyValue& num, const PyValue& den) {
  return locus_end_angle(num, den, LocusEnd::Arrival);
}

}  // namespace

// The bodies of the topic Root locus.
std::span<const BodyEntry> root_locus_bodies() {
  // Static storage is required because the returned span only points at the table and would dangle
  // if the array were local to the call.
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_arrival_angle", with_inputs<proc_arrival_angle>},
      {"ctrl_breakaway_points", with_inputs<proc_breakaway_points>},
      {"ctrl_departure_angle", with_inputs<proc_departure_angle>},
      {"ctrl_locus_asymptotes", with_inputs<proc_locus_asymptotes>},
      {"ctrl_locus_gain_at_point", with_inputs<proc_locus_gain_at_point>},
  };
  return kBodies;
}

}  // namespace ob::control
