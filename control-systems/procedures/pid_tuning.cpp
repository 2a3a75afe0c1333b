#include <cmath>
#include <utility>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/tf_input_check.h"
#include "numerics/crossings.h"
#include "numerics/pid_table.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/math_module.h"
#include "runtime/methods.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;

PyValue real(double x) {
  return PyValue::from_float(x);
}

// ---- Tuning rules (Ziegler-Nichols tables, SIMC, standard form to parallel) and
// ---- Ziegler-Nichols tuning from a plant model.

enum class ControllerRow { P, PI, PID };

// The controller text must be exactly one of the three (case counts); the numbers are checked
// before it.
rt::Status check_controller(const PyValue& controller) {
  const PyValue choices = rt::make_tuple({rt::make_str("P"), rt::make_str("PI"), rt::make_str("PID")});
  OB_TRY(bool member, rt::value_contains(choices, controller));
  return require(member, "controller must be P, PI or PID");
}

ControllerRow controller_row(const PyValue& controller) {
  if (rt::value_eq(controller, rt::make_str("P"))) return ControllerRow::P;
  if (rt::value_eq(controller, rt::make_str("PI"))) return ControllerRow::PI;
  return ControllerRow::PID;
}

// A row with integral action whose Ti came out as 0.0 has underflowed: pid_gains_dict would
// report it as a row without integral action (Ki 0.0), so it is refused instead.
PyResult tuned_gains(const PyValue& Kp, const PyValue& Ti, const PyValue& Td, ControllerRow row) {
  if (row != ControllerRow::P && Ti.as_float() == 0.0) return out_of_range_refusal();
  return refuse_out_of_range(pid_gains_dict(Kp, Ti, Td));
}

PyResult proc_zn_ultimate(const PyValue& Ku, const PyValue& Pu, const PyValue& controller) {
  OB_TRY(PyValue ku, check_positive(Ku, "Ku"));
  OB_TRY(PyValue pu, check_positive(Pu, "Pu"));
  OB_CHECK(check_controller(controller));
  const ControllerRow row = controller_row(controller);
  switch (row) {
    case ControllerRow::P: {
      OB_TRY(PyValue Kp, rt::value_mul(real(0.5), ku));
      return tuned_gains(Kp, real(0.0), real(0.0), row);
    }
    case ControllerRow::PI: {
      OB_TRY(PyValue Kp, rt::value_mul(real(0.45), ku));
      OB_TRY(PyValue Ti, rt::value_truediv(pu, real(1.2)));
      return tuned_gains(Kp, Ti, real(0.0), row);
    }
    case ControllerRow::PID: break;
  }
  OB_TRY(PyValue Kp, rt::value_mul(real(0.6), ku));
  OB_TRY(PyValue Ti, rt::value_truediv(pu, real(2.0)));
  OB_TRY(PyValue Td, rt::value_truediv(pu, real(8.0)));
  return tuned_gains(Kp, Ti, Td, row);
}

PyResult proc_zn_reaction(const PyValue& K, const PyValue& L, const PyValue& T, const PyValue& controller) {
  OB_TRY(PyValue k, check_positive(K, "K"));
  OB_TRY(PyValue l, check_positive(L, "L"));
  OB_TRY(PyValue t, check_positive(T, "T"));
  OB_CHECK(check_controller(controller));
  OB_TRY(PyValue KL, rt::value_mul(k, l));
  // K L underflowing to 0.0 means r = T / (K L) beyond every float.
  if (KL.as_float() == 0.0) return out_of_range_refusal();
  OB_TRY(PyValue r, rt::value_truediv(t, KL));
  const ControllerRow row = controller_row(controller);
  switch (row) {
    case ControllerRow::P: return tuned_gains(r, real(0.0), real(0.0), row);
    case ControllerRow::PI: {
      OB_TRY(PyValue Kp, rt::value_mul(real(0.9), r));
      OB_TRY(PyValue Ti, rt::value_truediv(l, real(0.3)));
      return tuned_gains(Kp, Ti, real(0.0), row);
    }
    case ControllerRow::PID: break;
  }
  OB_TRY(PyValue Kp, rt::value_mul(real(1.2), r));
  OB_TRY(PyValue Ti, rt::value_mul(real(2.0), l));
  OB_TRY(PyValue Td, rt::value_mul(real(0.5), l));
  return tuned_gains(Kp, Ti, Td, row);
}

