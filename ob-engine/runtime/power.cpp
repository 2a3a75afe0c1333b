/*
 * Computes **, // and % for the runtime's numbers, choosing the method by operand kinds. Exact
 * operands stay exact where the result is: 64-bit arithmetic comes first, GMP takes over when it
 * overflows, and size limits refuse huge powers before any memory is spent on them. Other real
 * operands go through doubles, and a negative base with a fractional exponent moves on from
 * float_pow to complex_pow. Floor division and remainder share one dispatcher, so both parts
 * follow from the same division rule.
 */
#include "runtime/power.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/numeric_operands.h"
#include "runtime/special_operands.h"

namespace ob::rt {
namespace {

// The largest exponent magnitude that fraction_pow accepts, in either direction.
constexpr std::int64_t kMaxFractionExponent = 100000;
// Only bases of magnitude 2 or more are tested against this. Their powers from here on would
// exceed the bit limit of bigint_pow anyway, so the early refusal gives the same error.
constexpr std::int64_t kMaxSmallIntExponent = std::int64_t{1} << 32;

// Square-and-multiply from the lowest bit of a positive exponent.
ComplexPair complex_power_by_squaring(ComplexPair base, std::int64_t n) {
  ComplexPair r{1.0, 0.0};
  ComplexPair p = base;
  // For n = 5, binary 101, r takes p at the first bit, skips p squared, and takes p to the fourth.
  // The caller limits n to 100, so the mask cannot overflow.
  for (std::int64_t mask = 1; mask <= n; mask <<= 1) {
    if (n & mask) r = complex_product(r, p);
    p = complex_product(p, p);
  }
  return r;
}

Result<ComplexPair> complex_integral_power(ComplexPair base, std::int64_t n) {
  if (n == 0) return ComplexPair{1.0, 0.0};
  if (n > 0) return complex_power_by_squaring(base, n);
  // A zero base ends as a zero divisor here and so gives the division error.
  return complex_quotient({1.0, 0.0}, complex_power_by_squaring(base, -n));
}

// Works in polar form: the length is modulus**c / exp(angle * d) and the phase is angle * c + d *
// log(modulus). For (-4) ** 0.5 the modulus is 4 and the angle pi, so the length is 2 and the
// phase pi/2, which is about 2j.
Result<ComplexPair> complex_general_power(double a, double b, double c, double d) {
  // Comes before the zero base test, so that 0 ** 0 is 1.
  if (c == 0.0 && d == 0.0) return ComplexPair{1.0, 0.0};
  if (a == 0.0 && b == 0.0) {
    if (d != 0.0 || c < 0.0) return PyError::zero_division();  // a NaN d counts as not 0
    return ComplexPair{0.0, 0.0};
  }
  double modulus = std::hypot(a, b);
  double length = std::pow(modulus, c);
  double angle = std::atan2(b, a);
  double phase = angle * c;
  if (d != 0.0) {
    length /= std::exp(angle * d);
    phase += d * std::log(modulus);
  }
  return ComplexPair{length * std::cos(phase), length * std::sin(phase)};
}

// Both operands as doubles and their float power.
PyResult real_pow(const PyValue& a, const PyValue& b) {
  OB_TRY(auto xy, both_to_float(a, b));
  return float_pow(xy.first, xy.second);
}

// The integral exponent that a Fraction pair is raised by: an int or bool, or a whole
// Fraction; nothing for any other exponent.
Result<std::optional<std::int64_t>> integral_exponent(const PyValue& exponent) {
  if (exponent.is_small_int()) return std::optional<std::int64_t>(exponent.as_int());
  if (!exponent.is(Kind::Fraction) || exponent.as_fraction().get_den() != 1) {
    // A big int exponent also ends here, so a Fraction raised to one is computed with doubles.
    return std::optional<std::int64_t>();
  }
  mpz_srcptr numerator = exponent.as_fraction().get_num_mpz_t();
  if (!mpz_fits_slong_p(numerator)) return integer_too_large();
  return std::optional<std::int64_t>(mpz_get_si(numerator));
}

PyResult fraction_value_of(Result<Rational> power) {
  if (!power.ok()) return std::move(power).error();
  return fraction_value(std::move(power).value());
}

// Either operand a Fraction.
PyResult fraction_operand_pow(const PyValue& base, const PyValue& exponent) {
  OB_TRY(std::optional<std::int64_t> n, integral_exponent(exponent));
  if (!n) {
    if (is_real_number(base) || base.is(Kind::Fraction)) return real_pow(base, exponent);
    return unsupported_operand("**");
  }
  if (base.is_integer()) {
    // With an integer base the exponent must be the Fraction, so it is replaced by its whole value
    // and dispatched again: 2 ** Fraction(3, 1) gives the integer 8. No Fraction is left, so this
    // cannot recurse a second time.
    if (*n >= 0) return value_pow(base, PyValue::from_int(*n));
    return fraction_value_of(fraction_pow(to_rational(base), *n));
  }
  if (base.is(Kind::Float) || base.is(Kind::Mpf)) return real_pow(base, exponent);
  if (base.is(Kind::Fraction)) return fraction_value_of(fraction_pow(base.as_fraction(), *n));
  return unsupported_operand("**");
}

PyResult small_int_pow(std::int64_t base, std::int64_t n) {
  if (n < 0) {
    if (base == 0) return PyError::zero_division();
    // A negative exponent leaves the integers: 2 ** -1 is the float 0.5.
    return float_pow(static_cast<double>(base), static_cast<double>(n));
  }
  // The bases -1, 0 and 1 are answered before the exponent limit, since their powers stay small
  // for any n.
  if (base == -1) return PyValue::from_int(n % 2 == 0 ? 1 : -1);
  if (base == 0) return PyValue::from_int(n == 0 ? 1 : 0);
  if (base == 1) return PyValue::from_int(1);
  if (n >= kMaxSmallIntExponent) return integer_too_large();
  std::int64_t result = 1;
  std::int64_t square = base;
  for (std::int64_t bits = n;;) {
    // An overflow leaves a wrapped value in result or square. Both are dropped, and the power
    // starts again from the base with big integers.
    if ((bits & 1) && __builtin_mul_overflow(result, square, &result)) break;
    bits >>= 1;
    // Returning before the next squaring matters: a square that no remaining bit needs could
    // overflow and force the slow path. For 3 ** 5 the result goes 3, then 243, and 81 is not
    // squared.
    if (bits == 0) return PyValue::from_int(result);
    if (__builtin_mul_overflow(square, square, &square)) break;
  }
  return bigint_pow(BigInt(static_cast<long>(base)), static_cast<std::uint64_t>(n));
}

// One operand a big int, the other a bool, int or big int.
PyResult bigint_operand_pow(const PyValue& a, const PyValue& b) {
  IntegerView base(a), exponent(b);
  if (exponent.sign() < 0) return real_pow(a, b);
  if (base.sign() == 0) return PyValue::from_int(0);
  // Settled before the exponent has to fit a long, so (-1) ** (10 ** 30) is still 1.
  if (mpz_cmp_si(base.get(), 1) == 0) return PyValue::from_int(1);
  if (mpz_cmp_si(base.get(), -1) == 0) return PyValue::from_int(mpz_odd_p(exponent.get()) ? -1 : 1);
  if (!mpz_fits_slong_p(exponent.get())) return integer_too_large();
  return bigint_pow(to_bigint(a), static_cast<std::uint64_t>(mpz_get_si(exponent.get())));
}

// Refuses a power whose result would have more than kMaxExactIntegerBits bits, judged from
// (bits - 1) * n, a lower bound of its size.
bool power_exceeds_exact_bits(mpz_srcptr base, std::uint64_t n) {
  std::uint64_t bits = mpz_sgn(base) == 0 ? 0 : mpz_sizeinbase(base, 2);
  // Magnitudes 0 and 1 do not grow, whatever n is.
  if (bits <= 1) return false;
  std::uint64_t estimate;
  // A product too large for 64 bits counts as exceeding the limit. For base 1000, which has 10
  // bits, n = 400000 gives 3600000 and passes, while n = 500000 gives 4500000 and is refused.
  return __builtin_mul_overflow(bits - 1, n, &estimate) || estimate > kMaxExactIntegerBits;
}

enum class DivPart { Quotient, Remainder };

PyResult small_int_floor_division(std::int64_t x, std::int64_t y, DivPart part) {
  if (y == 0) return PyError::zero_division();
  // This quotient, 2**63, does not fit 64 bits, and the C++ division would be undefined, for the
  // remainder as well.
  if (x == std::numeric_limits<std::int64_t>::min() && y == -1) {
    return part == DivPart::Quotient ? PyValue::from_bigint(-BigInt(static_cast<long>(x)))
                                     : PyValue::from_int(0);
  }
  std::int64_t q = x / y;
  std::int64_t r = x % y;
  // C++ truncates toward zero, while Python floors and gives the remainder the divisor's sign. For
  // -7 and 2, q = -3 and r = -1 become -4 and 1.
  if (r != 0 && (r < 0) != (y < 0)) {
    q -= 1;
    r += y;
  }
  return PyValue::from_int(part == DivPart::Quotient ? q : r);
}

PyResult bigint_floor_division(const PyValue& a, const PyValue& b, DivPart part) {
  IntegerView x(a), y(b);
  if (y.sign() == 0) return PyError::zero_division();
  BigInt q, r;
  // GMP's floor variant already gives the remainder the sign of y, so no correction follows.
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get(), y.get());
  return PyValue::from_bigint(part == DivPart::Quotient ? std::move(q) : std::move(r));
}

PyResult fraction_floor_division(const PyValue& a, const PyValue& b, DivPart part) {
  RationalView x(a), y(b);
  if (y.sign() == 0) return PyError::zero_division();
  Rational quotient;
  mpq_div(quotient.get_mpq_t(), x.get(), y.get());
  BigInt floor;
  // The remainder is x - y * floor(x / y). For 7/2 and 2/3 the quotient 21/4 floors to 5, and 7/2
  // - 10/3 leaves 1/6.
  mpz_fdiv_q(floor.get_mpz_t(), quotient.get_num_mpz_t(), quotient.get_den_mpz_t());
  if (part == DivPart::Quotient) return PyValue::from_bigint(std::move(floor));
  Rational product, remainder;
  mpq_mul(product.get_mpq_t(), y.get(), Rational(floor).get_mpq_t());
  mpq_sub(remainder.get_mpq_t(), x.get(), product.get_mpq_t());
  // mpq_sub leaves lowest terms, which fraction_value requires.
  return fraction_value(std::move(remainder));
}

PyResult floor_division(const PyValue& a, const PyValue& b, DivPart part, const char* op) {
  // Exact pairs are taken first. Integers also count as real numbers below, and would lose digits
  // as doubles if they got that far.
  if (a.is_small_int() && b.is_small_int()) return small_int_floor_division(a.as_int(), b.as_int(), part);
  if (is_bigint_pair(a, b)) return bigint_floor_division(a, b, part);
  if (is_fraction_pair(a, b)) return fraction_floor_division(a, b, part);
  bool as_floats = is_fraction_float_pair(a, b) || (is_real_number(a) && is_real_number(b));
  if (!as_floats) return unsupported_operand(op);
  OB_TRY(auto xy, both_to_float(a, b));
  OB_TRY(auto divmod, float_divmod(xy.first, xy.second));
  return PyValue::from_float(part == DivPart::Quotient ? divmod.first : divmod.second);
}

}  // namespace

