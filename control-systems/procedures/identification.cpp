#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/value_access.h"
#include "numerics/overshoot_damping.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Smith's two-point fit of K e^(-theta s)/(tau s + 1) from the 28.3 % and 63.2 % times.

PyResult proc_fopdt_smith(const PyValue& t28_in, const PyValue& t63_in, const PyValue& dy_in,
                          const PyValue& du_in) {
  OB_TRY(PyValue t28, check_positive(t28_in, "t28"));
  OB_TRY(PyValue t63, check_positive(t63_in, "t63"));
  OB_TRY(PyValue dy, check_finite(dy_in, "dy"));
  OB_TRY(PyValue du, check_finite(du_in, "du"));
  OB_CHECK(require(t28 < t63, "t63 must be later than t28"));
  OB_CHECK(require(!is_zero(du) && !is_zero(dy), "the input and output changes must not be zero"));
  // On the exact fractions, each result rounded once: theta = 1.5 t28 - 0.5 t63 cancels as t63
  // nears 3 t28, where the fit ends, and its sign is decided there.
  OB_TRY(PyValue tau, eval(fraction(3, 2) * (fraction(t63) - fraction(t28))));
  OB_TRY(PyValue theta, eval(fraction(t63) - tau));
  OB_CHECK(require(0 <= theta,
                   "the times give a negative dead time: the response is not first order plus dead time"));
  OB_TRY(PyValue K, eval(fraction(dy) / fraction(du)));
  return rounded_once(output_dict({{"K", K}, {"tau", tau}, {"theta", theta}}));
}

// ---- Second-order identification: damping from the logarithmic decrement, and a second-order
// ---- model from the peak of a measured step response.

// ln(x1 / xn) for 0 < xn < x1: the logarithm of the quotient, not a difference of logarithms,
// which cancels for close peaks. Within a factor 2 the difference x1 - xn is exact and the
// logarithm is log1p((x1 - xn) / xn): the rounding of a quotient near 1 would be most of its
// logarithm. A quotient beyond the floats makes the logarithms differ by more than either holds,
// so there the difference is exact to its last digits.
PyResult log_of_peak_ratio(const PyValue& x1, const PyValue& xn) {
  OB_TRY(bool close, holds(x1 <= 2 * xn));
  if (close) return eval(log1p((x1 - xn) / xn));
  OB_TRY(PyValue ratio, eval(x1 / xn));
  if (is_nonfinite_float(ratio)) return eval(log(x1) - log(xn));
  return eval(log(ratio));
}

PyResult log_decrement(const PyValue& x1_in, const PyValue& xn_in, const PyValue& n_in) {
  OB_TRY(PyValue x1, check_positive(x1_in, "x1"));
  OB_TRY(PyValue xn, check_positive(xn_in, "xn"));
  OB_TRY(PyValue n, eval(to_int(n_in)));
  OB_CHECK(require(1 <= n, "n must be at least 1"));
  OB_CHECK(require(xn < x1, "the later peak must be smaller"));
  const PyValue pi = const_pi();
  OB_TRY(PyValue log_ratio, log_of_peak_ratio(x1, xn));
  OB_TRY(PyValue delta, eval(log_ratio / n));
  OB_TRY(PyValue zeta, eval(delta / sqrt(4 * pi * pi + delta * delta)));
  return tidy_result(output_dict({{"delta", delta}, {"zeta", zeta}}));
}

PyResult proc_log_decrement(const PyValue& x1, const PyValue& xn, const PyValue& n) {
  return refuse_out_of_range(log_decrement(x1, xn, n));
}

PyResult identify_second_order(const PyValue& y_peak_in, const PyValue& y_final_in, const PyValue& t_peak_in,
                               const PyValue& A_in) {
  OB_TRY(PyValue y_peak, check_finite(y_peak_in, "y_peak"));
  OB_TRY(PyValue y_final, check_finite(y_final_in, "y_final"));
  OB_TRY(PyValue t_peak, check_positive(t_peak_in, "t_peak"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  OB_CHECK(require(!is_zero(A) && !is_zero(y_final), "the step size and the final value must not be zero"));
  // The overshoot as a fraction of the final value; a response settling below zero passes when
  // its peak lies further from zero on the same side.
  OB_TRY(PyValue mp, eval((y_peak - y_final) / y_final));
  OB_CHECK(require(0 < mp && mp < 1, "the peak must exceed the final value by less than 100 %"));
  OB_TRY(PyValue zeta, damping_from_overshoot(mp));
  OB_TRY(PyValue wn, eval(const_pi() / (t_peak * sqrt(1 - zeta * zeta))));
  // K and PO are quotients of the inputs, shown on their exact values.
  OB_TRY(PyValue K, eval(fraction(y_final) / fraction(A)));
  OB_TRY(PyValue PO, eval(100 * (fraction(y_peak) - fraction(y_final)) / fraction(y_final)));
  return rounded_once(output_dict({{"K", K}, {"PO", PO}, {"zeta", zeta}, {"wn", wn}}));
}

PyResult proc_identify_second_order(const PyValue& y_peak, const PyValue& y_final, const PyValue& t_peak,
                                    const PyValue& A) {
  return refuse_out_of_range_or_underflow(identify_second_order(y_peak, y_final, t_peak, A));
}

}  // namespace

// The bodies of the topic Identification.
std::span<const BodyEntry> identification_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_fopdt_smith", with_inputs<proc_fopdt_smith>},
      {"ctrl_identify_second_order", with_inputs<proc_identify_second_order>},
      {"ctrl_log_decrement", with_inputs<proc_log_decrement>},
  };
  return kBodies;
}

}  // namespace ob::control
