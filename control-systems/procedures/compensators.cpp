#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Lead compensator: its largest phase lead, and its design for a required lead.

// 10 log10(z / p) in decibels: through log1p once the ratio is near 1, where log10 of the rounded
// ratio would keep few digits of a small result (p - z is exact there).
PyResult lead_ratio_db(const PyValue& z, const PyValue& p, const PyValue& alpha) {
  OB_TRY(bool far_apart, holds(alpha < 0.5));
  if (far_apart) return eval(10 * log10(alpha));
  return eval(10 * log1p((z - p) / p) / log(10));
}

// The largest lead is atan((p - z) / (2 sqrt(z p))), the same angle as asin((p - z)/(p + z)) but
// with no argument near 1, where asin would magnify the rounding of a small z/p. The geometric
// mean is sqrt(z) sqrt(p), so that z p cannot overflow or underflow.
PyResult proc_lead_max_phase(const PyValue& z_in, const PyValue& p_in) {
  OB_TRY(PyValue z, check_positive(z_in, "z"));
  OB_TRY(PyValue p, check_positive(p_in, "p"));
  OB_CHECK(require(z < p, "a lead compensator has its zero below its pole (z < p)"));
  OB_TRY(PyValue w_max, eval(sqrt(z) * sqrt(p)));
  OB_TRY(PyValue phi_max_deg, eval(degrees(atan((p - z) / w_max / 2))));
  OB_TRY(PyValue alpha, eval(z / p));
  OB_CHECK(require_normal(alpha.as_float()));
  OB_TRY(PyValue magnitude_db, lead_ratio_db(z, p, alpha));
  OB_CHECK(require_all_normal({phi_max_deg, w_max, magnitude_db}));
  return refuse_out_of_range(tidy_result(output_dict(
      {{"phi_max_deg", phi_max_deg}, {"w_max", w_max}, {"alpha", alpha}, {"magnitude_db", magnitude_db}})));
}

// tan(phi) for 0 < phi < 90 degrees, from the complement above 45 degrees: the complement 90 - phi
// is exact there, and the tangent of a small angle keeps its precision where that of an angle
// near 90 degrees would not.
PyResult tangent_of_degrees(const PyValue& phi) {
  OB_TRY(bool below_45, holds(phi < 45));
  if (below_45) return eval(tan(radians(phi)));
  return eval(1 / tan(radians(90 - phi)));
}

// With t = tan(phi), (1 - sin phi)/(1 + sin phi) = 1/(t + sqrt(1 + t^2))^2 and -10 log10 of it is
// 20 asinh(t) / ln 10: sums of positive terms, so alpha keeps its digits for a lead near 90
// degrees (where 1 - sin phi cancels) and the gain for a small lead (where alpha is near 1).
PyResult proc_lead_design(const PyValue& phi_in, const PyValue& w_m_in) {
  OB_TRY(PyValue phi, check_finite(phi_in, "phi_max_deg"));
  OB_TRY(PyValue w_m, check_positive(w_m_in, "w_m"));
  OB_CHECK(require(0 < phi && phi < 90, "the phase lead must lie between 0 and 90 degrees"));
  OB_TRY(PyValue t, tangent_of_degrees(phi));
  OB_TRY(PyValue root, eval(t + hypot(1.0, t)));
  OB_TRY(PyValue alpha, eval(1 / (root * root)));
  OB_TRY(PyValue scale, eval(w_m * sqrt(alpha)));
  // A frequency so small that w_m sqrt(alpha) underflows leaves T beyond the float range.
  if (is_zero(scale)) return out_of_range_refusal();
  OB_TRY(PyValue T, eval(1.0 / scale));
  OB_TRY(PyValue zero, eval(1.0 / T));
  OB_TRY(PyValue pole, eval(1.0 / (alpha * T)));
  OB_TRY(PyValue gain_db, eval(20 * asinh(t) / log(10)));
  OB_CHECK(require_all_normal({alpha, T, zero, pole, gain_db}));
  return refuse_out_of_range(tidy_result(
      output_dict({{"alpha", alpha}, {"T", T}, {"zero", zero}, {"pole", pole}, {"gain_db", gain_db}})));
}

// ---- Lag compensator placed below the crossover.

// The network's phase and gain at w_c depend on x = zero / w_c = 1/ratio and y = pole / w_c =
// x / beta only: arg C = -atan((x - y)/(1 + x y)) and |C|^2 = 1 + (x^2 - y^2)/(1 + y^2). Both
// differences are formed from beta - 1, so a far-off zero or a beta near 1 leaves small values
// with all their digits instead of the rounding of a quotient near 1.
PyResult proc_lag_design(const PyValue& beta_in, const PyValue& w_c_in, const PyValue& ratio_in) {
  OB_TRY(PyValue beta, check_finite(beta_in, "beta"));
  OB_TRY(PyValue w_c, check_positive(w_c_in, "w_c"));
  OB_TRY(PyValue ratio, check_finite(ratio_in, "ratio"));
  OB_CHECK(require(1 < beta, "beta must exceed 1 (the factor by which the low-frequency gain is raised)"));
  OB_CHECK(require(2 <= ratio, "the zero should be at least a factor 2 below the crossover (ratio >= 2)"));
  OB_TRY(PyValue zero, eval(w_c / ratio));
  OB_TRY(PyValue pole, eval(zero / beta));
  OB_TRY(PyValue x, eval(1 / ratio));
  OB_TRY(PyValue y, eval(x / beta));
  OB_TRY(PyValue below, eval((beta - 1) / beta));
  OB_TRY(PyValue phase_deg, eval(-degrees(atan(x * below / (1 + x * y)))));
  OB_TRY(PyValue magnitude_db, eval(10 * log1p(x * x * below * ((beta + 1) / beta) / (1 + y * y)) / log(10)));
  OB_CHECK(require_all_normal({zero, pole, phase_deg, magnitude_db}));
  return refuse_out_of_range(tidy_result(output_dict({{"zero", zero},
                                                      {"pole", pole},
                                                      {"dc_gain", beta},
                                                      {"phase_deg", phase_deg},
                                                      {"magnitude_db", magnitude_db}})));
}

}  // namespace

// The bodies of the topic Compensators.
std::span<const BodyEntry> compensators_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_lag_design", with_inputs<proc_lag_design>},
      {"ctrl_lead_design", with_inputs<proc_lead_design>},
      {"ctrl_lead_max_phase", with_inputs<proc_lead_max_phase>},
  };
  return kBodies;
}

}  // namespace ob::control
