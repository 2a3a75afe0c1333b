#pragma once
// Kind tests and exact views of number operands, shared by the arithmetic operators.

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/value.h"

namespace ob::rt {

// The largest magnitude, in bits, that an exact integer result may have.
inline constexpr std::uint64_t kMaxExactIntegerBits = std::uint64_t{1} << 22;

// Unsupported "an integer beyond 64 bits": the refusal of an exact result that is too large.
inline PyError integer_too_large() {
  return PyError::unsupported("an integer beyond 64 bits");
}

// Whether a magnitude exceeds kMaxExactIntegerBits.
inline bool exceeds_exact_bits(mpz_srcptr value) {
  return mpz_sizeinbase(value, 2) > kMaxExactIntegerBits;
}

inline bool either_is(const PyValue& a, const PyValue& b, Kind kind) {
  return a.is(kind) || b.is(kind);
}

// bool, int, big int or Fraction.
inline bool is_exact_number(const PyValue& v) {
  return v.is_integer() || v.is(Kind::Fraction);
}

// bool, int, big int, float or mpf: the kinds that the operators compute with as doubles.
inline bool is_real_number(const PyValue& v) {
  return v.is_integer() || v.is(Kind::Float) || v.is(Kind::Mpf);
}

// One a big int and the other a bool, int or big int.
inline bool is_bigint_pair(const PyValue& a, const PyValue& b) {
  return either_is(a, b, Kind::BigInt) && a.is_integer() && b.is_integer();
}

// Either a Fraction and the other a bool, int, big int or Fraction.
inline bool is_fraction_pair(const PyValue& a, const PyValue& b) {
  return either_is(a, b, Kind::Fraction) && is_exact_number(a) && is_exact_number(b);
}

// A Fraction with a float, in either order.
inline bool is_fraction_float_pair(const PyValue& a, const PyValue& b) {
  return (a.is(Kind::Fraction) && b.is(Kind::Float)) || (a.is(Kind::Float) && b.is(Kind::Fraction));
}

// An integer operand (bool, int or big int) as GMP reads it: a big int is not copied and a
// 64-bit value needs no allocation.
class IntegerView {
 public:
  explicit IntegerView(const PyValue& integer);
  IntegerView(const IntegerView&) = delete;
  IntegerView& operator=(const IntegerView&) = delete;
  mpz_srcptr get() const { return ptr_; }
  int sign() const { return mpz_sgn(ptr_); }

 private:
  mp_limb_t limb_ = 0;
  mpz_t local_;
  mpz_srcptr ptr_;
};

// An exact operand (bool, int, big int or Fraction) as a GMP rational, read-only.
class RationalView {
 public:
  explicit RationalView(const PyValue& exact);
  RationalView(const RationalView&) = delete;
  RationalView& operator=(const RationalView&) = delete;
  mpq_srcptr get() const { return ptr_; }
  int sign() const { return mpq_sgn(ptr_); }

 private:
  std::optional<IntegerView> numerator_;  // for an integer operand
  mp_limb_t one_ = 1;
  mpq_t local_;
  mpq_srcptr ptr_;
};

BigInt to_bigint(const PyValue& integer);
Rational to_rational(const PyValue& exact);

// A Fraction value of a rational that is already in lowest terms (as GMP's own
// operations leave it), without reducing it again.
PyValue fraction_value(Rational canonical);

using ComplexPair = std::pair<double, double>;

// Either operand complex, and both convert with value_to_complex: the two (re, im) pairs.
std::optional<std::pair<ComplexPair, ComplexPair>> complex_operands(const PyValue& a, const PyValue& b);

// x + y, x - y and x * y of two complex numbers, as Python computes them (a real operand takes
// part as (x, 0.0)). The operators and the typed fast paths share these, so both round alike.
inline ComplexPair complex_sum(ComplexPair x, ComplexPair y) {
  return {x.first + y.first, x.second + y.second};
}
inline ComplexPair complex_difference(ComplexPair x, ComplexPair y) {
  return {x.first - y.first, x.second - y.second};
}
inline ComplexPair complex_product(ComplexPair x, ComplexPair y) {
  return {x.first * y.first - x.second * y.second, x.second * y.first + x.first * y.second};
}

// x / y by Smith's scaled method, as Python divides complex numbers; nothing for a zero
// divisor. Inline, so that the typed fast paths' loops keep it in registers.
inline std::optional<ComplexPair> complex_quotient_if_defined(ComplexPair x, ComplexPair y) {
  auto [c, d] = y;
  if (std::fabs(c) >= std::fabs(d)) {
    if (c == 0.0) return std::nullopt;
    double r = d / c;
    double den = c + d * r;
    return ComplexPair{(x.first + x.second * r) / den, (x.second - x.first * r) / den};
  }
  if (std::fabs(d) >= std::fabs(c)) {
    double r = c / d;
    double den = c * r + d;
    return ComplexPair{(x.first * r + x.second) / den, (x.second * r - x.first) / den};
  }
  return ComplexPair{std::nan(""), std::nan("")};
}

// x / y as above; a zero divisor fails.
Result<ComplexPair> complex_quotient(ComplexPair x, ComplexPair y);

// abs() of a complex number: infinite when a part is, NaN when a part is NaN, and the Overflow
// error when the modulus of finite parts passes the largest double.
Result<double> complex_magnitude(double re, double im);

// Both operands as doubles through value_to_float, the left one first.
Result<std::pair<double, double>> both_to_float(const PyValue& a, const PyValue& b);

}  // namespace ob::rt
