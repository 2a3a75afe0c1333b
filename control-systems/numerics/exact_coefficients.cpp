#include "numerics/exact_coefficients.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/finite_values.h"
#include "numerics/exact_polynomial.h"
#include "numerics/shown_rationals.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// A coefficient list (highest power first) as the exact polynomial of the numbers its doubles
// are, with the count of its coefficients: leading zeros are coefficients the answer keeps.
struct ExactList {
  ExactPolynomial polynomial;
  std::size_t length;
};

rt::Result<ExactList> exact_list(const rt::PyValue& p) {
  OB_TRY(rt::ValueList entries, rt::value_to_list(p));
  std::vector<rt::Rational> ascending;
  ascending.reserve(entries.size());
  for (auto c = entries.rbegin(); c != entries.rend(); ++c) {
    OB_TRY(double x, rt::value_to_float(*c));
    OB_TRY(rt::Rational exact, rt::float_as_integer_ratio(x));
    ascending.push_back(std::move(exact));
  }
  return ExactList{ExactPolynomial(ascending), entries.size()};
}

ExactList product(const ExactList& a, const ExactList& b) {
  return {a.polynomial * b.polynomial, a.length + b.length - 1};
}

// The highest nonzero coefficient sets the degree and is never negligible beside the others: one
// below the normal doubles, which the range rule shows 0.0 beside larger ones, would take the
// degree away with it.
bool keeps_degree(const std::vector<rt::Rational>& highest_first, const std::vector<double>& shown) {
  for (std::size_t k = 0; k < highest_first.size(); ++k)
    if (highest_first[k] != 0) return shown[k] != 0.0;
  return true;
}

// Each coefficient shown on its exact value (never through its nearest double, which can sit on a
// 12-digit tie the exact value lies a hair beside), as the entries of one list are shown.
rt::PyResult shown_coefficients(const ExactList& p) {
  std::vector<rt::Rational> highest_first;
  highest_first.reserve(p.length);
  for (std::size_t k = p.length; k-- > 0;)
    highest_first.push_back(p.polynomial.coefficient(static_cast<long>(k)));
  OB_TRY(const std::vector<double> shown, shown_entries(highest_first));
  if (!keeps_degree(highest_first, shown)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  rt::ValueList out;
  out.reserve(shown.size());
  for (const double x : shown) out.push_back(rt::PyValue::from_float(x + 0.0));
  return rt::make_list(std::move(out));
}

}  // namespace

rt::PyResult exact_product(const rt::PyValue& p, const rt::PyValue& q) {
  OB_TRY(ExactList a, exact_list(p));
  OB_TRY(ExactList b, exact_list(q));
  return shown_coefficients(product(a, b));
}

rt::PyResult exact_product_sum(const rt::PyValue& p, const rt::PyValue& q, const rt::PyValue& r,
                               const rt::PyValue& s, bool subtract) {
  OB_TRY(ExactList a, exact_list(p));
  OB_TRY(ExactList b, exact_list(q));
  OB_TRY(ExactList c, exact_list(r));
  OB_TRY(ExactList d, exact_list(s));
  const ExactList first = product(a, b);
  const ExactList second = product(c, d);
  // Ascending coefficients align at the constant term by themselves.
  return shown_coefficients(
      {subtract ? first.polynomial - second.polynomial : first.polynomial + second.polynomial,
       std::max(first.length, second.length)});
}

}  // namespace ob::control