PyResult proc_simc_pi(const PyValue& K, const PyValue& tau, const PyValue& theta, const PyValue& tau_c) {
  OB_TRY(PyValue k, check_positive(K, "K"));
  OB_TRY(PyValue time_constant, check_positive(tau, "tau"));
  OB_TRY(PyValue dead_time, check_positive(theta, "theta"));
  PyValue closed_loop = dead_time;
  if (!rt::value_is(tau_c, PyValue::none())) {
    OB_TRY(closed_loop, check_positive(tau_c, "tau_c"));
  }
  OB_TRY(PyValue sum, rt::value_add(closed_loop, dead_time));
  OB_TRY(PyValue divisor, rt::value_mul(k, sum));
  // K (tau_c + theta) underflowing to 0.0 means a Kp beyond every float.
  if (divisor.as_float() == 0.0) return out_of_range_refusal();
  OB_TRY(PyValue Kp, rt::value_truediv(time_constant, divisor));
  OB_TRY(PyValue sum_again, rt::value_add(closed_loop, dead_time));
  OB_TRY(PyValue four_sums, rt::value_mul(PyValue::from_int(4), sum_again));
  OB_TRY(PyValue Ti, rt::builtin_min_max({time_constant, four_sums}, false));
  OB_TRY(PyValue Ki, rt::value_truediv(Kp, Ti));
  return refuse_out_of_range(tidy_result(output_dict({{"Kp", Kp}, {"Ti", Ti}, {"Ki", Ki}})));
}

PyResult proc_pid_standard_to_parallel(const PyValue& Kp, const PyValue& Ti, const PyValue& Td) {
  OB_TRY(PyValue kp, check_finite(Kp, "Kp"));
  OB_TRY(PyValue ti, check_positive(Ti, "Ti"));
  OB_TRY(PyValue td, check_nonnegative(Td, "Td"));
  OB_TRY(PyValue Ki, rt::value_truediv(kp, ti));
  OB_TRY(PyValue Kd, rt::value_mul(kp, td));
  return refuse_out_of_range(tidy_result(output_dict({{"Ki", Ki}, {"Kd", Kd}})));
}

// The message when the plant's phase crossovers are not exactly one.
const char* crossing_count_message(std::size_t crossings) {
  if (crossings == 0) return "the phase never reaches -180 degrees: there is no ultimate gain";
  return "the plant needs exactly one phase crossover (a -180 degree frequency) for the ultimate-gain test";
}

PyResult proc_zn_from_plant(const PyValue& num, const PyValue& den, const PyValue& controller) {
  OB_TRY(PyValue plant, check_transfer_function(num, den, true, false, 9));
  const PyValue& N = plant.as_tuple()[0];
  const PyValue& D = plant.as_tuple()[1];
  OB_CHECK(check_controller(controller));
  OB_TRY(PyValue crossings, stability_margins_core(N, D));
  const std::size_t count = crossings.as_list().size();
  OB_CHECK(require(count == 1, crossing_count_message(count)));
  const PyValue w180 = crossings.as_list()[0];
  OB_TRY(PyValue s, rt::builtin_complex({real(0.0), w180}));
  OB_TRY(PyValue G, tf_eval(N, D, s));
  OB_TRY(PyValue G_re, rt::value_real(G));
  OB_TRY(PyValue G_im, rt::value_imag(G));
  OB_TRY(PyValue magnitude, rt::math_hypot(G_re, G_im));
  OB_TRY(PyValue Ku, rt::value_truediv(real(1.0), magnitude));
  // A magnitude below the smallest normal float makes Ku infinite; the table would then refuse
  // "Ku", which is no input of this capability.
  if (!std::isfinite(Ku.as_float())) return out_of_range_refusal();
  OB_TRY(PyValue two_pi, rt::value_mul(PyValue::from_int(2), const_pi()));
  OB_TRY(PyValue Pu, rt::value_truediv(two_pi, w180));
  OB_TRY(PyValue gains, proc_zn_ultimate(Ku, Pu, controller));
  OB_TRY(PyValue ku_shown, round12(Ku));
  OB_TRY(PyValue pu_shown, round12(Pu));
  OB_CHECK(rt::call_method(gains, "update", {output_dict({{"Ku", ku_shown}, {"Pu", pu_shown}})}));
  return gains;
}

}  // namespace

// The bodies of the topic PID tuning.
std::span<const BodyEntry> pid_tuning_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Tuning rules and Ziegler-Nichols tuning from a plant model.
      {"ctrl_zn_ultimate", with_inputs<proc_zn_ultimate>},
      {"ctrl_zn_reaction", with_inputs<proc_zn_reaction>},
      {"ctrl_simc_pi", with_inputs<proc_simc_pi>},
      {"ctrl_pid_standard_to_parallel", with_inputs<proc_pid_standard_to_parallel>},
      {"ctrl_zn_from_plant", with_inputs<proc_zn_from_plant>},
  };
  return kBodies;
}

}  // namespace ob::control
