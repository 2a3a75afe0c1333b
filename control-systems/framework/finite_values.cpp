#include "framework/finite_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/convert.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

bool is_below_normal(double x) {
  return x != 0.0 && std::fpclassify(x) == FP_SUBNORMAL;
}

// The nearest double of a fraction, except that a nonzero fraction below half the least subnormal
// stands for that least subnormal rather than for zero: it is no zero, only too small to show.
double fraction_double(const rt::Rational& q) {
  const double nearest = rt::rational_to_double_nearest(q);
  if (nearest == 0.0 && sgn(q) != 0) return std::copysign(std::numeric_limits<double>::denorm_min(), sgn(q));
  return nearest;
}

// Whether `found` holds for a number or complex part of the value, at any depth.
template <typename Found>
bool holds_number(const PyValue& value, Found found) {
  const auto any = [&](const rt::ValueList& items) {
    return std::any_of(items.begin(), items.end(),
                       [&](const PyValue& item) { return holds_number(item, found); });
  };
  switch (value.kind()) {
    case Kind::Float: return found(value.as_float());
    case Kind::Complex: return found(value.real()) || found(value.imag());
    case Kind::Fraction: return found(fraction_double(value.as_fraction()));
    case Kind::List: return any(value.as_list());
    case Kind::Tuple: return any(value.as_tuple());
    case Kind::Set: return any(value.as_set());
    case Kind::Dict:
      return std::any_of(value.as_dict().begin(), value.as_dict().end(),
                         [&](const rt::ValuePair& pair) { return holds_number(pair.second, found); });
    default: return false;
  }
}

}  // namespace

bool none_below_normal(std::span<const double> numbers) {
  return std::none_of(numbers.begin(), numbers.end(), is_below_normal);
}

rt::PyResult shown_in_normal_range(const PyValue& outputs) {
  if (holds_below_normal(outputs)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  return outputs;
}

bool holds_non_finite(const PyValue& value) {
  return holds_number(value, [](double x) { return !std::isfinite(x); });
}

bool holds_below_normal(const PyValue& value) {
  return holds_number(value, is_below_normal);
}

}  // namespace ob::control
