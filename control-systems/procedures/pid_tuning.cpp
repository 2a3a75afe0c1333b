#include <cmath>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/tf_input_check.h"
#include "numerics/coefficients.h"
#include "numerics/pid_table.h"
#include "numerics/roots.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- PID closed loop, PID form conversion, PI pole placement, Cohen-Coon tuning.

PyValue real(double x) {
  return PyValue::from_float(x);
}

// s D(s) + (Kd s^2 + Kp s + Ki) N(s); without integral action (Ki exactly 0) the controller's
// pole at the origin drops out: D(s) + (Kd s + Kp) N(s).
PyResult pid_characteristic_polynomial(const PyValue& N, const PyValue& D, const PyValue& Kp, const PyValue& Ki,
                                       const PyValue& Kd) {
  if (rt::value_eq(Ki, PyValue::from_int(0))) {
    OB_TRY(PyValue controlled, coef_mul(rt::make_list({Kd, Kp}), N));
    return coef_add(D, controlled);
  }
  OB_TRY(PyValue sD, coef_mul(D, rt::make_list({real(1.0), real(0.0)})));
  OB_TRY(PyValue controlled, coef_mul(rt::make_list({Kd, Kp, Ki}), N));
  return coef_add(sD, controlled);
}

bool all_finite(const ValueList& coefficients) {
  for (const PyValue& c : coefficients) {
    if (!std::isfinite(c.as_float())) return false;
  }
  return true;
}

PyResult rounded_each(const ValueList& coefficients) {
  ValueList out;
  out.reserve(coefficients.size());
  for (const PyValue& c : coefficients) {
    OB_TRY(PyValue rounded, round12(c));
    out.push_back(std::move(rounded));
  }
  return rt::make_list(std::move(out));
}

PyResult proc_pid_closed_loop(const PyValue& num, const PyValue& den, const PyValue& Kp, const PyValue& Ki,
                              const PyValue& Kd) {
  OB_TRY(PyValue tf, check_transfer_function(num, den, true, true, 9));
  OB_TRY(PyValue kp, check_finite(Kp, "Kp"));
  OB_TRY(PyValue ki, check_finite(Ki, "Ki"));
  OB_TRY(PyValue kd, check_finite(Kd, "Kd"));
  OB_TRY(PyValue sum, pid_characteristic_polynomial(tf.as_tuple()[0], tf.as_tuple()[1], kp, ki, kd));
  OB_TRY(PyValue P, coef_trim(sum));
  OB_CHECK(require(P.as_list().size() >= 2, "the closed loop has no poles"));
  // Gains or coefficients near the float limit can overflow the polynomial, whose roots would
  // then mean nothing.
  if (!all_finite(P.as_list())) return out_of_range_refusal();
  OB_TRY(PyValue poles, roots(P));
  ValueList real_parts;
  for (const PyValue& pole : poles.as_list()) {
    OB_TRY(PyValue z, rt::builtin_complex({pole}));
    OB_TRY(PyValue part, rt::value_real(z));
    real_parts.push_back(std::move(part));
  }
  OB_TRY(PyValue largest, rt::builtin_min_max({rt::make_list(std::move(real_parts))}, true));
  OB_TRY(PyValue char_poly, rounded_each(P.as_list()));
  OB_TRY(PyValue max_real_part, round12(largest));
  OB_TRY(bool stable, rt::value_lt(largest, PyValue::from_int(0)));
  return refuse_out_of_range(output_dict({{"char_poly", char_poly},
                                          {"poles", poles},
                                          {"max_real_part", max_real_part},
                                          {"stable", PyValue::from_bool(stable)}}));
}

PyResult proc_pid_parallel_to_standard(const PyValue& Kp, const PyValue& Ki, const PyValue& Kd) {
  OB_TRY(PyValue kp, check_positive(Kp, "Kp"));
  OB_TRY(PyValue ki, check_positive(Ki, "Ki"));
  OB_TRY(PyValue kd, check_nonnegative(Kd, "Kd"));
  OB_TRY(PyValue Ti, rt::value_truediv(kp, ki));
  OB_TRY(PyValue Td, rt::value_truediv(kd, kp));
  return refuse_out_of_range(tidy_result(output_dict({{"Ti", Ti}, {"Td", Td}})));
}

PyResult proc_pi_pole_placement(const PyValue& K, const PyValue& tau, const PyValue& zeta, const PyValue& wn) {
  OB_TRY(PyValue k, check_finite(K, "K"));
  OB_TRY(PyValue t, check_positive(tau, "tau"));
  OB_TRY(PyValue z, check_positive(zeta, "zeta"));
  OB_TRY(PyValue w, check_positive(wn, "wn"));
  OB_CHECK(require(!rt::value_eq(k, PyValue::from_int(0)), "K must not be zero"));
  OB_TRY(PyValue two_zeta, rt::value_mul(PyValue::from_int(2), z));
  OB_TRY(PyValue two_zeta_wn, rt::value_mul(two_zeta, w));
  OB_TRY(PyValue damping, rt::value_mul(two_zeta_wn, t));
  OB_TRY(PyValue kp_numerator, rt::value_sub(damping, PyValue::from_int(1)));
  OB_TRY(PyValue Kp, rt::value_truediv(kp_numerator, k));
  OB_TRY(PyValue wn_squared, rt::value_mul(w, w));
  OB_TRY(PyValue ki_numerator, rt::value_mul(wn_squared, t));
  OB_TRY(PyValue Ki, rt::value_truediv(ki_numerator, k));
  return refuse_out_of_range(tidy_result(output_dict({{"Kp", Kp}, {"Ki", Ki}})));
}

}  // namespace

// The bodies of the topic PID tuning.
std::span<const BodyEntry> pid_tuning_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // PID closed loop, PID form conversion, PI pole placement, Cohen-Coon tuning.
      {"ctrl_pid_closed_loop", with_inputs<proc_pid_closed_loop>},
      {"ctrl_pid_parallel_to_standard", with_inputs<proc_pid_parallel_to_standard>},
      {"ctrl_pi_pole_placement", with_inputs<proc_pi_pole_placement>},
  };
  return kBodies;
}

}  // namespace ob::control
