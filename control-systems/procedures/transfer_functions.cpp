#include <cmath>
#include <utility>

#include "framework/finite_values.h"
#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/angles.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "numerics/exact_coefficients.h"
#include "numerics/exact_polynomial.h"
#include "numerics/point_value.h"
#include "numerics/root_list.h"
#include "numerics/shown_roots.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/iteration_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Evaluation at a complex point, series connection, and poles, zeros and gain.

// A transfer function whose numerator may exceed the denominator's degree.
rt::Result<TransferFunction> any_transfer_function(const PyValue& num, const PyValue& den) {
  return check_transfer_function(num, den, {});
}

// sum of |a_i| |s|^(m - i): the size of the terms of D(s)'s Horner sum, against which |D(s)| is
// judged to be zero.
PyResult horner_scale(const ValueList& d, const PyValue& s) {
  OB_TRY(PyValue s_magnitude, eval(abs(s)));
  const auto m = static_cast<std::int64_t>(d.size()) - 1;
  ValueList terms;
  terms.reserve(d.size());
  for (std::int64_t i = 0; i <= m; ++i) {
    OB_TRY(PyValue term, eval(abs(d[static_cast<std::size_t>(i)]) * pow(s_magnitude, m - i)));
    terms.push_back(std::move(term));
  }
  return rt::builtin_sum(rt::make_list(std::move(terms)), PyValue::from_int(0));
}

// Whether D(s) is zero beside the terms of its Horner sum: |D| <= 1e-12 max(scale, 1e-300). Where
// the float scale is no normal double, the same test is taken on its exact value, as the quotient
// |D| / scale: two sizes beyond the doubles are not judged by their infinities, and a scale below
// them (subnormal coefficients or powers) not against the floor, which would call every point of
// such a G a pole.
rt::Result<bool> is_pole(const ValueList& d, const PyValue& s, const ExactComplex& D) {
  const PyResult scale = horner_scale(d, s);
  if (!scale.ok() && scale.error().kind != rt::ErrorKind::Overflow) return scale.error();
  if (scale.ok() && std::isnormal(scale.value().as_float())) {
    const double D_magnitude = quotient_parts(D, ExactComplex{1, 0}).modulus;
    OB_TRY(bool within, holds(1e-12 * max(scale.value(), 1e-300) < float_value(D_magnitude)));
    return !within;
  }
  OB_TRY(PyValue s_magnitude, eval(abs(s)));
  OB_TRY(rt::Rational size, rt::float_as_integer_ratio(s_magnitude.as_float()));
  rt::Rational exact_scale = 0;
  for (const PyValue& a : d) {
    OB_TRY(rt::Rational coefficient, rt::float_as_integer_ratio(std::abs(a.as_float())));
    exact_scale = exact_scale * size + coefficient;
  }
  if (exact_scale == 0) return true;  // every term is zero, and so is D
  return !(1e-12 < quotient_parts(D, ExactComplex{exact_scale, 0}).modulus);
}

PyResult tf_evaluate(const PyValue& num, const PyValue& den, const PyValue& s_re_in, const PyValue& s_im_in) {
  OB_TRY(TransferFunction tf, any_transfer_function(num, den));
  OB_TRY(PyValue s_re, check_finite(s_re_in, "s_re"));
  OB_TRY(PyValue s_im, check_finite(s_im_in, "s_im"));
  OB_TRY(PyValue s, eval(complex(s_re, s_im)));
  OB_TRY(ExactComplex point, exact_point(s_re.as_float(), s_im.as_float()));
  OB_TRY(const ExactPolynomial n, exact_polynomial(tf.num));
  OB_TRY(const ExactPolynomial d, exact_polynomial(tf.den));
  const ExactComplex D = value_at(d, point);
  OB_TRY(bool pole, is_pole(tf.den.as_list(), s, D));
  OB_CHECK(require(!pole, "the point is a pole of G(s)"));
  const ExactComplex N = value_at(n, point);
  OB_TRY(const std::vector<double> G, shown_quotient(N, D,
                                                     {{{QuotientOutput::Re}},
                                                      {{QuotientOutput::Im}},
                                                      {{QuotientOutput::Modulus}},
                                                      {{QuotientOutput::AngleDeg}}}));
  // A nonzero G is shown within the normal doubles; a nonzero part below them is refused by the
  // range rule, as the finisher shows it.
  if (!N.is_zero()) OB_CHECK(require_normal(G[2]));
  return tidy_result(output_dict({{"G_re", float_value(G[0])},
                                  {"G_im", float_value(G[1])},
                                  {"magnitude", float_value(G[2])},
                                  {"angle_deg", float_value(G[3])}}));
}

// A point so far out that the powers of |s| leave the float range is refused, not failed.
PyResult proc_tf_evaluate(const PyValue& num, const PyValue& den, const PyValue& s_re, const PyValue& s_im) {
  return refuse_out_of_range(tf_evaluate(num, den, s_re, s_im));
}

