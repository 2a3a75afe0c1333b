#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/overshoot_damping.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Desired closed-loop poles from a maximum overshoot and a 2 % settling time.

PyResult specs_to_poles(const PyValue& OS_in, const PyValue& Ts_in) {
  OB_TRY(PyValue OS, check_finite(OS_in, "OS"));
  OB_TRY(PyValue Ts, check_positive(Ts_in, "Ts"));
  // The range is tested on the fraction; the message speaks of percent.
  OB_CHECK(require(0 < OS && OS < 1, "the overshoot must lie strictly between 0 and 100 %"));
  OB_TRY(PyValue zeta, damping_from_overshoot(OS));
  OB_TRY(PyValue sigma, eval(4.0 / Ts));
  OB_TRY(PyValue wn, eval(sigma / zeta));
  OB_TRY(PyValue ratio, damped_frequency_ratio(OS));
  OB_TRY(PyValue wd, eval(wn * ratio));
  // sigma = 4 / Ts and the s coefficient 8 / Ts are quotients of the input, shown on their exact
  // values; the float sigma goes on into the formulas.
  OB_TRY(PyValue exact_sigma, eval(4 / fraction(Ts)));
  OB_TRY(PyValue shown_sigma, shown_once(exact_sigma));
  OB_TRY(PyValue exact_s_coefficient, eval(8 / fraction(Ts)));
  OB_TRY(PyValue s_coefficient, shown_once(exact_s_coefficient));
  OB_TRY(PyValue constant, eval(wn * wn));
  OB_CHECK(require_normal(constant.as_float()));  // wn is positive: its square is no zero
  const PyValue char_poly = rt::make_list({float_value(1.0), s_coefficient, constant});
  return tidy_result(output_dict(
      {{"zeta", zeta}, {"wn", wn}, {"sigma", shown_sigma}, {"wd", wd}, {"char_poly", char_poly}}));
}

PyResult proc_specs_to_poles(const PyValue& OS, const PyValue& Ts) {
  return refuse_out_of_range_or_underflow(specs_to_poles(OS, Ts));
}

}  // namespace

// The bodies of the topic Design.
std::span<const BodyEntry> design_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_specs_to_poles", with_inputs<proc_specs_to_poles>},
  };
  return kBodies;
}

}  // namespace ob::control