PyResult value_pow(const PyValue& a, const PyValue& b) {
  if (auto handed = hand_over_special_operands(a, b, "**")) return std::move(*handed);
  // Tested before the Fraction branch, so a complex number with a Fraction is computed as complex
  // whenever both convert.
  if (auto c = complex_operands(a, b)) {
    return complex_pow(c->first.first, c->first.second, c->second.first, c->second.second);
  }
  if (either_is(a, b, Kind::Fraction)) return fraction_operand_pow(a, b);
  if (a.is_small_int() && b.is_small_int()) return small_int_pow(a.as_int(), b.as_int());
  if (is_bigint_pair(a, b)) return bigint_operand_pow(a, b);
  if (is_real_number(a) && is_real_number(b)) return real_pow(a, b);
  return unsupported_operand("**");
}

PyResult value_floordiv(const PyValue& a, const PyValue& b) {
  return floor_division(a, b, DivPart::Quotient, "//");
}

PyResult value_mod(const PyValue& a, const PyValue& b) {
  return floor_division(a, b, DivPart::Remainder, "%");
}

PyResult float_pow(double x, double y) {
  // The order of these tests follows Python: NaN ** 0 is 1, and so is 1 ** NaN, while other NaN
  // operands give NaN.
  if (y == 0.0) return PyValue::from_float(1.0);
  if (std::isnan(x)) return PyValue::from_float(x);
  if (std::isnan(y)) return PyValue::from_float(x == 1.0 ? 1.0 : y);
  bool y_finite = std::isfinite(y);
  if (y_finite && y < 0.0 && x == 0.0) return PyError::zero_division();
  // An infinite base takes pow's IEEE result, as for every infinite operand.
  if (y_finite && std::isfinite(x) && x < 0.0 && y != std::trunc(y)) return complex_pow(x, 0.0, y, 0.0);
  double r = std::pow(x, y);
  // Zero to a negative power has already failed, so an infinity from finite operands is an
  // overflow, as in 10.0 ** 400. An infinite operand may give an infinite result.
  if (std::isfinite(x) && y_finite && std::isinf(r)) return PyError::overflow();
  return PyValue::from_float(r);
}

