#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/shown_rationals.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/convert.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Pade approximation of a time delay.

// The float's n-th power leaves the float range for a long delay of high order; the
// coefficients c_k / (c_n theta^(n-k)) do so for a very short one (and fall below it, out of
// range, for a very long one).
constexpr std::string_view kDelayTooLong =
    "theta is too large for this order (theta^n is beyond the floating-point range)";
constexpr std::string_view kDelayTooShort =
    "theta is too small for this order (the coefficients are beyond the floating-point range)";

// c_k = (2n - k)! n! / ((2n)! k! (n - k)!), exact.
PyResult pade_coefficient(const PyValue& n, std::int64_t k) {
  OB_TRY(PyValue two_n, eval(2 * n));
  return eval(fraction(fact(two_n - k) * fact(n), fact(two_n) * fact(k) * fact(n - k)));
}

// The coefficients c_i (+-theta)^i / (c_n theta^n) for i = n, n - 1, ..., 0, the numerator's with
// the sign of (-theta)^i, each shown on its exact value: in floats the power, the product and the
// quotient each round, and a value beside a 12-digit tie can show the other neighbour.
rt::Result<std::vector<double>> normalised_coefficients(const std::vector<rt::Rational>& c,
                                                        const rt::Rational& theta, bool numerator) {
  const std::size_t n = c.size() - 1;
  std::vector<rt::Rational> exact;
  rt::Rational power = 1;  // theta^(n - i)
  for (std::size_t i = n + 1; i-- > 0;) {
    const rt::Rational value = c[i] / (c[n] * power);
    exact.push_back(numerator && i % 2 == 1 ? rt::Rational(-value) : value);
    power *= theta;
  }
  rt::Result<std::vector<double>> shown = shown_entries(exact);
  // A short delay's coefficients grow past the doubles; a long one's fall below them.
  if (!shown.ok() && shown.error().kind == rt::ErrorKind::Value && theta < 1)
    return rt::PyError::value(std::string(kDelayTooShort));
  return shown;
}

PyResult proc_pade(const PyValue& theta_in, const PyValue& n) {
  OB_TRY(PyValue theta, check_positive(theta_in, "theta"));
  OB_TRY(PyValue order, eval(to_int(n)));
  OB_CHECK(require(1 <= order && order <= 6, "the order must be between 1 and 6"));
  const std::int64_t m = order.as_int();
  // The delay's n-th power is held to the float range, as the coefficients' float form needs it.
  const PyResult power = eval(pow(theta, m));
  if (!power.ok() && power.error().kind == rt::ErrorKind::Overflow)
    return rt::PyError::value(std::string(kDelayTooLong));
  OB_CHECK(power);
  std::vector<rt::Rational> c;
  for (std::int64_t k = 0; k <= m; ++k) {
    OB_TRY(PyValue ck, pade_coefficient(order, k));
    c.push_back(rt::to_rational(ck));
  }
  OB_TRY(const rt::Rational exact_theta, rt::float_as_integer_ratio(theta.as_float()));
  OB_TRY(const std::vector<double> num, normalised_coefficients(c, exact_theta, true));
  OB_TRY(const std::vector<double> den, normalised_coefficients(c, exact_theta, false));
  return output_dict({{"num", float_list(num)}, {"den", float_list(den)}});
}

}  // namespace

// The bodies of the topic Time delay.
std::span<const BodyEntry> time_delay_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_pade", with_inputs<proc_pade>},
  };
  return kBodies;
}

}  // namespace ob::control
