#include <cmath>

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

// ---- Pade approximation of a time delay.

// The float's n-th power leaves the float range for a long delay of high order; the
// coefficients c_k / (c_n theta^(n-k)) do so for a very short one.
constexpr std::string_view kDelayTooLong =
    "theta is too large for this order (theta^n is beyond the floating-point range)";
constexpr std::string_view kDelayTooShort =
    "theta is too small for this order (the coefficients are beyond the floating-point range)";

// c_k = (2n - k)! n! / ((2n)! k! (n - k)!), exact.
PyResult pade_coefficient(const PyValue& n, std::int64_t k) {
  OB_TRY(PyValue two_n, eval(2 * n));
  return eval(fraction(fact(two_n - k) * fact(n), fact(two_n) * fact(k) * fact(n - k)));
}

// float(c_i) * base^i for i = n, n - 1, ..., 0.
PyResult scaled_powers(const ValueList& c, const PyValue& base, std::int64_t n) {
  ValueList terms;
  for (std::int64_t i = n; i >= 0; --i) {
    OB_TRY(PyValue ci, eval(to_float(c[static_cast<std::size_t>(i)])));
    PyResult power = eval(pow(base, i));
    if (!power.ok() && power.error().kind == rt::ErrorKind::Overflow) {
      return rt::PyError::value(std::string(kDelayTooLong));
    }
    OB_TRY(PyValue term, eval(ci * power.value()));
    terms.push_back(std::move(term));
  }
  return rt::make_list(std::move(terms));
}

PyResult divided_by(const ValueList& terms, const PyValue& lead) {
  ValueList out;
  for (const PyValue& term : terms) {
    OB_TRY(PyValue quotient, eval(term / lead));
    if (!std::isfinite(quotient.as_float())) return rt::PyError::value(std::string(kDelayTooShort));
    out.push_back(std::move(quotient));
  }
  return rt::make_list(std::move(out));
}

PyResult proc_pade(const PyValue& theta_in, const PyValue& n) {
  OB_TRY(PyValue theta, check_positive(theta_in, "theta"));
  OB_TRY(PyValue order, eval(to_int(n)));
  OB_CHECK(require(1 <= order && order <= 6, "the order must be between 1 and 6"));
  const std::int64_t m = order.as_int();
  ValueList c;
  for (std::int64_t k = 0; k <= m; ++k) {
    OB_TRY(PyValue ck, pade_coefficient(order, k));
    c.push_back(std::move(ck));
  }
  OB_TRY(PyValue den_terms, scaled_powers(c, theta, m));
  OB_TRY(PyValue negated, eval(-theta));
  OB_TRY(PyValue num_terms, scaled_powers(c, negated, m));
  const PyValue lead = den_terms.as_list()[0];
  if (is_zero(lead)) return rt::PyError::value(std::string(kDelayTooShort));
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