PyResult proc_series_connection(const PyValue& num1, const PyValue& den1, const PyValue& num2,
                                const PyValue& den2) {
  OB_TRY(TransferFunction first, any_transfer_function(num1, den1));
  OB_TRY(TransferFunction second, any_transfer_function(num2, den2));
  OB_TRY(PyValue num, exact_product(first.num, second.num));
  OB_TRY(PyValue den, exact_product(first.den, second.den));
  return refuse_out_of_range(output_dict({{"num", num}, {"den", den}}));
}

PyResult poles_zeros(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, any_transfer_function(num, den));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(PyValue zeros, roots(N));
  OB_TRY(PyValue poles, roots(D));
  // The leading coefficients' quotient is shown on its exact value: its nearest double can sit on
  // a 12-digit tie that the quotient lies a hair beside.
  OB_TRY(PyValue lead_num, rt::builtin_fraction({N.as_list()[0]}));
  OB_TRY(PyValue lead_den, rt::builtin_fraction({D.as_list()[0]}));
  OB_TRY(PyValue lead_ratio, eval(lead_num / lead_den));
  OB_TRY(PyValue gain, rounded_once(output_dict({{"gain", lead_ratio}})));
  // The roots are rounded already; nothing else is tidied.
  return output_dict({{"zeros", zeros}, {"poles", poles}, {"gain", gain.as_dict()[0].second}});
}

PyResult proc_poles_zeros(const PyValue& num, const PyValue& den) {
  return refuse_out_of_range(poles_zeros(num, den));
}

// ---- Parallel and feedback connection; DC gain and final value.

PyResult proc_parallel_connection(const PyValue& num1, const PyValue& den1, const PyValue& num2,
                                  const PyValue& den2) {
  OB_TRY(TransferFunction g1, check_transfer_function(num1, den1, {}));
  OB_TRY(TransferFunction g2, check_transfer_function(num2, den2, {}));
  const PyValue& N1 = g1.num;
  const PyValue& D1 = g1.den;
  const PyValue& N2 = g2.num;
  const PyValue& D2 = g2.den;
  OB_TRY(PyValue sum, exact_product_sum(N1, D2, N2, D1, false));
  OB_TRY(PyValue N, coef_trim(sum));
  OB_CHECK(require(coef_has_nonzero(N), "the two blocks cancel: the sum is zero"));
  OB_TRY(PyValue D, exact_product(D1, D2));
  return refuse_out_of_range(output_dict({{"num", N}, {"den", D}}));
}

// H's numerator or denominator: the polynomial 1 when the request leaves it out; H may be a
// constant or improper.
PyResult feedback_polynomial(const PyValue& p_in, std::string_view name) {
  if (p_in.is_none()) return rt::make_list({PyValue::from_float(1.0)});
  OB_TRY(PyValue p, read_number_list(p_in, name, 1, 9));
  return coef_trim(p);
}

PyResult proc_feedback_connection(const PyValue& num_g, const PyValue& den_g, const PyValue& num_h,
                                  const PyValue& den_h, const PyValue& sign) {
  OB_TRY(TransferFunction g, check_transfer_function(num_g, den_g, {}));
  const PyValue& NG = g.num;
  const PyValue& DG = g.den;
  OB_TRY(PyValue NH, feedback_polynomial(num_h, "num_h"));
  OB_TRY(PyValue DH, feedback_polynomial(den_h, "den_h"));
  OB_CHECK(require(coef_has_nonzero(NH) && coef_has_nonzero(DH),
                   "H(s) must have a nonzero numerator and denominator"));
  const PyValue negative = rt::make_str("negative");
  OB_TRY(bool known_sign, rt::value_contains(rt::make_tuple({negative, rt::make_str("positive")}), sign));
  OB_CHECK(require(known_sign, "sign must be negative or positive"));
  OB_TRY(PyValue closed, exact_product_sum(DG, DH, NG, NH, !rt::value_eq(sign, negative)));
  OB_TRY(PyValue D, coef_trim(closed));
  OB_CHECK(require(coef_has_nonzero(D), "the closed loop is singular (1 + G H = 0)"));
  OB_TRY(PyValue N, exact_product(NG, DH));
  return refuse_out_of_range(output_dict({{"num", N}, {"den", D}}));
}

PyResult proc_dc_gain(const PyValue& num, const PyValue& den, const PyValue& A) {
  return dc_gain_and_final_value(num, den, A, DcPoint::Continuous);
}

}  // namespace

// The bodies of the topic Transfer functions.
std::span<const BodyEntry> transfer_functions_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Evaluation at a complex point, series connection, and poles, zeros and gain.
      {"ctrl_tf_evaluate", with_inputs<proc_tf_evaluate>},
      {"ctrl_series_connection", with_inputs<proc_series_connection>},
      {"ctrl_poles_zeros", with_inputs<proc_poles_zeros>},
      // Parallel and feedback connection; DC gain and final value.
      {"ctrl_parallel_connection", with_inputs<proc_parallel_connection>},
      {"ctrl_feedback_connection", with_inputs<proc_feedback_connection>},
      {"ctrl_dc_gain", with_inputs<proc_dc_gain>},
  };
  return kBodies;
}

}  // namespace ob::control
