#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/crossings.h"
#include "numerics/exact_polynomial.h"
#include "numerics/pid_table.h"
#include "numerics/pole_verdicts.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_rationals.h"
#include "numerics/shown_roots.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Tuning rules (Ziegler-Nichols tables, SIMC, standard form to parallel) and
// ---- Ziegler-Nichols tuning from a plant model.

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

// The row completed by pid_gains_dict on exact values (Ki = Kp/Ti and Kd = Kp Td exact too),
// each value rounded once.
PyResult tuned_gains(const PyValue& Kp, const PyValue& Ti, const PyValue& Td) {
  OB_TRY(PyValue gains, pid_gains_dict(Kp, Ti, Td));
  return rounded_once(gains);
}

// The exact zero of a row without integral or derivative action.
PyResult no_action() {
  return eval(fraction(0, 1));
}

// The names of the gains of ultimate_cycle_products, in its order.
constexpr const char* kGainNames[] = {"Kp", "Ti", "Td", "Ki", "Kd"};
constexpr std::size_t kGainCount = std::size(kGainNames);

PyResult proc_zn_ultimate(const PyValue& Ku_in, const PyValue& Pu_in, const PyValue& controller) {
  OB_TRY(PyValue Ku, check_positive(Ku_in, "Ku"));
  OB_TRY(PyValue Pu, check_positive(Pu_in, "Pu"));
  OB_CHECK(check_controller(controller));
  OB_TRY(const rt::Rational exact_Ku, rt::float_as_integer_ratio(Ku.as_float()));
  OB_TRY(const rt::Rational exact_Pu, rt::float_as_integer_ratio(Pu.as_float()));
  std::vector<rt::ValuePair> gains;
  const auto products = ultimate_cycle_products(controller_row(controller));
  for (std::size_t k = 0; k < kGainCount; ++k) {
    gains.emplace_back(rt::make_str(kGainNames[k]),
                       PyValue::from_rational(product_value(products[k], exact_Ku, exact_Pu)));
  }
  return rounded_once(rt::make_dict(std::move(gains)));
}

