#pragma once
// Shorthands the numeric routines repeat: the runtime's value types named without their
// namespace, runtime values (and lists of them) made from machine numbers, the one test for zero, len() of a
// list as a runtime int, a mapping over the items of an iterable, one-argument runtime functions and the
// tolerance scaled by a size. Each is the runtime's own value or operation, so results, errors
// and work steps are exactly those of the written-out expression.

#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/value.h"

namespace ob::control {

// Every routine of this library computes with these, so they are named here once.
using rt::Kind;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

inline PyValue int_value(std::int64_t i) {
  return PyValue::from_int(i);
}
inline PyValue float_value(double x) {
  return PyValue::from_float(x);
}
// A list of floats, and a list of rows of floats, as runtime lists.
PyValue float_list(const std::vector<double>& values);
PyValue float_rows(const std::vector<std::vector<double>>& rows);
// The doubles of a list of floats, as float_list's inverse.
std::vector<double> doubles_of(const PyValue& list);

// x == 0 under the runtime's equality: every zero of every kind, never a NaN. It takes no work
// step, as the runtime's equality takes none.
bool is_zero(const PyValue& x);

// Whether x is a float infinity or NaN: what an overflow leaves behind.
inline bool is_nonfinite_float(const PyValue& x) {
  return x.is(Kind::Float) && !std::isfinite(x.as_float());
}

// len(items) as a runtime int.
inline PyValue length_of(const ValueList& items) {
  return int_value(static_cast<std::int64_t>(items.size()));
}

// [f(x) for x in iterable]: the items as a loop over the iterable sees them, each passed to f
// in order; f returns a runtime result (a value, or a double and the like), the first failure
// ends the mapping. The values come back as a vector (a ValueList when f gives runtime values).
template <class F>
using MappedItem = std::remove_cvref_t<decltype(std::declval<F&>()(std::declval<const PyValue&>()).value())>;

template <class F>
rt::Result<std::vector<MappedItem<F>>> map_items(const PyValue& iterable, F f) {
  OB_TRY(ValueList items, rt::value_to_list(iterable));
  std::vector<MappedItem<F>> mapped;
  mapped.reserve(items.size());
  for (const PyValue& x : items) {
    OB_TRY(MappedItem<F> y, f(x));
    mapped.push_back(std::move(y));
  }
  return mapped;
}

// A runtime function of one argument that runs body; called with any other count of
// arguments it fails with the Type error wrong_arity.
using UnaryBody = std::function<PyResult(const PyValue&)>;
PyValue unary_function(UnaryBody body, const char* wrong_arity);

// max(a, b) without building an argument list: b only when a < b, so a tie keeps a (one
// comparison, one work step, as the max builtin of two values).
PyResult max_of(const PyValue& a, const PyValue& b);

// tolerance * max(1.0, size).
PyResult scaled_tolerance(const PyValue& tolerance, const PyValue& size);

}  // namespace ob::control
