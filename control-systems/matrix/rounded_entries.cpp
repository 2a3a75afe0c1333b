#include "matrix/rounded_entries.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "numerics/shown_rationals.h"
#include "runtime/convert.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The exact values of a number, vector or list of rows, depth first: a float's own value, where
// a float is among them; one that is not finite is beyond the range.
rt::Status collect_exact(const rt::PyValue& x, std::vector<rt::Rational>& out) {
  if (x.is(rt::Kind::List)) {
    for (const rt::PyValue& entry : x.as_list()) OB_CHECK(collect_exact(entry, out));
    return rt::Ok{};
  }
  if (!x.is(rt::Kind::Float)) {
    out.push_back(rt::to_rational(x));
    return rt::Ok{};
  }
  if (!std::isfinite(x.as_float())) return rt::PyError::value(std::string(kOutOfRangeMessage));
  OB_TRY(rt::Rational value, rt::float_as_integer_ratio(x.as_float()));
  out.push_back(std::move(value));
  return rt::Ok{};
}

// x's shape filled with the shown values, taken in the same order.
rt::PyValue shaped_like(const rt::PyValue& x, const std::vector<double>& shown, std::size_t& next) {
  if (!x.is(rt::Kind::List)) return rt::PyValue::from_float(shown[next++]);
  rt::ValueList entries;
  for (const rt::PyValue& entry : x.as_list()) entries.push_back(shaped_like(entry, shown, next));
  return rt::make_list(std::move(entries));
}

}  // namespace

rt::PyResult rounded_entries(const rt::PyValue& x) {
  std::vector<rt::Rational> exact;
  OB_CHECK(collect_exact(x, exact));
  OB_TRY(const std::vector<double> shown, shown_entries(exact));
  std::size_t next = 0;
  return shaped_like(x, shown, next);
}

}  // namespace ob::control
