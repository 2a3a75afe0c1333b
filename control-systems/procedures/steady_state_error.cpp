#include <array>
#include <cstdint>
#include <string_view>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "matrix/value_access.h"
#include "numerics/coefficients.h"
#include "numerics/routh.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- System type, static error constant and steady-state error of a unity-feedback loop.

// The test inputs in the order of their Laplace transforms A/s, A/s^2, A/s^3: the index is the
// order that the system type must reach.
constexpr std::array<std::string_view, 3> kTestInputs = {"step", "ramp", "parabola"};

rt::Result<std::int64_t> input_order(const PyValue& input) {
  const PyValue choices = rt::make_tuple(
      {rt::make_str(kTestInputs[0]), rt::make_str(kTestInputs[1]), rt::make_str(kTestInputs[2])});
  OB_TRY(bool known, rt::value_contains(choices, input));
  OB_CHECK(require(known, "input must be step, ramp or parabola"));
  std::int64_t order = 0;
  while (!rt::value_eq(input, rt::make_str(kTestInputs[static_cast<std::size_t>(order)]))) ++order;
  return order;
}

// The characteristic polynomial den + num must have every root in the open left half-plane. A
// biproper G(s) can cancel it down to a nonzero constant: the loop then has no poles at all and
// passes; when it cancels to zero, 1 + G(s) vanishes and the loop has no solution.
rt::Status require_stable_loop(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue characteristic, coef_add(den, num));
  OB_TRY(PyValue trimmed, coef_trim(characteristic));
  if (trimmed.as_list().size() == 1) {
    return require(!is_zero(trimmed.as_list()[0]),
                   "the closed loop is not defined: 1 + G(s) is identically zero");
  }
  OB_TRY(const bool stable, routh_stable_loop(den, num, 1.0));
  return require(stable, "the closed loop is not stable: there is no steady-state error");
}

PyResult error_constants_result(const PyValue& num, const PyValue& den, const PyValue& input,
                                const PyValue& A_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  const PyValue& N = tf.num;
  const PyValue& D = tf.den;
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_TRY(std::int64_t order, input_order(input));
  OB_CHECK(require_stable_loop(N, D));
  OB_TRY(OriginFactors g, split_origin_factors(N, D));
  OB_CHECK(require(is_zero(g.num_zeros), "G(s) has a zero at the origin"));
  const PyValue& system_type = g.den_zeros;
  // lim s^N G(s): Kp, Kv or Ka for the types 0, 1 and 2, and the error on it, exactly: 1 + Kp
  // of a Kp near -1 would cancel a rounded Kp's last digits into its leading ones.
  OB_TRY(const rt::Rational K_static, gain_at_dc_point(g.num_r, g.den_r, DcPoint::Continuous));
  OB_CHECK(
      require(order <= system_type,
              "the steady-state error grows without bound (the system type is below the input's order)"));
  rt::Rational ess = 0;
  if (rt::value_eq(system_type, int_value(order))) {
    OB_TRY(const rt::Rational step, rt::float_as_integer_ratio(A.as_float()));
    ess = order == 0 ? rt::Rational(step / (1 + K_static)) : rt::Rational(step / K_static);
  }
  OB_TRY(PyValue shown_K, shown_once(K_static));
  OB_TRY(PyValue shown_ess, shown_once(ess));
  return output_dict({{"system_type", system_type}, {"K_static", shown_K}, {"ess", shown_ess}});
}

// A closed-loop polynomial den + num that overflowed fails the exact stability test with Overflow:
// out of range, like a result that overflowed.
PyResult proc_error_constants(const PyValue& num, const PyValue& den, const PyValue& input,
                              const PyValue& A) {
  return refuse_out_of_range(error_constants_result(num, den, input, A));
}

}  // namespace

// The bodies of the topic Steady-state error.
std::span<const BodyEntry> steady_state_error_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_error_constants", with_inputs<proc_error_constants>},
  };
  return kBodies;
}

}  // namespace ob::control
