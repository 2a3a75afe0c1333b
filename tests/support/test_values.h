#pragma once
// Runtime values written briefly, so that test cases read as tables: f(0.5), i(3), s("text"),
// L({...}) and so on, each exactly the value of that kind (i(1) is an int, never a bool).

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/value.h"

namespace ob::test_values {

using rt::PyValue;
using rt::ValueList;

inline PyValue f(double x) {
  return PyValue::from_float(x);
}
inline PyValue i(std::int64_t x) {
  return PyValue::from_int(x);
}
inline PyValue b(bool x) {
  return PyValue::from_bool(x);
}
inline PyValue c(double re, double im) {
  return PyValue::from_complex(re, im);
}
inline PyValue frac(long num, long den) {
  return PyValue::from_rational(rt::Rational(num, den));
}
inline PyValue s(const char* text) {
  return rt::make_str(text);
}
inline PyValue none() {
  return PyValue::none();
}
inline PyValue L(ValueList items) {
  return rt::make_list(std::move(items));
}
inline PyValue T(ValueList items) {
  return rt::make_tuple(std::move(items));
}
// An integer of the given number of decimal digits, all nines: beyond 64 bits.
inline PyValue big_int(int digits) {
  return PyValue::from_bigint(rt::BigInt(std::string(static_cast<std::size_t>(digits), '9')));
}

}  // namespace ob::test_values
