#include <vector>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/root_list.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/convert.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

// ---- Speed transfer function of an armature-controlled DC motor (back-emf constant = Kt):
// Kt / ((J s + b)(L s + R) + Kt^2).

PyResult proc_dc_motor(const PyValue& J_in, const PyValue& b_in, const PyValue& Kt_in, const PyValue& R_in,
                       const PyValue& L_in) {
  OB_TRY(PyValue J, check_positive(J_in, "J"));
  OB_TRY(PyValue b, check_nonnegative(b_in, "b"));
  OB_TRY(PyValue Kt, check_positive(Kt_in, "Kt"));
  OB_TRY(PyValue R, check_positive(R_in, "R"));
  OB_TRY(PyValue L, check_positive(L_in, "L"));
  // The coefficients on the exact fractions of the constants, each shown once, and the gain and
  // the poles of that exact polynomial: near a double pole (b L = J R, a small Kt) the pair's
  // imaginary parts rest on the last digits of b R + Kt^2, which rounding it would move.
  OB_TRY(const rt::Rational j, rt::float_as_integer_ratio(J.as_float()));
  OB_TRY(const rt::Rational f, rt::float_as_integer_ratio(b.as_float()));
  OB_TRY(const rt::Rational k, rt::float_as_integer_ratio(Kt.as_float()));
  OB_TRY(const rt::Rational r, rt::float_as_integer_ratio(R.as_float()));
  OB_TRY(const rt::Rational l, rt::float_as_integer_ratio(L.as_float()));
  const std::vector<rt::Rational> den = {j * l, f * l + j * r, f * r + k * k};
  ValueList exact_den;
  ValueList shown_den;
  // Every coefficient is positive for accepted constants; one below the normal doubles or beyond
  // them would drop a pole, blur it or make the gain meaningless, and is refused.
  for (const rt::Rational& d : den) {
    exact_den.push_back(rt::fraction_value(d));
    OB_TRY(PyValue shown, shown_once(d));
    shown_den.push_back(std::move(shown));
  }
  OB_TRY(PyValue shown_num, shown_once(k));
  OB_TRY(PyValue dc_gain, shown_once(rt::Rational(k / den[2])));
  OB_TRY(PyValue poles, refuse_out_of_range(roots(rt::make_list(std::move(exact_den)))));
  return refuse_out_of_range(output_dict({{"num", rt::make_list({shown_num})},
                                          {"den", rt::make_list(std::move(shown_den))},
                                          {"dc_gain", dc_gain},
                                          {"poles", poles}}));
}

}  // namespace

// The bodies of the topic Modelling.
std::span<const BodyEntry> modelling_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_dc_motor", with_inputs<proc_dc_motor>},
  };
  return kBodies;
}

}  // namespace ob::control
