#include "numerics/exact_coefficients.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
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

// Each coefficient as the nearest double (an infinity beyond the range, which the procedures
// refuse), zero as +0.0. A nonzero coefficient is never rounded to a zero that would stand for an
// exact one: below the least subnormal it is 0.0 only where it is negligible beside the largest
// coefficient, and out of range otherwise.
rt::PyResult nearest_floats(const Exact& p) {
  std::vector<double> nearest;
  nearest.reserve(p.size());
  double largest = 0.0;
  for (const rt::Rational& c : p) {
    nearest.push_back(rt::rational_to_double_nearest(c) + 0.0);
    largest = std::max(largest, std::abs(nearest.back()));
  }
  rt::ValueList out;
  out.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const bool underflowed = nearest[i] == 0.0 && sgn(p[i]) != 0;
    if (underflowed && !underflow_negligible_beside(largest))
      return rt::PyError::value(std::string(kOutOfRangeMessage));
    out.push_back(rt::PyValue::from_float(nearest[i]));
  }
  return rt::make_list(std::move(out));
}

}  // namespace

rt::PyResult exact_product(const rt::PyValue& p, const rt::PyValue& q) {
  OB_TRY(Exact a, exact_list(p));
  OB_TRY(Exact b, exact_list(q));
  return nearest_floats(product(a, b));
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
  return nearest_floats(first);
}

}  // namespace ob::control
