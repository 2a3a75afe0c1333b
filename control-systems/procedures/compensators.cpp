#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/angles.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Lead compensator: its largest phase lead, and its design for a required lead.

PyResult proc_lead_max_phase(const PyValue& z_in, const PyValue& p_in) {
  OB_TRY(PyValue z, check_positive(z_in, "z"));
  OB_TRY(PyValue p, check_positive(p_in, "p"));
  OB_CHECK(require(z < p, "a lead compensator has its zero below its pole (z < p)"));
  OB_TRY(PyValue w_max, eval(sqrt(z * p)));
  OB_TRY(PyValue phi_max_deg, eval(degrees(asin((p - z) / (p + z)))));
  OB_TRY(PyValue alpha, eval(z / p));
  OB_TRY(PyValue magnitude_db, eval(10 * log10(z / p)));
  return refuse_out_of_range(tidy_result(output_dict(
      {{"phi_max_deg", phi_max_deg}, {"w_max", w_max}, {"alpha", alpha}, {"magnitude_db", magnitude_db}})));
}

PyResult proc_lead_design(const PyValue& phi_in, const PyValue& w_m_in) {
  OB_TRY(PyValue phi, check_finite(phi_in, "phi_max_deg"));
  OB_TRY(PyValue w_m, check_positive(w_m_in, "w_m"));
  OB_CHECK(require(0 < phi && phi < 90, "the phase lead must lie between 0 and 90 degrees"));
  OB_TRY(PyValue s, eval(sin(radians(phi))));
  OB_TRY(PyValue alpha, eval((1 - s) / (1 + s)));
  // Within about 6e-7 degree of 90 the sine rounds to 1 and alpha to 0: no network has that lead.
  OB_CHECK(require(0 < alpha, "the phase lead is too close to 90 degrees (alpha rounds to 0)"));
  OB_TRY(PyValue scale, eval(w_m * sqrt(alpha)));
  // A frequency so small that w_m sqrt(alpha) underflows leaves T beyond the float range.
  if (is_zero(scale)) return out_of_range_refusal();
  OB_TRY(PyValue T, eval(1.0 / scale));
  OB_TRY(PyValue zero, eval(1.0 / T));
  OB_TRY(PyValue pole, eval(1.0 / (alpha * T)));
  OB_TRY(PyValue gain_db, eval(-10 * log10(alpha)));
  return refuse_out_of_range(tidy_result(
      output_dict({{"alpha", alpha}, {"T", T}, {"zero", zero}, {"pole", pole}, {"gain_db", gain_db}})));
}

// ---- Lag compensator placed below the crossover.

PyResult proc_lag_design(const PyValue& beta_in, const PyValue& w_c_in, const PyValue& ratio_in) {
  OB_TRY(PyValue beta, check_finite(beta_in, "beta"));
  OB_TRY(PyValue w_c, check_positive(w_c_in, "w_c"));
  OB_TRY(PyValue ratio, check_finite(ratio_in, "ratio"));
  OB_CHECK(require(1 < beta, "beta must exceed 1 (the factor by which the low-frequency gain is raised)"));
  OB_CHECK(require(2 <= ratio, "the zero should be at least a factor 2 below the crossover (ratio >= 2)"));
  OB_TRY(PyValue zero, eval(w_c / ratio));
  OB_TRY(PyValue pole, eval(zero / beta));
  OB_TRY(PyValue s, eval(complex(0.0, w_c)));
  OB_TRY(PyValue C, eval((s + zero) / (s + pole)));
  OB_TRY(PyValue phase_deg, phase_degrees(C));
  OB_TRY(PyValue magnitude_db, eval(20 * log10(hypot(real(C), imag(C)))));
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
