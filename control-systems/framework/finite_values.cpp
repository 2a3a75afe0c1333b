#include "framework/finite_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// An entry at most this fraction of the largest magnitude beside it is negligible.
constexpr double kNegligible = 1e-11;

// The floats and complex parts of a vector or matrix, in order.
void entries_of(const PyValue& value, std::vector<double>& out) {
  switch (value.kind()) {
    case Kind::Float: out.push_back(value.as_float()); return;
    case Kind::Complex:
      out.push_back(value.real());
      out.push_back(value.imag());
      return;
    case Kind::List:
      for (const PyValue& item : value.as_list()) entries_of(item, out);
      return;
    case Kind::Tuple:
      for (const PyValue& item : value.as_tuple()) entries_of(item, out);
      return;
    default: return;
  }
}

// The vector or matrix with its floats and complex parts taken, in order, from `next`.
PyValue with_entries(const PyValue& value, const double*& next) {
  const auto items_with_entries = [&](const rt::ValueList& items) {
    rt::ValueList out;
    out.reserve(items.size());
    for (const PyValue& item : items) out.push_back(with_entries(item, next));
    return out;
  };
  switch (value.kind()) {
    case Kind::Float: return PyValue::from_float(*next++);
    case Kind::Complex: {
      // As tidy_result shows a complex value whose imaginary part is zero: as a float.
      const double re = *next++;
      const double im = *next++;
      return im == 0.0 ? PyValue::from_float(re) : PyValue::from_complex(re, im);
    }
    case Kind::List: return rt::make_list(items_with_entries(value.as_list()));
    case Kind::Tuple: return rt::make_tuple(items_with_entries(value.as_tuple()));
    default: return value;
  }
}

bool is_vector_or_matrix(const PyValue& value) {
  return value.is(Kind::List) || value.is(Kind::Tuple);
}

}  // namespace

double negligible_made_zero(double x, double largest) {
  return is_below_normal(x) && std::abs(x) <= kNegligible * std::abs(largest) ? 0.0 : x;
}

bool made_normal(std::span<double> numbers) {
  double largest = 0.0;
  for (const double x : numbers)
    if (std::isfinite(x)) largest = std::max(largest, std::abs(x));
  bool normal = true;
  for (double& x : numbers) {
    x = negligible_made_zero(x, largest);
    normal = normal && !is_below_normal(x);
  }
  return normal;
}

rt::PyResult shown_in_normal_range(const PyValue& outputs) {
  std::vector<rt::ValuePair> shown;
  shown.reserve(outputs.as_dict().size());
  for (const auto& [name, value] : outputs.as_dict()) {
    PyValue cleaned = value;
    if (is_vector_or_matrix(value)) {
      std::vector<double> entries;
      entries_of(value, entries);
      if (!made_normal(entries)) return rt::PyError::value(std::string(kOutOfRangeMessage));
      const double* next = entries.data();
      cleaned = with_entries(value, next);
    }
    if (holds_below_normal(cleaned)) return rt::PyError::value(std::string(kOutOfRangeMessage));
    shown.emplace_back(name, std::move(cleaned));
  }
  return rt::make_dict(std::move(shown));
}

bool holds_non_finite(const PyValue& value) {
  return holds_number(value, [](double x) { return !std::isfinite(x); });
}

bool holds_below_normal(const PyValue& value) {
  return holds_number(value, is_below_normal);
}

}  // namespace ob::control
