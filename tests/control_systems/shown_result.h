#pragma once
// Runtime values written briefly, and a result shown as one text: the value's repr (so 3 and
// 3.0 differ) or the error's debug text. Cases become tables of expected texts.

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/text_forms.h"
#include "runtime/value.h"

namespace ob::control::test_values {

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

inline std::string shown(const rt::PyResult& result) {
  return result ? rt::value_repr(result.value()) : result.error().debug_text();
}
inline std::string shown(const rt::Status& status) {
  return status ? "None" : status.error().debug_text();
}
// The debug text of a refusal with this message.
inline std::string refused(const std::string& message) {
  return "Value(\"" + message + "\")";
}

}  // namespace ob::control::test_values
