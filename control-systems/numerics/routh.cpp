#include "numerics/routh.h"

#include <optional>
#include <utility>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/shown_roots.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/fraction.h"
#include "runtime/items.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

PyValue fraction_zero() {
  return PyValue::from_rational(rt::Rational(0));
}

// The exact coefficients of p as floats without leading zeros.
PyResult judged_coefficients(const PyValue& p) {
  OB_TRY(PyValue trimmed, coef_trim(p));
  ValueList q;
  for (const PyValue& x : trimmed.as_list()) {
    OB_TRY(PyValue exact, rt::builtin_fraction({x}));
    q.push_back(std::move(exact));
  }
  // A constant (the zero polynomial included) has no roots whose place could be judged;
  // calling it stable would pass a degenerate closed loop as a sound one.
  OB_CHECK(require(q.size() >= 2, "the polynomial needs degree 1 or more"));
  return rt::make_list(std::move(q));
}

// q with its signs turned so that its leading coefficient is positive.
PyResult positive_lead(const PyValue& q) {
  OB_TRY(bool negative_lead, rt::value_lt(q.as_list()[0], int_value(0)));
  if (!negative_lead) return q;
  ValueList turned;
  for (const PyValue& c : q.as_list()) {
    OB_TRY(PyValue minus_c, rt::value_neg(c));
    turned.push_back(std::move(minus_c));
  }
  return rt::make_list(std::move(turned));
}

// Row 0 or row 1 (start 0 or 1) of the Routh array of q, each m entries wide: q[start::2] padded
// with Fraction(0).
PyResult routh_starting_row(const PyValue& q, std::int64_t start, const PyValue& m) {
  OB_TRY(PyValue taken, rt::value_slice(q, start, std::nullopt, 2));
  OB_TRY(PyValue taken_length, rt::builtin_len(taken));
  OB_TRY(PyValue missing, rt::value_sub(m, taken_length));
  OB_TRY(PyValue padding, rt::value_mul(rt::make_list({fraction_zero()}), missing));
  return rt::value_add(taken, padding);
}

// The row below rows a and b: (b[0] a[j+1] - a[0] b[j+1]) / b[0] for j < m - 1, then
// Fraction(0). b[0] must not be zero.
PyResult routh_next_row(const ValueList& a, const ValueList& b, const PyValue& m) {
  OB_TRY(PyValue count, rt::value_sub(m, int_value(1)));
  ValueList row;
  for (std::int64_t j = 0; j < count.as_int(); ++j) {
    OB_TRY(PyValue next, rt::value_add(int_value(j), int_value(1)));
    const auto k = static_cast<std::size_t>(next.as_int());
    OB_TRY(PyValue left, rt::value_mul(b[0], a[k]));
    OB_TRY(PyValue right, rt::value_mul(a[0], b[k]));
    OB_TRY(PyValue difference, rt::value_sub(left, right));
    OB_TRY(PyValue entry, rt::value_truediv(difference, b[0]));
    row.push_back(std::move(entry));
  }
  row.push_back(fraction_zero());
  return rt::make_list(std::move(row));
}

}  // namespace

rt::Result<std::optional<ValueList>> routh_first_column(const PyValue& q) {
  const auto n = static_cast<std::int64_t>(q.as_list().size()) - 1;
  OB_TRY(PyValue half, rt::value_floordiv(int_value(n), int_value(2)));
  OB_TRY(PyValue m, rt::value_add(half, int_value(1)));
  OB_TRY(PyValue even_row, routh_starting_row(q, 0, m));
  OB_TRY(PyValue odd_row, routh_starting_row(q, 1, m));
  ValueList array{std::move(even_row), std::move(odd_row)};
  for (std::int64_t step = 0; step < n - 1; ++step) {
    const ValueList& a = array[array.size() - 2].as_list();
    const ValueList& b = array.back().as_list();
    if (is_zero(b[0])) return std::optional<ValueList>();
    OB_TRY(PyValue row, routh_next_row(a, b, m));
    array.push_back(std::move(row));
  }
  ValueList first;
  for (const PyValue& row : array) first.push_back(row.as_list()[0]);
  return std::optional<ValueList>(std::move(first));
}

PyResult routh_stable(const PyValue& p) {
  OB_TRY(PyValue q, judged_coefficients(p));
  return routh_stable_exact(q);
}

rt::Result<bool> routh_stable_polynomial(const ExactPolynomial& p) {
  ValueList highest_first;
  for (long k = p.degree(); k >= 0; --k) highest_first.push_back(PyValue::from_rational(p.coefficient(k)));
  OB_TRY(PyValue stable, routh_stable_exact(rt::make_list(std::move(highest_first))));
  return stable.as_bool();
}

rt::Result<bool> routh_stable_loop(const PyValue& D, const PyValue& N, double K) {
  OB_TRY(const ExactPolynomial exact_D, exact_polynomial(D));
  OB_TRY(const ExactPolynomial exact_N, exact_polynomial(N));
  OB_TRY(const rt::Rational k, rt::float_as_integer_ratio(K));
  return routh_stable_polynomial(exact_D + ExactPolynomial{k} * exact_N);
}

PyResult routh_stable_exact(const PyValue& q_in) {
  OB_TRY(PyValue q, positive_lead(q_in));
  OB_TRY(const std::optional<ValueList> first, routh_first_column(q));
  if (!first) return PyValue::from_bool(false);
  for (const PyValue& head : *first) {
    OB_TRY(bool positive, rt::value_lt(int_value(0), head));
    if (!positive) return PyValue::from_bool(false);
  }
  return PyValue::from_bool(true);
}

}  // namespace ob::control
