#include "procedures/steady_state_gain.h"

#include <string_view>
#include <vector>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/pole_verdicts.h"
#include "numerics/root_list.h"
#include "numerics/shown_roots.h"
#include "numerics/system_classes.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

struct Twin {
  std::string_view pole_refusal;
  std::string_view stability_refusal;
};

constexpr Twin kContinuous{"G(s) has a pole at s = 0: the DC gain is infinite",
                           "the system is not stable, so its step response has no final value"};
constexpr Twin kDiscrete{"G(z) has a pole at z = 1: the DC gain is infinite",
                         "the system is not stable (a pole on or outside the unit circle)"};

const Twin& twin_of(DcPoint point) {
  return point == DcPoint::Continuous ? kContinuous : kDiscrete;
}

// The polynomial's value at the DC point, exactly: its constant term, or the exact sum of its
// coefficients (a float sum rounds).
rt::Result<rt::Rational> exact_value_at_dc(const PyValue& p, DcPoint point) {
  const rt::ValueList& coefficients = p.as_list();
  if (point == DcPoint::Continuous) return rt::float_as_integer_ratio(coefficients.back().as_float());
  rt::Rational sum;
  for (const PyValue& c : coefficients) {
    OB_TRY(const rt::Rational x, rt::float_as_integer_ratio(c.as_float()));
    sum += x;
  }
  return sum;
}

}  // namespace

rt::Status require_stable(const PyValue& den, DcPoint point, std::string_view refusal) {
  // Read from the poles as shown: a pole shown on the axis (real part 0.0) or the circle (modulus
  // 1.0) has no final value, whichever side of it the doubles of the coefficients put it.
  OB_TRY(const ExactPolynomial p, exact_polynomial(den));
  OB_TRY(const std::vector<ShownRoot> poles, reported_roots(p));
  return require(point == DcPoint::Continuous ? left_of_axis(poles) : inside_unit_circle(poles), refusal);
}

rt::Result<rt::Rational> gain_at_dc_point(const PyValue& num, const PyValue& den, DcPoint point) {
  OB_TRY(const rt::Rational n_at_dc, exact_value_at_dc(num, point));
  OB_TRY(const rt::Rational d_at_dc, exact_value_at_dc(den, point));
  return rt::Rational(n_at_dc / d_at_dc);
}

rt::Result<OriginFactors> split_origin_factors(const PyValue& num, const PyValue& den) {
  OB_TRY(OriginRoots n, count_zero_roots(num));
  OB_TRY(OriginRoots d, count_zero_roots(den));
  return OriginFactors{rt::make_list(std::move(n.rest)), n.count, rt::make_list(std::move(d.rest)), d.count};
}

PyResult dc_gain_and_final_value(const PyValue& num, const PyValue& den, const PyValue& A_in, DcPoint point) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_TRY(const rt::Rational d_at_dc, exact_value_at_dc(tf.den, point));
  OB_CHECK(require(d_at_dc != 0, twin_of(point).pole_refusal));
  OB_CHECK(require_stable(tf.den, point, twin_of(point).stability_refusal));
  // The gain and the final value exactly, each rounded once: a float quotient rounds twice and
  // shows 0.0 for a nonzero gain below the doubles, which the range rule refuses.
  OB_TRY(const rt::Rational n_at_dc, exact_value_at_dc(tf.num, point));
  OB_TRY(const rt::Rational step, rt::float_as_integer_ratio(A.as_float()));
  const rt::Rational g = n_at_dc / d_at_dc;
  return rounded_once(
      output_dict({{"dc_gain", rt::fraction_value(g)}, {"final_value", rt::fraction_value(g * step)}}));
}

}  // namespace ob::control
