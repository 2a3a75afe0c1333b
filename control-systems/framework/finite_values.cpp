#include "framework/finite_values.h"

#include <algorithm>
#include <cmath>

#include "runtime/convert.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

bool any_non_finite(const rt::ValueList& items) {
  return std::any_of(items.begin(), items.end(), holds_non_finite);
}

}  // namespace

bool holds_non_finite(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Float: return !std::isfinite(value.as_float());
    case Kind::Complex: return !std::isfinite(value.real()) || !std::isfinite(value.imag());
    case Kind::Fraction: return !std::isfinite(rt::rational_to_double_nearest(value.as_fraction()));
    case Kind::List: return any_non_finite(value.as_list());
    case Kind::Tuple: return any_non_finite(value.as_tuple());
    case Kind::Set: return any_non_finite(value.as_set());
    case Kind::Dict:
      return std::any_of(value.as_dict().begin(), value.as_dict().end(),
                         [](const rt::ValuePair& pair) { return holds_non_finite(pair.second); });
    default: return false;
  }
}

}  // namespace ob::control