PyResult proc_zn_reaction(const PyValue& K_in, const PyValue& L_in, const PyValue& T_in,
                          const PyValue& controller) {
  OB_TRY(PyValue K, check_positive(K_in, "K"));
  OB_TRY(PyValue L, check_positive(L_in, "L"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_CHECK(check_controller(controller));
  OB_TRY(K, eval(fraction(K)));
  OB_TRY(L, eval(fraction(L)));
  OB_TRY(T, eval(fraction(T)));
  OB_TRY(PyValue r, eval(T / (K * L)));
  OB_TRY(PyValue none, no_action());
  switch (controller_row(controller)) {
    case ControllerRow::P: return tuned_gains(r, none, none);
    case ControllerRow::PI: {
      OB_TRY(PyValue Kp, eval(fraction(9, 10) * r));
      OB_TRY(PyValue Ti, eval(L / fraction(3, 10)));
      return tuned_gains(Kp, Ti, none);
    }
    case ControllerRow::PID: break;
  }
  OB_TRY(PyValue Kp, eval(fraction(6, 5) * r));
  OB_TRY(PyValue Ti, eval(2 * L));
  OB_TRY(PyValue Td, eval(L / 2));
  return tuned_gains(Kp, Ti, Td);
}

PyResult proc_simc_pi(const PyValue& K_in, const PyValue& tau_in, const PyValue& theta_in,
                      const PyValue& tau_c) {
  OB_TRY(PyValue K, check_positive(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue theta, check_positive(theta_in, "theta"));
  PyValue closed_loop = theta;
  if (!rt::value_is(tau_c, PyValue::none())) {
    OB_TRY(closed_loop, check_positive(tau_c, "tau_c"));
  }
  OB_TRY(K, eval(fraction(K)));
  OB_TRY(tau, eval(fraction(tau)));
  OB_TRY(theta, eval(fraction(theta)));
  OB_TRY(closed_loop, eval(fraction(closed_loop)));
  OB_TRY(PyValue Kp, eval(tau / (K * (closed_loop + theta))));
  OB_TRY(PyValue Ti, eval(min(tau, 4 * (closed_loop + theta))));
  OB_TRY(PyValue Ki, eval(Kp / Ti));
  return rounded_once(output_dict({{"Kp", Kp}, {"Ti", Ti}, {"Ki", Ki}}));
}

PyResult proc_pid_standard_to_parallel(const PyValue& Kp_in, const PyValue& Ti_in, const PyValue& Td_in) {
  OB_TRY(PyValue Kp, check_finite(Kp_in, "Kp"));
  OB_TRY(PyValue Ti, check_positive(Ti_in, "Ti"));
  OB_TRY(PyValue Td, check_nonnegative(Td_in, "Td"));
  OB_TRY(Kp, eval(fraction(Kp)));
  OB_TRY(Ti, eval(fraction(Ti)));
  OB_TRY(Td, eval(fraction(Td)));
  OB_TRY(PyValue Ki, eval(Kp / Ti));
  OB_TRY(PyValue Kd, eval(Kp * Td));
  return rounded_once(output_dict({{"Ki", Ki}, {"Kd", Kd}}));
}

// The message when the plant's phase crossovers are not exactly one.
const char* crossing_count_message(std::size_t crossings) {
  if (crossings == 0) return "the phase never reaches -180 degrees: there is no ultimate gain";
  return "the plant needs exactly one phase crossover (a -180 degree frequency) for the ultimate-gain test";
}

PyResult proc_zn_from_plant(const PyValue& num, const PyValue& den, const PyValue& controller) {
  OB_TRY(TransferFunction plant, check_transfer_function(num, den, {.properness = Properness::Proper}));
  const PyValue& N = plant.num;
  const PyValue& D = plant.den;
  OB_CHECK(check_controller(controller));
  // A crossing search that breaks down is the out-of-range refusal, as in the margins capability.
  OB_TRY(PyValue crossings, refuse_out_of_range(stability_margins_core(N, D)));
  const std::size_t count = crossings.as_list().size();
  OB_CHECK(require(count == 1, crossing_count_message(count)));
  // The table's gains, Ku and Pu, each decided on the exact crossing as a product of Ku = 1 / |G|
  // and Pu = 2 pi / w: gains formed from the doubles of Ku and Pu could round to the other side
  // of a 12-digit tie.
  const auto table = ultimate_cycle_products(controller_row(controller));
  std::vector<UltimateProduct> products(table.begin(), table.end());
  products.push_back({1, 1, 0});  // Ku
  products.push_back({1, 0, 1});  // Pu
  OB_TRY(const std::vector<ShownCrossing> shown, shown_phase_crossovers(N, D, {}, products));
  OB_CHECK(require(shown.size() == 1, crossing_count_message(shown.size())));
  const std::vector<double>& values = shown.front().products;
  // Ku beyond the doubles either way is the out-of-range refusal, whatever the gains show.
  OB_CHECK(require_normal(values[kGainCount]));
  std::vector<rt::ValuePair> gains;
  for (std::size_t k = 0; k < kGainCount; ++k)
    gains.emplace_back(rt::make_str(kGainNames[k]), float_value(values[k]));
  gains.emplace_back(rt::make_str("Ku"), float_value(values[kGainCount]));
  gains.emplace_back(rt::make_str("Pu"), float_value(values[kGainCount + 1]));
  return refuse_out_of_range(rt::make_dict(std::move(gains)));
}

// ---- PID closed loop, PID form conversion, PI pole placement, Cohen-Coon tuning.

// s D(s) + (Kd s^2 + Kp s + Ki) N(s) on the exact numbers given, whose poles the loop has; without
// integral action (Ki exactly 0) the controller's pole at the origin drops out: D(s) + (Kd s + Kp) N(s).
rt::Result<ExactPolynomial> pid_characteristic_polynomial(const TransferFunction& G, const PyValue& Kp,
                                                          const PyValue& Ki, const PyValue& Kd) {
  OB_TRY(const ExactPolynomial N, exact_polynomial(G.num));
  OB_TRY(const ExactPolynomial D, exact_polynomial(G.den));
  OB_TRY(const rt::Rational kp, rt::float_as_integer_ratio(Kp.as_float()));
  OB_TRY(const rt::Rational ki, rt::float_as_integer_ratio(Ki.as_float()));
  OB_TRY(const rt::Rational kd, rt::float_as_integer_ratio(Kd.as_float()));
  if (ki == 0) return D + ExactPolynomial{kp, kd} * N;
  return ExactPolynomial{0, 1} * D + ExactPolynomial{ki, kp, kd} * N;
}

// The coefficients highest power first, each as its exact value shows.
rt::Result<PyValue> shown_coefficients(const ExactPolynomial& P) {
  std::vector<RationalGroup> each;
  for (long k = P.degree(); k >= 0; --k) each.push_back(RationalGroup{{P.coefficient(k)}, 0.0});
  OB_TRY(const std::vector<std::vector<double>> shown, shown_rationals(each));
  return float_list(single_values(shown));
}

PyResult proc_pid_closed_loop(const PyValue& num, const PyValue& den, const PyValue& Kp_in,
                              const PyValue& Ki_in, const PyValue& Kd_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::StrictlyProper}));
  OB_TRY(PyValue Kp, check_finite(Kp_in, "Kp"));
  OB_TRY(PyValue Ki, check_finite(Ki_in, "Ki"));
  OB_TRY(PyValue Kd, check_finite(Kd_in, "Kd"));
  OB_TRY(const ExactPolynomial P, pid_characteristic_polynomial(tf, Kp, Ki, Kd));
  OB_CHECK(require(P.degree() >= 1, "the closed loop has no poles"));
  OB_TRY(const PyValue char_poly, shown_coefficients(P));
  // A coefficient beyond the doubles shows infinite: its roots are not computed for an answer
  // that is refused.
  if (holds_non_finite(char_poly)) return out_of_range_refusal();
  // The largest real part and the verdict are read from the poles as shown.
  OB_TRY(const std::vector<ShownRoot> poles, reported_poles(P));
  return output_dict({{"char_poly", char_poly},
                      {"poles", shown_root_values(poles)},
                      {"max_real_part", float_value(largest_real_part(poles))},
                      {"stable", PyValue::from_bool(left_of_axis(poles))}});
}

