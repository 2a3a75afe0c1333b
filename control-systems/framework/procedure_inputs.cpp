#include "framework/procedure_inputs.h"

#include <string>

#include "runtime/convert.h"

namespace ob::control {
namespace {

constexpr DeclaredInput required(std::string_view name) {
  return {name, WhenAbsent::Required, 0.0, {}};
}
constexpr DeclaredInput or_float(std::string_view name, double value) {
  return {name, WhenAbsent::Float, value, {}};
}
constexpr DeclaredInput or_none(std::string_view name) {
  return {name, WhenAbsent::None, 0.0, {}};
}
constexpr DeclaredInput or_str(std::string_view name, std::string_view text) {
  return {name, WhenAbsent::Str, 0.0, text};
}

// Each capability's inputs in the order of its pack record.

constexpr DeclaredInput kAckermann[] = {required("A"), required("B"), required("alpha")};
constexpr DeclaredInput kArrivalAngle[] = {required("num"), required("den")};
constexpr DeclaredInput kBackwardEuler[] = {required("num"), required("den"), required("T")};
constexpr DeclaredInput kBandwidth[] = {required("num"), required("den")};
constexpr DeclaredInput kBandwidthSecond[] = {required("zeta"), required("wn")};
constexpr DeclaredInput kBodePoint[] = {required("num"), required("den"), required("w")};
constexpr DeclaredInput kBreakawayPoints[] = {required("num"), required("den")};
constexpr DeclaredInput kC2dFoh[] = {required("num"), required("den"), required("T")};
constexpr DeclaredInput kC2dZoh[] = {required("num"), required("den"), required("T")};
constexpr DeclaredInput kClosedLoopFirstOrderP[] = {required("K"), required("tau"), required("Kp")};
constexpr DeclaredInput kCohenCoon[] = {required("K"), required("tau"), required("theta"),
                                        required("controller")};
constexpr DeclaredInput kControllability[] = {required("A"), required("B")};
constexpr DeclaredInput kCtrbGramian[] = {required("A"), required("B")};
constexpr DeclaredInput kDampingFromOvershoot[] = {required("OS")};
constexpr DeclaredInput kDcGain[] = {required("num"), required("den"), or_float("A", 1.0)};
constexpr DeclaredInput kDcMotor[] = {required("J"), required("b"), required("Kt"), required("R"),
                                      required("L")};
constexpr DeclaredInput kDeadbeatGain[] = {required("A"), required("B")};
constexpr DeclaredInput kDepartureAngle[] = {required("num"), required("den")};
constexpr DeclaredInput kDiscreteDcGain[] = {required("num"), required("den"), or_float("A", 1.0)};
constexpr DeclaredInput kDiscreteKalmanGain[] = {required("A"), required("C"), required("Q"), required("R")};
constexpr DeclaredInput kDiscreteLyapunov[] = {required("A"), required("Q")};
constexpr DeclaredInput kDiscretePid[] = {required("Kp"), required("Ki"), required("Kd"), required("T")};
constexpr DeclaredInput kDiscreteStep[] = {required("numz"), required("denz"), required("k"),
                                           or_float("A", 1.0)};
constexpr DeclaredInput kDlqr[] = {required("A"), required("B"), required("Q"), required("R")};
constexpr DeclaredInput kErrorConstants[] = {required("num"), required("den"), required("input"),
                                             or_float("A", 1.0)};
constexpr DeclaredInput kFeedbackConnection[] = {required("num_g"), required("den_g"), or_none("num_h"),
                                                 or_none("den_h"), or_str("sign", "negative")};
constexpr DeclaredInput kFinalValueTheorem[] = {required("num"), required("den")};
constexpr DeclaredInput kFirstOrderFreq[] = {required("K"), required("tau"), required("w")};
constexpr DeclaredInput kFirstOrderSpecs[] = {required("K"), required("tau")};
constexpr DeclaredInput kFirstOrderStep[] = {required("K"), required("tau"), required("t"),
                                             or_float("A", 1.0)};
constexpr DeclaredInput kFopdtSmith[] = {required("t28"), required("t63"), required("dy"), required("du")};
constexpr DeclaredInput kFopdtStep[] = {required("K"), required("tau"), required("theta"), required("t"),
                                        or_float("A", 1.0)};
constexpr DeclaredInput kForwardEuler[] = {required("num"), required("den"), required("T")};
constexpr DeclaredInput kH2Norm[] = {required("num"), required("den")};
constexpr DeclaredInput kHinfNorm[] = {required("num"), required("den")};
constexpr DeclaredInput kIdentifySecondOrder[] = {required("y_peak"), required("y_final"), required("t_peak"),
                                                  or_float("A", 1.0)};
constexpr DeclaredInput kInitialValueTheorem[] = {required("num"), required("den")};
constexpr DeclaredInput kJuryTest[] = {required("coefficients")};
constexpr DeclaredInput kKalmanBucy[] = {required("A"), required("C"), required("W"), required("V")};
constexpr DeclaredInput kKalmanScalarSteady[] = {required("a"), required("c"), required("q"), required("r")};
constexpr DeclaredInput kKalmanScalarStep[] = {required("x"), required("P"), required("a"),
                                               required("q"), required("r"), required("z")};
constexpr DeclaredInput kLagDesign[] = {required("beta"), required("w_c"), or_float("ratio", 10.0)};
constexpr DeclaredInput kLeadDesign[] = {required("phi_max_deg"), required("w_m")};
constexpr DeclaredInput kLeadMaxPhase[] = {required("z"), required("p")};
constexpr DeclaredInput kLocusAsymptotes[] = {required("num"), required("den")};
constexpr DeclaredInput kLocusGainAtPoint[] = {required("num"), required("den"), required("s_re"),
                                               required("s_im")};
constexpr DeclaredInput kLogDecrement[] = {required("x1"), required("xn"), required("n")};
constexpr DeclaredInput kLqr[] = {required("A"), required("B"), required("Q"), required("R")};
constexpr DeclaredInput kLyapunov[] = {required("A"), required("Q")};
constexpr DeclaredInput kMassSpringDamper[] = {required("m"), required("c"), required("k")};
constexpr DeclaredInput kNyquist[] = {required("num"), required("den"), or_float("K", 1.0)};
constexpr DeclaredInput kObservability[] = {required("A"), required("C")};
constexpr DeclaredInput kObserverGain[] = {required("A"), required("C"), required("alpha")};
constexpr DeclaredInput kObsvGramian[] = {required("A"), required("C")};
constexpr DeclaredInput kPade[] = {required("theta"), required("n")};
constexpr DeclaredInput kParallelConnection[] = {required("num1"), required("den1"), required("num2"),
                                                 required("den2")};
constexpr DeclaredInput kPeakTime[] = {required("zeta"), required("wn")};
constexpr DeclaredInput kPercentOvershoot[] = {required("zeta")};
constexpr DeclaredInput kPiPolePlacement[] = {required("K"), required("tau"), required("zeta"),
                                              required("wn")};
constexpr DeclaredInput kPidClosedLoop[] = {required("num"), required("den"), required("Kp"),
                                            or_float("Ki", 0.0), or_float("Kd", 0.0)};
constexpr DeclaredInput kPidParallelToStandard[] = {required("Kp"), required("Ki"), required("Kd")};
constexpr DeclaredInput kPidStandardToParallel[] = {required("Kp"), required("Ti"), required("Td")};
constexpr DeclaredInput kPoleStability[] = {required("den")};
constexpr DeclaredInput kPolesZeros[] = {required("num"), required("den")};
constexpr DeclaredInput kResonantPeak[] = {required("zeta"), required("wn")};
constexpr DeclaredInput kRiseTimeSecond[] = {required("zeta"), required("wn")};
constexpr DeclaredInput kRouthHurwitz[] = {required("coefficients")};
constexpr DeclaredInput kSToZPole[] = {required("s_re"), required("s_im"), required("T")};
constexpr DeclaredInput kScalarLqr[] = {required("a"), required("b"), required("q"), required("r")};
constexpr DeclaredInput kSecondOrderFreq[] = {required("zeta"), required("wn"), required("w")};
constexpr DeclaredInput kSecondOrderFromPoles[] = {required("sigma"), required("wd")};
constexpr DeclaredInput kSecondOrderParams[] = {required("den"), or_none("K")};
constexpr DeclaredInput kSecondOrderStep[] = {required("zeta"), required("wn"), required("t"),
                                              or_float("K", 1.0)};
constexpr DeclaredInput kSensitivityPeak[] = {required("num"), required("den")};
constexpr DeclaredInput kSeriesConnection[] = {required("num1"), required("den1"), required("num2"),
                                               required("den2")};
constexpr DeclaredInput kSettlingTime[] = {required("zeta"), required("wn"), or_float("band", 0.02)};
constexpr DeclaredInput kSimcPi[] = {required("K"), required("tau"), required("theta"), or_none("tau_c")};
constexpr DeclaredInput kSpecsToPoles[] = {required("OS"), required("Ts")};
constexpr DeclaredInput kSsDcGain[] = {required("A"), required("B"), required("C"), or_float("D", 0.0)};
constexpr DeclaredInput kSsEigenvalues[] = {required("A")};
constexpr DeclaredInput kSsResponse[] = {required("A"), required("B"), required("x0"), required("u"),
                                         required("t")};
constexpr DeclaredInput kSsToTf[] = {required("A"), required("B"), required("C"), or_float("D", 0.0)};
constexpr DeclaredInput kStabilityMargins[] = {required("num"), required("den")};
constexpr DeclaredInput kStableGainRange[] = {required("num"), required("den")};
constexpr DeclaredInput kStateFeedbackPoles[] = {required("A"), required("B"), required("K")};
constexpr DeclaredInput kStateTransition[] = {required("A"), required("t")};
constexpr DeclaredInput kStepResponse[] = {required("num"), required("den"), required("t"),
                                           or_float("A", 1.0)};
constexpr DeclaredInput kTfEvaluate[] = {required("num"), required("den"), required("s_re"),
                                         required("s_im")};
constexpr DeclaredInput kTfToSs[] = {required("num"), required("den")};
constexpr DeclaredInput kTrueSettlingTime[] = {required("zeta"), required("wn"), or_float("band", 0.02)};
constexpr DeclaredInput kTustin[] = {required("num"), required("den"), required("T")};
constexpr DeclaredInput kTustinPrewarp[] = {required("num"), required("den"), required("T"), required("w")};
constexpr DeclaredInput kZToSPole[] = {required("z_re"), required("z_im"), required("T")};
constexpr DeclaredInput kZnFromPlant[] = {required("num"), required("den"), required("controller")};
constexpr DeclaredInput kZnReaction[] = {required("K"), required("L"), required("T"), required("controller")};
constexpr DeclaredInput kZnUltimate[] = {required("Ku"), required("Pu"), required("controller")};
constexpr DeclaredInput kZohFirstOrder[] = {required("K"), required("tau"), required("T")};

constexpr DeclaredProcedure kDeclaredProcedures[] = {
    {"ctrl_ackermann", kAckermann},
    {"ctrl_arrival_angle", kArrivalAngle},
    {"ctrl_backward_euler", kBackwardEuler},
    {"ctrl_bandwidth", kBandwidth},
    {"ctrl_bandwidth_second", kBandwidthSecond},
    {"ctrl_bode_point", kBodePoint},
    {"ctrl_breakaway_points", kBreakawayPoints},
    {"ctrl_c2d_foh", kC2dFoh},
    {"ctrl_c2d_zoh", kC2dZoh},
    {"ctrl_closed_loop_first_order_p", kClosedLoopFirstOrderP},
    {"ctrl_cohen_coon", kCohenCoon},
    {"ctrl_controllability", kControllability},
    {"ctrl_ctrb_gramian", kCtrbGramian},
    {"ctrl_damping_from_overshoot", kDampingFromOvershoot},
    {"ctrl_dc_gain", kDcGain},
    {"ctrl_dc_motor", kDcMotor},
    {"ctrl_deadbeat_gain", kDeadbeatGain},
    {"ctrl_departure_angle", kDepartureAngle},
    {"ctrl_discrete_dc_gain", kDiscreteDcGain},
    {"ctrl_discrete_kalman_gain", kDiscreteKalmanGain},
    {"ctrl_discrete_lyapunov", kDiscreteLyapunov},
    {"ctrl_discrete_pid", kDiscretePid},
    {"ctrl_discrete_step", kDiscreteStep},
    {"ctrl_dlqr", kDlqr},
    {"ctrl_error_constants", kErrorConstants},
    {"ctrl_feedback_connection", kFeedbackConnection},
    {"ctrl_final_value_theorem", kFinalValueTheorem},
    {"ctrl_first_order_freq", kFirstOrderFreq},
    {"ctrl_first_order_specs", kFirstOrderSpecs},
    {"ctrl_first_order_step", kFirstOrderStep},
    {"ctrl_fopdt_smith", kFopdtSmith},
    {"ctrl_fopdt_step", kFopdtStep},
    {"ctrl_forward_euler", kForwardEuler},
    {"ctrl_h2_norm", kH2Norm},
    {"ctrl_hinf_norm", kHinfNorm},
    {"ctrl_identify_second_order", kIdentifySecondOrder},
    {"ctrl_initial_value_theorem", kInitialValueTheorem},
    {"ctrl_jury_test", kJuryTest},
    {"ctrl_kalman_bucy", kKalmanBucy},
    {"ctrl_kalman_scalar_steady", kKalmanScalarSteady},
    {"ctrl_kalman_scalar_step", kKalmanScalarStep},
    {"ctrl_lag_design", kLagDesign},
    {"ctrl_lead_design", kLeadDesign},
    {"ctrl_lead_max_phase", kLeadMaxPhase},
    {"ctrl_locus_asymptotes", kLocusAsymptotes},
    {"ctrl_locus_gain_at_point", kLocusGainAtPoint},
    {"ctrl_log_decrement", kLogDecrement},
    {"ctrl_lqr", kLqr},
    {"ctrl_lyapunov", kLyapunov},
    {"ctrl_mass_spring_damper", kMassSpringDamper},
    {"ctrl_nyquist", kNyquist},
    {"ctrl_observability", kObservability},
    {"ctrl_observer_gain", kObserverGain},
    {"ctrl_obsv_gramian", kObsvGramian},
    {"ctrl_pade", kPade},
    {"ctrl_parallel_connection", kParallelConnection},
    {"ctrl_peak_time", kPeakTime},
    {"ctrl_percent_overshoot", kPercentOvershoot},
    {"ctrl_pi_pole_placement", kPiPolePlacement},
    {"ctrl_pid_closed_loop", kPidClosedLoop},
    {"ctrl_pid_parallel_to_standard", kPidParallelToStandard},
    {"ctrl_pid_standard_to_parallel", kPidStandardToParallel},
    {"ctrl_pole_stability", kPoleStability},
    {"ctrl_poles_zeros", kPolesZeros},
    {"ctrl_resonant_peak", kResonantPeak},
    {"ctrl_rise_time_second", kRiseTimeSecond},
    {"ctrl_routh_hurwitz", kRouthHurwitz},
    {"ctrl_s_to_z_pole", kSToZPole},
    {"ctrl_scalar_lqr", kScalarLqr},
    {"ctrl_second_order_freq", kSecondOrderFreq},
    {"ctrl_second_order_from_poles", kSecondOrderFromPoles},
    {"ctrl_second_order_params", kSecondOrderParams},
    {"ctrl_second_order_step", kSecondOrderStep},
    {"ctrl_sensitivity_peak", kSensitivityPeak},
    {"ctrl_series_connection", kSeriesConnection},
    {"ctrl_settling_time", kSettlingTime},
    {"ctrl_simc_pi", kSimcPi},
    {"ctrl_specs_to_poles", kSpecsToPoles},
    {"ctrl_ss_dc_gain", kSsDcGain},
    {"ctrl_ss_eigenvalues", kSsEigenvalues},
    {"ctrl_ss_response", kSsResponse},
    {"ctrl_ss_to_tf", kSsToTf},
    {"ctrl_stability_margins", kStabilityMargins},
    {"ctrl_stable_gain_range", kStableGainRange},
    {"ctrl_state_feedback_poles", kStateFeedbackPoles},
    {"ctrl_state_transition", kStateTransition},
    {"ctrl_step_response", kStepResponse},
    {"ctrl_tf_evaluate", kTfEvaluate},
    {"ctrl_tf_to_ss", kTfToSs},
    {"ctrl_true_settling_time", kTrueSettlingTime},
    {"ctrl_tustin", kTustin},
    {"ctrl_tustin_prewarp", kTustinPrewarp},
    {"ctrl_z_to_s_pole", kZToSPole},
    {"ctrl_zn_from_plant", kZnFromPlant},
    {"ctrl_zn_reaction", kZnReaction},
    {"ctrl_zn_ultimate", kZnUltimate},
    {"ctrl_zoh_first_order", kZohFirstOrder},
};

}  // namespace

std::span<const DeclaredProcedure> declared_procedures() {
  return kDeclaredProcedures;
}

}  // namespace ob::control

namespace ob::control {

rt::PyValue default_value(const DeclaredInput& input) {
  switch (input.when_absent) {
    case WhenAbsent::Float: return rt::PyValue::from_float(input.number);
    case WhenAbsent::Str: return rt::make_str(input.text);
    case WhenAbsent::Required:
    case WhenAbsent::None: break;
  }
  return rt::PyValue::none();
}

std::optional<rt::ValueList> input_values(std::span<const DeclaredInput> inputs,
                                          const core::ProcedureArgs& args) {
  rt::ValueList values;
  values.reserve(inputs.size());
  for (const DeclaredInput& input : inputs) {
    const auto found = args.find(std::string(input.name));
    if (found != args.end()) {
      values.push_back(rt::value_from_input(found->second));
    } else if (input.when_absent == WhenAbsent::Required) {
      return std::nullopt;
    } else {
      values.push_back(default_value(input));
    }
  }
  return values;
}

}  // namespace ob::control
