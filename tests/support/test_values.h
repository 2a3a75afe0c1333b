#pragma once
// Runtime values written briefly, so that test cases read as tables: f(0.5), i(3), s("text"),
// L({...}) and so on, each exactly the value of that kind (i(1) is an int, never a bool).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/value.h"

namespace ob::test_values {

using rt::BigInt;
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
inline PyValue s(std::string_view text) {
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
inline PyValue Set(ValueList items) {
  return rt::make_set(std::move(items));
}
// A Fraction (made canonical), never folded into an int: frac(4, 2) is Fraction(2, 1).
inline PyValue frac(const BigInt& num, const BigInt& den = 1) {
  return PyValue::from_rational(rt::Rational(num, den));
}

// An integer as the runtime holds it: a big int beyond 64 bits, an int within them.
inline PyValue big(const BigInt& z) {
  return PyValue::from_bigint(z);
}
inline PyValue big(std::string_view decimal) {
  return big(BigInt(std::string(decimal)));
}
// 2**k and base**exponent, to build such integers: big(pow2(64) - 1).
inline BigInt pow2(unsigned long k) {
  return BigInt(1) << k;
}
inline BigInt power(unsigned long base, unsigned long exponent) {
  BigInt n;
  mpz_ui_pow_ui(n.get_mpz_t(), base, exponent);
  return n;
}
// An integer of the given number of decimal digits, all nines: beyond 64 bits.
inline PyValue big_int(int digits) {
  return big(std::string(static_cast<std::size_t>(digits), '9'));
}

}  // namespace ob::test_values
