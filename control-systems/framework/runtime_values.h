#pragma once
// Shorthands the numeric routines repeat: runtime values made from machine numbers, len() of a
// list as a runtime int, and the tolerance scaled by a size. Each is the runtime's own value or
// operation, so results, errors and work steps are exactly those of the written-out expression.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

inline rt::PyValue int_value(std::int64_t i) {
  return rt::PyValue::from_int(i);
}
inline rt::PyValue float_value(double x) {
  return rt::PyValue::from_float(x);
}

// len(items) as a runtime int.
inline rt::PyValue length_of(const rt::ValueList& items) {
  return int_value(static_cast<std::int64_t>(items.size()));
}

// max(a, b) without building an argument list: b only when a < b, so a tie keeps a (one
// comparison, one work step, as the max builtin of two values).
rt::PyResult max_of(const rt::PyValue& a, const rt::PyValue& b);

// tolerance * max(1.0, size).
rt::PyResult scaled_tolerance(const rt::PyValue& tolerance, const rt::PyValue& size);

}  // namespace ob::control
