#pragma once
// Runtime values written briefly for the runtime's test tables: I(3) is an int, B(true) a bool,
// Q(1, 3) a Fraction, Pow2(64) a big int, each exactly the kind its letter names.

#include <cstdint>
#include <string_view>
#include <utility>

#include "runtime/value.h"

namespace ob::rt::testing {

inline PyValue B(bool b) {
  return PyValue::from_bool(b);
}
inline PyValue I(std::int64_t i) {
  return PyValue::from_int(i);
}
inline PyValue F(double f) {
  return PyValue::from_float(f);
}
inline PyValue C(double re, double im) {
  return PyValue::from_complex(re, im);
}
inline PyValue S(std::string_view text) {
  return make_str(text);
}
inline PyValue L(ValueList items) {
  return make_list(std::move(items));
}
inline PyValue T(ValueList items) {
  return make_tuple(std::move(items));
}
inline PyValue Set(ValueList items) {
  return make_set(std::move(items));
}
// A big integer from decimal text, or 2**exponent + offset.
inline PyValue Big(const char* decimal) {
  return PyValue::from_bigint(BigInt(decimal));
}
inline PyValue Pow2(unsigned long exponent, long offset = 0) {
  BigInt v = BigInt(1) << exponent;
  return PyValue::from_bigint(v + offset);
}
inline PyValue Pow10(unsigned long exponent) {
  BigInt v;
  mpz_ui_pow_ui(v.get_mpz_t(), 10, exponent);
  return PyValue::from_bigint(v);
}
// A Fraction exactly as given (made canonical), never folded into an int.
inline PyValue Q(long numerator, long denominator = 1) {
  return PyValue::from_rational(Rational(numerator, denominator));
}

}  // namespace ob::rt::testing