PyResult proc_pid_parallel_to_standard(const PyValue& Kp_in, const PyValue& Ki_in, const PyValue& Kd_in) {
  OB_TRY(PyValue Kp, check_positive(Kp_in, "Kp"));
  OB_TRY(PyValue Ki, check_positive(Ki_in, "Ki"));
  OB_TRY(PyValue Kd, check_nonnegative(Kd_in, "Kd"));
  OB_TRY(Kp, eval(fraction(Kp)));
  OB_TRY(Ki, eval(fraction(Ki)));
  OB_TRY(Kd, eval(fraction(Kd)));
  OB_TRY(PyValue Ti, eval(Kp / Ki));
  OB_TRY(PyValue Td, eval(Kd / Kp));
  return rounded_once(output_dict({{"Ti", Ti}, {"Td", Td}}));
}

PyResult proc_pi_pole_placement(const PyValue& K_in, const PyValue& tau_in, const PyValue& zeta_in,
                                const PyValue& wn_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue zeta, check_positive(zeta_in, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_in, "wn"));
  OB_CHECK(require(!is_zero(K), "K must not be zero"));
  OB_TRY(K, eval(fraction(K)));
  OB_TRY(tau, eval(fraction(tau)));
  OB_TRY(zeta, eval(fraction(zeta)));
  OB_TRY(wn, eval(fraction(wn)));
  // Exact, so 2 zeta wn tau - 1 keeps its digits however near 1 the product is.
  OB_TRY(PyValue Kp, eval((2 * zeta * wn * tau - 1) / K));
  OB_TRY(PyValue Ki, eval(wn * wn * tau / K));
  return rounded_once(output_dict({{"Kp", Kp}, {"Ki", Ki}}));
}

PyResult proc_cohen_coon(const PyValue& K_in, const PyValue& tau_in, const PyValue& theta_in,
                         const PyValue& controller) {
  OB_TRY(PyValue K, check_positive(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue theta, check_positive(theta_in, "theta"));
  OB_CHECK(check_controller(controller));
  OB_TRY(K, eval(fraction(K)));
  OB_TRY(tau, eval(fraction(tau)));
  OB_TRY(theta, eval(fraction(theta)));
  OB_TRY(PyValue r, eval(theta / tau));
  OB_TRY(PyValue c, eval((1 / K) * (1 / r)));
  OB_TRY(PyValue none, no_action());
  switch (controller_row(controller)) {
    case ControllerRow::P: {
      OB_TRY(PyValue Kp, eval(c * (1 + r / 3)));
      return tuned_gains(Kp, none, none);
    }
    case ControllerRow::PI: {
      OB_TRY(PyValue Kp, eval(c * (fraction(9, 10) + r / 12)));
      OB_TRY(PyValue Ti, eval(theta * (30 + 3 * r) / (9 + 20 * r)));
      return tuned_gains(Kp, Ti, none);
    }
    case ControllerRow::PID: break;
  }
  OB_TRY(PyValue Kp, eval(c * (fraction(4, 3) + r / 4)));
  OB_TRY(PyValue Ti, eval(theta * (32 + 6 * r) / (13 + 8 * r)));
  OB_TRY(PyValue Td, eval(4 * theta / (11 + 2 * r)));
  return tuned_gains(Kp, Ti, Td);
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
      // PID closed loop, PID form conversion, PI pole placement, Cohen-Coon tuning.
      {"ctrl_pid_closed_loop", with_inputs<proc_pid_closed_loop>},
      {"ctrl_pid_parallel_to_standard", with_inputs<proc_pid_parallel_to_standard>},
      {"ctrl_pi_pole_placement", with_inputs<proc_pi_pole_placement>},
      {"ctrl_cohen_coon", with_inputs<proc_cohen_coon>},
  };
  return kBodies;
}

}  // namespace ob::control
