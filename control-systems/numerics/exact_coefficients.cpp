#include "numerics/exact_coefficients.h"

#include <utility>
#include <vector>

#include "numerics/shown_rationals.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

using Exact = std::vector<rt::Rational>;

rt::Result<Exact> exact_list(const rt::PyValue& p) {
  OB_TRY(rt::ValueList entries, rt::value_to_list(p));
  Exact out;
  out.reserve(entries.size());
  for (const rt::PyValue& c : entries) {
    OB_TRY(double x, rt::value_to_float(c));
    OB_TRY(rt::Rational exact, rt::float_as_integer_ratio(x));
    out.push_back(std::move(exact));
  }
  return out;
}

Exact product(const Exact& a, const Exact& b) {
  Exact out(a.size() + b.size() - 1, rt::Rational(0));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
  return out;
}

// Each coefficient shown on its exact value (never through its nearest double, which can sit on a
// 12-digit tie the exact value lies a hair beside), as the entries of one list are shown.
rt::PyResult shown_coefficients(const Exact& p) {
  OB_TRY(const std::vector<double> shown, shown_entries(p));
  rt::ValueList out;
  out.reserve(shown.size());
  for (const double x : shown) out.push_back(rt::PyValue::from_float(x + 0.0));
  return rt::make_list(std::move(out));
}

}  // namespace

rt::PyResult exact_product(const rt::PyValue& p, const rt::PyValue& q) {
  OB_TRY(Exact a, exact_list(p));
  OB_TRY(Exact b, exact_list(q));
  return shown_coefficients(product(a, b));
}

rt::PyResult exact_product_sum(const rt::PyValue& p, const rt::PyValue& q, const rt::PyValue& r,
                               const rt::PyValue& s, bool subtract) {
  OB_TRY(Exact a, exact_list(p));
  OB_TRY(Exact b, exact_list(q));
  OB_TRY(Exact c, exact_list(r));
  OB_TRY(Exact d, exact_list(s));
  Exact first = product(a, b);
  Exact second = product(c, d);
  if (first.size() < second.size())
    first.insert(first.begin(), second.size() - first.size(), rt::Rational(0));
  const std::size_t offset = first.size() - second.size();
  for (std::size_t i = 0; i < second.size(); ++i) {
    if (subtract)
      first[offset + i] -= second[i];
    else
      first[offset + i] += second[i];
  }
  return shown_coefficients(first);
}

}  // namespace ob::control