PyResult complex_pow(double a, double b, double c, double d) {
  // Small whole exponents are multiplied out, which makes (1+2j) ** 2 exactly -3+4j. A NaN
  // exponent fails the comparisons, so the cast below only sees values within 100.
  bool small_integral = d == 0.0 && c == std::trunc(c) && std::fabs(c) <= 100.0;
  Result<ComplexPair> power = small_integral ? complex_integral_power({a, b}, static_cast<std::int64_t>(c))
                                             : complex_general_power(a, b, c, d);
  if (!power.ok()) return std::move(power).error();
  auto [re, im] = power.value();
  bool operands_finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
  // With finite operands a NaN part counts as overflow too, since it comes from infinities met on
  // the way.
  if (operands_finite && !(std::isfinite(re) && std::isfinite(im))) return PyError::overflow();
  return PyValue::from_complex(re, im);
}

PyResult bigint_pow(const BigInt& base, std::uint64_t n) {
  // Must come before mpz_pow_ui, which would try to allocate the whole result.
  if (power_exceeds_exact_bits(base.get_mpz_t(), n)) return integer_too_large();
  BigInt power;
  mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), n);
  return PyValue::from_bigint(std::move(power));
}

Result<Rational> fraction_pow(const Rational& q, std::int64_t n) {
  // Also ensures that negating n below cannot overflow.
  if (n > kMaxFractionExponent || n < -kMaxFractionExponent) {
    return PyError::unsupported("an exact power beyond 100000");
  }
  Rational base = q;
  if (n < 0) {
    if (sgn(q) == 0) return PyError::zero_division();
    // Inverting first lets one positive power serve both signs: (2/3) ** -2 becomes (3/2) ** 2, or
    // 9/4.
    mpq_inv(base.get_mpq_t(), q.get_mpq_t());
    n = -n;
  }
  // The exponent bound alone still lets a large numerator or denominator grow without
  // limit; both are held to the integer size bound.
  auto un = static_cast<std::uint64_t>(n);
  if (power_exceeds_exact_bits(base.get_num_mpz_t(), un) ||
      power_exceeds_exact_bits(base.get_den_mpz_t(), un)) {
    return integer_too_large();
  }
  Rational power;
  // The powers of two coprime numbers are coprime, so the result is in lowest terms without
  // reducing it.
  mpz_pow_ui(power.get_num_mpz_t(), base.get_num_mpz_t(), un);
  mpz_pow_ui(power.get_den_mpz_t(), base.get_den_mpz_t(), un);
  return power;
}

Result<std::pair<double, double>> float_divmod(double x, double y) {
  if (y == 0.0) return PyError::zero_division();
  double mod = std::fmod(x, y);
  double div = (x - mod) / y;
  if (mod != 0.0) {  // NaN counts as non-zero
    // fmod takes the sign of x, so a remainder of the wrong sign moves by one divisor. For -7.0
    // and 2.0, mod = -1 and div = -3 become 1 and -4.
    if ((y < 0.0) != (mod < 0.0)) {
      mod += y;
      div -= 1.0;
    }
  } else {
    // A zero remainder takes the divisor's sign, so 4.0 % -2.0 is -0.0.
    mod = std::copysign(0.0, y);
  }
  double floordiv;
  if (div != 0.0) {
    floordiv = std::floor(div);
    // div should be whole but may carry a rounding error; if it fell just below an integer, floor
    // went one too low, and this restores it.
    if (div - floordiv > 0.5) floordiv += 1.0;
  } else {
    // Keeps the sign of a zero quotient: -0.0 // 5.0 is -0.0.
    floordiv = std::copysign(0.0, x / y);
  }
  return std::pair{floordiv, mod};
}

}  // namespace ob::rt
