#include <cmath>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/fraction.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- Pade approximation of a time delay.

// The float's n-th power leaves the float range for a long delay of high order; the
// coefficients c_k / (c_n theta^(n-k)) do so for a very short one.
constexpr std::string_view kDelayTooLong =
    "theta is too large for this order (theta^n is beyond the floating-point range)";
constexpr std::string_view kDelayTooShort =
    "theta is too small for this order (the coefficients are beyond the floating-point range)";

// c_k = (2n - k)! n! / ((2n)! k! (n - k)!), exact.
PyResult pade_coefficient(const PyValue& n, std::int64_t k) {
  const PyValue kv = int_value(k);
  OB_TRY(PyValue two_n, rt::value_mul(int_value(2), n));
  OB_TRY(PyValue two_n_less_k, rt::value_sub(two_n, kv));
  OB_TRY(PyValue a, rt::math_factorial(two_n_less_k));
  OB_TRY(PyValue b, rt::math_factorial(n));
  OB_TRY(PyValue numerator, rt::value_mul(a, b));
  OB_TRY(PyValue c, rt::math_factorial(two_n));
  OB_TRY(PyValue d, rt::math_factorial(kv));
  OB_TRY(PyValue cd, rt::value_mul(c, d));
  OB_TRY(PyValue n_less_k, rt::value_sub(n, kv));
  OB_TRY(PyValue e, rt::math_factorial(n_less_k));
  OB_TRY(PyValue denominator, rt::value_mul(cd, e));
  return rt::builtin_fraction({numerator, denominator});
}

// float(c_i) * base^i for i = n, n - 1, ..., 0.
PyResult scaled_powers(const ValueList& c, const PyValue& base, std::int64_t n) {
  ValueList terms;
  for (std::int64_t i = n; i >= 0; --i) {
    OB_TRY(PyValue ci, rt::builtin_float(c[static_cast<std::size_t>(i)]));
    PyResult power = rt::value_pow(base, int_value(i));
    if (!power.ok() && power.error().kind == rt::ErrorKind::Overflow) {
      return rt::PyError::value(std::string(kDelayTooLong));
    }
    OB_TRY(PyValue term, rt::value_mul(ci, power.value()));
    terms.push_back(std::move(term));
  }
  return rt::make_list(std::move(terms));
}

PyResult divided_by(const ValueList& terms, const PyValue& lead) {
  ValueList out;
  for (const PyValue& term : terms) {
    OB_TRY(PyValue quotient, rt::value_truediv(term, lead));
    if (!std::isfinite(quotient.as_float())) return rt::PyError::value(std::string(kDelayTooShort));
    out.push_back(std::move(quotient));
  }
  return rt::make_list(std::move(out));
}

PyResult proc_pade(const PyValue& theta, const PyValue& n) {
  OB_TRY(PyValue delay, check_positive(theta, "theta"));
  OB_TRY(PyValue order, rt::builtin_int(n));
  OB_TRY(bool at_least_one, rt::value_le(int_value(1), order));
  bool in_range = at_least_one;
  if (at_least_one) {
    OB_TRY(in_range, rt::value_le(order, int_value(6)));
  }
  OB_CHECK(require(in_range, "the order must be between 1 and 6"));
  const std::int64_t m = order.as_int();
  ValueList c;
  for (std::int64_t k = 0; k <= m; ++k) {
    OB_TRY(PyValue ck, pade_coefficient(order, k));
    c.push_back(std::move(ck));
  }
  OB_TRY(PyValue den_terms, scaled_powers(c, delay, m));
  OB_TRY(PyValue negated, rt::value_neg(delay));
  OB_TRY(PyValue num_terms, scaled_powers(c, negated, m));
  const PyValue lead = den_terms.as_list()[0];
  if (lead.as_float() == 0.0) return rt::PyError::value(std::string(kDelayTooShort));
  OB_TRY(PyValue num_out, divided_by(num_terms.as_list(), lead));
  OB_TRY(PyValue den_out, divided_by(den_terms.as_list(), lead));
  return tidy_result(output_dict({{"num", num_out}, {"den", den_out}}));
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
