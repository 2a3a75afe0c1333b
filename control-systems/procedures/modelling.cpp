#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/root_list.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Speed transfer function of an armature-controlled DC motor (back-emf constant = Kt):
// Kt / ((J s + b)(L s + R) + Kt^2).

PyResult proc_dc_motor(const PyValue& J_in, const PyValue& b_in, const PyValue& Kt_in, const PyValue& R_in,
                       const PyValue& L_in) {
  OB_TRY(PyValue J, check_positive(J_in, "J"));
  OB_TRY(PyValue b, check_nonnegative(b_in, "b"));
  OB_TRY(PyValue Kt, check_positive(Kt_in, "Kt"));
  OB_TRY(PyValue R, check_positive(R_in, "R"));
  OB_TRY(PyValue L, check_positive(L_in, "L"));
  OB_TRY(PyValue d2, eval(J * L));
  OB_TRY(PyValue d1, eval(b * L + J * R));
  OB_TRY(PyValue d0, eval(b * R + Kt * Kt));
  // Every coefficient is positive for accepted constants; one below the normal doubles or beyond
  // them would drop a pole, blur it or make the gain meaningless.
  if (!all_normal({d2.as_float(), d1.as_float(), d0.as_float()})) return out_of_range_refusal();
  const PyValue den = rt::make_list({d2, d1, d0});
  OB_TRY(PyValue dc_gain, eval(Kt / d0));
  OB_TRY(PyValue poles, refuse_out_of_range(roots(den)));
  // The poles come rounded to 12 digits and the other outputs keep 12 digits too.
  return refuse_out_of_range(tidy_result(
      output_dict({{"num", rt::make_list({Kt})}, {"den", den}, {"dc_gain", dc_gain}, {"poles", poles}})));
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
