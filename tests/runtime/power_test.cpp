/*
 * Pins down how Python's power, floor division and remainder behave on this runtime's values:
 * which kind a result has, its exact digits and which error comes back. Most tests hand a table of
 * label, left operand, right operand and expected outcome to expect_cases, together with
 * value_pow, value_floordiv or value_mod, so the choice of path by operand kind is tested along
 * with the arithmetic. Helpers such as bigint_pow, fraction_pow, float_pow, complex_pow and
 * float_divmod are also called directly, mostly through same_result. The tests share only
 * constants and can run in any order.
 */
#include "runtime/power.h"

#include <gtest/gtest.h>

#include <limits>

#include "arithmetic_test_support.h"

namespace ob::rt {
namespace power_test {

using namespace testing;
using namespace test_values;

// The one 64-bit value whose negation does not fit in 64 bits. It serves as an exact result in
// (-2) ** 63 and as the dividend in min // -1, where the quotient 2**63 needs a big integer.
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
// Expected when a Fraction base meets an integer exponent of magnitude 100001; 100000 is still
// accepted further down. It is kept apart from too_large(), which the tables expect where the size
// of the result is the obstacle.
const PyError kExactPowerTooLarge = PyError::unsupported("an exact power beyond 100000");

// The rows sit on both sides of the 64-bit edge. 2 ** 62 fits, 2 ** 63 is one more than the
// largest value and becomes big, yet (-2) ** 63 is exactly the smallest value and stays small. 3
// ** 39 is about 4.05e18 and fits, while 3 ** 40 is about 1.2e19 and must come out exact rather
// than wrapped. A big base can also shrink back, as (2**64) ** 0 does.
TEST(IntegerPower, ExactResultsInTheSmallestKind) {
  expect_cases(value_pow, {
                              {"2 ** 62", i(2), i(62), i(4611686018427387904)},
                              {"2 ** 63", i(2), i(63), big(pow2(63))},
                              {"(-2) ** 63", i(-2), i(63), i(kMin64)},
                              {"3 ** 39", i(3), i(39), i(4052555153018976267)},
                              {"3 ** 40 restarts exactly", i(3), i(40), big("12157665459056928801")},
                              {"0 ** 0", i(0), i(0), i(1)},
                              {"True ** 5", b(true), i(5), i(1)},
                              {"10 ** 400", i(10), i(400), big(power(10, 400))},
                              {"(2**64) ** 2", big(pow2(64)), i(2), big(pow2(128))},
                              {"(2**64) ** 0", big(pow2(64)), i(0), i(1)},
                              {"(-2**64) ** 3", big("-18446744073709551616"), i(3),
                               PyValue::from_bigint(-(BigInt(1) << 192))},
                          });
}

// A negative exponent turns an integer power into a float, even for True ** -1. A huge negative
// exponent underflows quietly to 0.0, but a zero base remains a division by zero whatever the
// exponent's size. The last row overflows because 2**1024 is just past the largest double, so the
// base itself cannot be converted.
TEST(IntegerPower, NegativeExponentsGoToFloats) {
  expect_cases(value_pow, {
                              {"2 ** -1", i(2), i(-1), f(0.5)},
                              {"True ** -1", b(true), i(-1), f(1.0)},
                              {"0 ** -1", i(0), i(-1), PyError::zero_division()},
                              {"(2**64) ** -1", big(pow2(64)), i(-1), f(5.421010862427522e-20)},
                              {"2 ** -(2**64)", i(2), big("-18446744073709551616"), f(0.0)},
                              {"0 ** -(2**64)", i(0), big("-18446744073709551616"), PyError::zero_division()},
                              {"(2**1024) ** -1", big(pow2(1024)), i(-1), PyError::overflow()},
                          });
}

// The limit concerns the bits of the result, not only the exponent: (2**64) ** 70000 would need
// about 64 * 70000 = 4480000 bits, beyond the 4194305 that the largest accepted power below has.
// For base -1 just the parity of the exponent counts, so 2**40 gives 1 and 2**40 + 1 gives -1,
// also when the exponent is itself a big integer.
TEST(IntegerPower, SizeLimits) {
  expect_cases(value_pow, {
                              {"2 ** 2**32", i(2), i(1LL << 32), too_large()},
                              {"2 ** 4194305", i(2), i(4194305), too_large()},
                              {"2 ** 2**64", i(2), big(pow2(64)), too_large()},
                              {"(2**64) ** 2**64", big(pow2(64)), big(pow2(64)), too_large()},
                              {"(2**64) ** 70000", big(pow2(64)), i(70000), too_large()},
                              // Bases that cannot grow are answered before the bounds.
                              {"(-1) ** 2**40", i(-1), i(1LL << 40), i(1)},
                              {"(-1) ** (2**40 + 1)", i(-1), i((1LL << 40) + 1), i(-1)},
                              {"0 ** 2**40", i(0), i(1LL << 40), i(0)},
                              {"1 ** 2**62", i(1), i(1LL << 62), i(1)},
                              {"(-1) ** (2**64 + 1)", i(-1), big(pow2(64) + 1), i(-1)},
                              {"0 ** 2**64", i(0), big(pow2(64)), i(0)},
                              {"1 ** 2**64", b(true), big(pow2(64)), i(1)},
                          });
  // The last exponent accepted for base 2, one below the refused 4194305 in the table. 2 **
  // 4194304 is a one followed by 4194304 zero bits, hence the 4194305 bits expected below. The
  // assertions stop the test before the value is read from a failed or differently typed result.
  PyResult largest = value_pow(i(2), i(4194304));
  ASSERT_TRUE(largest.ok());
  ASSERT_TRUE(largest.value().is(Kind::BigInt));
  EXPECT_EQ(mpz_sizeinbase(largest.value().as_bigint().get_mpz_t(), 2), 4194305u);
  // Called directly, bigint_pow must still reduce a small result to the plain integer form, just
  // as value_pow does in the tables.
  EXPECT_TRUE(same_result(bigint_pow(BigInt(-3), 3), i(-27)));
  EXPECT_TRUE(same_result(bigint_pow(BigInt(0), 0), i(1)));
}

// A negative exponent swaps numerator and denominator and keeps the sign: (-2/3) ** -3 is (-3/2)
// ** 3 = -27/8. A Fraction base gives a Fraction even when the result is whole, but an integer
// base with a whole Fraction exponent gives an integer, and 2 ** Fraction(-1) is the exact 1/2
// where 2 ** -1 is the float 0.5. Fraction(0) ** -100001 shows that the exponent limit is reported
// ahead of the division by zero.
TEST(FractionPower, IntegralExponentsStayExact) {
  expect_cases(value_pow, {
                              {"Fraction(2, 3) ** 2", frac(2, 3), i(2), frac(4, 9)},
                              {"Fraction(2, 3) ** -2", frac(2, 3), i(-2), frac(9, 4)},
                              {"Fraction(-2, 3) ** -3", frac(-2, 3), i(-3), frac(-27, 8)},
                              {"Fraction(2) ** 2 stays a Fraction", frac(2), i(2), frac(4)},
                              {"Fraction(2, 3) ** True", frac(2, 3), b(true), frac(2, 3)},
                              {"Fraction(0) ** 0", frac(0), i(0), frac(1)},
                              {"Fraction(0) ** -1", frac(0), i(-1), PyError::zero_division()},
                              {"Fraction(1, 2) ** 100001", frac(1, 2), i(100001), kExactPowerTooLarge},
                              {"Fraction(0) ** -100001", frac(0), i(-100001), kExactPowerTooLarge},
                              {"Fraction(1, 2) ** Fraction(2**70)", frac(1, 2),
                               PyValue::from_rational(Rational(BigInt(1) << 70)), too_large()},
                              {"2 ** Fraction(3)", i(2), frac(3), i(8)},
                              {"2 ** Fraction(-1)", i(2), frac(-1), frac(1, 2)},
                              {"0 ** Fraction(-1)", i(0), frac(-1), PyError::zero_division()},
                              {"(2**64) ** Fraction(-1)", big(pow2(64)), frac(-1),
                               PyValue::from_rational(Rational(BigInt(1), BigInt(1) << 64))},
                              {"'a' ** Fraction(2)", s("a"), frac(2), type_error("**")},
                          });
}

// An exponent that is not whole, or a float on either side, leaves exact arithmetic. The integer
// exponent 2**70 also goes to floats and underflows to 0.0, whereas the same number given as a
// Fraction is refused as too large in the test above. A negative base with a fractional exponent
// yields the principal complex root, so the cube root of -8 is near 1+1.732j and not -2.
TEST(FractionPower, OtherExponentsGoToFloats) {
  expect_cases(value_pow, {
                              {"4 ** Fraction(1, 2)", i(4), frac(1, 2), f(2.0)},
                              {"Fraction(1, 4) ** 0.5", frac(1, 4), f(0.5), f(0.5)},
                              {"2.0 ** Fraction(3)", f(2.0), frac(3), f(8.0)},
                              {"2.0 ** Fraction(1, 2)", f(2.0), frac(1, 2), f(1.4142135623730951)},
                              {"Fraction(1, 2) ** 2**70", frac(1, 2), big(pow2(70)), f(0.0)},
                              {"Fraction(-8) ** Fraction(1, 3)", frac(-8), frac(1, 3),
                               c(1.0000000000000002, 1.7320508075688772)},
                              {"'a' ** Fraction(1, 2)", s("a"), frac(1, 2), type_error("**")},
                              {"Fraction(4) ** (0.5+0j) is complex", frac(4), c(0.5, 0), c(2.0, 0.0)},
                          });
}

TEST(FractionPower, LargeTermsAreBounded) {
  // A numerator of 100001 bits to the 100th power would need 10**7 bits.
  PyValue wide = PyValue::from_rational(Rational(BigInt(1) << 100000, 3));
  // The negative exponent is refused as well, since swapping numerator and denominator does not
  // make the wide term any smaller.
  EXPECT_TRUE(same_result(value_pow(wide, i(100)), too_large()));
  EXPECT_TRUE(same_result(value_pow(wide, i(-100)), too_large()));
  // 100001 bits times 40 is 4000040, still under the limit of roughly 4.19 million bits, so the
  // same wide base is accepted here.
  EXPECT_TRUE(value_pow(wide, i(40)).ok());
  // 100000 is the largest exponent accepted for a fraction. 3 and 2 share no factor, so nothing
  // cancels and the denominator must be exactly 2**100000.
  Result<Rational> long_power = fraction_pow(Rational(3, 2), 100000);
  ASSERT_TRUE(long_power.ok());
  EXPECT_EQ(long_power.value().get_den(), BigInt(1) << 100000);
}

TEST(FloatPower, PythonSpecialCases) {
  // Holds plain doubles because float_pow is called without going through PyValue; the expected
  // side is a full result, so that errors and complex values fit in the same table.
  struct Case {
    double x, y;
    PyResult expected;
  };
  // Zero to a finite negative power is an error, but to minus infinity it is infinity. Odd whole
  // exponents keep the sign of the base, which is why -inf ** -3 is -0.0. Results past about
  // 1.8e308 are overflow errors, while tiny ones become 0.0 silently: 2 ** -1075 is half the
  // smallest subnormal and rounds to zero. The tiny real part in (-1) ** 0.5 is the rounding of
  // cos(pi/2) and belongs to the expected digits.
  const Case cases[] = {
      {0.0, 0.0, f(1.0)},
      {kNaN, -0.0, f(1.0)},
      {kNaN, 1.0, f(kNaN)},
      {1.0, kNaN, f(1.0)},
      {2.0, kNaN, f(kNaN)},
      {0.0, -1.0, PyError::zero_division()},
      {-0.0, -0.5, PyError::zero_division()},
      {0.0, -kInf, f(kInf)},
      {-2.0, kInf, f(kInf)},
      {0.5, kInf, f(0.0)},
      {-1.0, kInf, f(1.0)},
      {1.0, -kInf, f(1.0)},
      {kInf, 2.0, f(kInf)},
      {-kInf, 3.0, f(-kInf)},
      {-kInf, -3.0, f(-0.0)},
      {-kInf, 0.5, f(kInf)},
      {-0.0, 3.0, f(-0.0)},
      {-2.0, 3.0, f(-8.0)},
      {10.0, 400.0, PyError::overflow()},
      {-10.0, 401.0, PyError::overflow()},
      {1e-300, 2.0, f(0.0)},
      {2.0, -1075.0, f(0.0)},
      {-8.0, 1.0 / 3.0, c(1.0000000000000002, 1.7320508075688772)},
      {-1.0, 0.5, c(6.123233995736766e-17, 1.0)},
  };
  // The loop variable hides the c(...) used in the tables, so that call cannot be written inside
  // this loop.
  for (const Case& c : cases) {
    // Goes through same_result because some rows expect NaN, which == would report as unequal to
    // itself.
    EXPECT_TRUE(same_result(float_pow(c.x, c.y), c.expected)) << c.x << " ** " << c.y;
  }
  // The same rules reached through value_pow, with integers mixed in. (2**1024) ** 0.5 overflows
  // although 2**512 would fit in a double, because the base is converted first.
  expect_cases(value_pow,
               {
                   {"(-8) ** (1/3)", i(-8), f(1.0 / 3.0), c(1.0000000000000002, 1.7320508075688772)},
                   {"(-8.0) ** 2.0", f(-8.0), f(2.0), f(64.0)},
                   {"10.0 ** 400", f(10.0), i(400), PyError::overflow()},
                   {"0.0 ** -1", f(0.0), i(-1), PyError::zero_division()},
                   {"0.0 ** -0.5", f(0.0), f(-0.5), PyError::zero_division()},
                   {"inf ** 2", f(kInf), i(2), f(kInf)},
                   {"nan ** 0", f(kNaN), i(0), f(1.0)},
                   {"1.0 ** nan", f(1.0), f(kNaN), f(1.0)},
                   {"2 ** 0.5", i(2), f(0.5), f(1.4142135623730951)},
                   {"(2**1024) ** 0.5", big(pow2(1024)), f(0.5), PyError::overflow()},
                   {"'a' ** 2", s("a"), i(2), type_error("**")},
                   {"[1] ** 2", L({i(1)}), i(2), type_error("**")},
                   {"None ** 1.0", PyValue::none(), f(1.0), type_error("**")},
               });
}

// A small whole exponent must give exactly 2j for (1+1j) ** 2, with no rounding residue in the
// real part. At exponent 101 the general path is expected, and its rounding shows: the true value
// is -2**50 in both parts, -1125899906842624, while the expected digits are off by 10.5 and 5.5.
// Do not tidy those digits. An exponent too big for a double is expected as a type error here, not
// as an overflow.
TEST(ComplexPower, IntegralAndGeneralPaths) {
  expect_cases(value_pow,
               {
                   {"(1+1j) ** 2 is exactly 2j", c(1, 1), i(2), c(0.0, 2.0)},
                   {"0j ** 0", c(0, 0), i(0), c(1, 0)},
                   {"0j ** -1", c(0, 0), i(-1), PyError::zero_division()},
                   {"0j ** 1j", c(0, 0), c(0, 1), PyError::zero_division()},
                   {"0j ** -0.5", c(0, 0), f(-0.5), PyError::zero_division()},
                   {"0j ** 0.5", c(0, 0), f(0.5), c(0, 0)},
                   {"(1+1j) ** 1e5", c(1, 1), f(1e5), PyError::overflow()},
                   {"(2+0j) ** -1 keeps Python's signed zeros", c(2, 0), i(-1), c(0.5, 0.0)},
                   {"(0-1j) ** -1 keeps Python's signed zeros", c(0, -1), i(-1), c(-0.0, 1.0)},
                   {"(1+2j) ** -3", c(1, 2), i(-3), c(-0.08800000000000001, 0.016)},
                   {"(-1.5+0.5j) ** -7", c(-1.5, 0.5), i(-7), c(0.025497600000000002, -0.0314368)},
                   {"(1+1j) ** 101 takes the general path", c(1, 1), i(101),
                    c(-1125899906842634.5, -1125899906842629.5)},
                   {"(2+3j) ** (0.5+1j)", c(2, 3), c(0.5, 1), c(-0.14332822881609453, 0.6960599701108857)},
                   {"(0.5+0.5j) ** 2.5", c(0.5, 0.5), f(2.5), c(-0.16089856322639567, 0.3884434935075094)},
                   {"2 ** 1j", i(2), c(0, 1), c(0.7692389013639721, 0.6389612763136348)},
                   {"1j ** Fraction(2)", c(0, 1), frac(2), c(-1, 0)},
                   {"1j ** 'a'", c(0, 1), s("a"), type_error("**")},
                   {"1j ** 2**1024", c(0, 1), big(pow2(1024)), type_error("**")},
               });
  // Infinite operands take no overflow test.
  EXPECT_TRUE(same_result(complex_pow(kInf, 0, 2, 0), c(kNaN, kNaN)));
}

// Quotients round toward minus infinity where C++ truncates: 7 / -2 is -3.5 and gives -4, not -3.
// The smallest integer divided by -1 would overflow in 64-bit arithmetic and needs a big result.
// Big operands may give small results, as -2**64 // 7 does.
TEST(FloorDivision, SignRulesOfIntegers) {
  expect_cases(value_floordiv,
               {
                   {"7 // -2", i(7), i(-2), i(-4)},
                   {"-7 // 2", i(-7), i(2), i(-4)},
                   {"-7 // -2", i(-7), i(-2), i(3)},
                   {"min // -1", i(kMin64), i(-1), big(pow2(63))},
                   {"5 // 0", i(5), i(0), PyError::zero_division()},
                   {"True // True", b(true), b(true), i(1)},
                   {"(2**64 + 1) // -2", big(pow2(64) + 1), i(-2), big("-9223372036854775809")},
                   {"-2**64 // 7", big("-18446744073709551616"), i(7), i(-2635249153387078803)},
                   {"10**20 // 3", big(power(10, 20)), i(3), big("33333333333333333333")},
                   {"2**64 // 0", big(pow2(64)), i(0), PyError::zero_division()},
               });
  // The remainder takes the divisor's sign and satisfies a = q * b + r: for 7 and -2 that is 7 =
  // -4 * -2 - 1. In the last row the quotient is -1, so the remainder is 2**64 - (2**64 + 7) = -7.
  expect_cases(value_mod, {
                              {"7 % -2", i(7), i(-2), i(-1)},
                              {"-7 % 2", i(-7), i(2), i(1)},
                              {"-7 % -2", i(-7), i(-2), i(-1)},
                              {"min % -1", i(kMin64), i(-1), i(0)},
                              {"5 % False", i(5), b(false), PyError::zero_division()},
                              {"-2**64 % 3", big("-18446744073709551616"), i(3), i(2)},
                              {"2**64 % -(2**64 + 7)", big(pow2(64)), big("-18446744073709551623"), i(-7)},
                          });
}

TEST(FloorDivision, FloatsFollowPythonsDivmod) {
  // -1 // inf is -1.0 because the true quotient lies just below zero and is floored. A zero
  // quotient keeps the sign of the division, and inf // 1 is NaN rather than infinity.
  expect_cases(value_floordiv, {
                                   {"-7.5 // 2", f(-7.5), i(2), f(-4.0)},
                                   {"-0.0 // 1", f(-0.0), i(1), f(-0.0)},
                                   {"0.0 // -1", f(0.0), i(-1), f(-0.0)},
                                   {"1 // inf", i(1), f(kInf), f(0.0)},
                                   {"-1 // inf", i(-1), f(kInf), f(-1.0)},
                                   {"inf // 1", f(kInf), i(1), f(kNaN)},
                                   {"2**1024 // 1.0", big(pow2(1024)), f(1.0), PyError::overflow()},
                               });
  // When the truncated remainder and the divisor differ in sign, the divisor is added: 7.5 % -2 is
  // 1.5 - 2 = -0.5. For -1e-300 % 1e300 that sum rounds to the divisor itself, so the result may
  // equal it. A zero remainder takes the divisor's sign.
  expect_cases(value_mod, {
                              {"7.5 % 2", f(7.5), i(2), f(1.5)},
                              {"7.5 % -2", f(7.5), i(-2), f(-0.5)},
                              {"-0.0 % 1", f(-0.0), i(1), f(0.0)},
                              {"0.0 % -1", f(0.0), i(-1), f(-0.0)},
                              {"1 % -inf", i(1), f(-kInf), f(-kInf)},
                              {"-1 % inf", i(-1), f(kInf), f(kInf)},
                              {"-1e-300 % 1e300", f(-1e-300), f(1e300), f(1e300)},
                              {"5.0 % 0.0", f(5.0), f(0.0), PyError::zero_division()},
                              {"5.0 % -0.0", f(5.0), f(-0.0), PyError::zero_division()},
                              {"nan % 1", f(kNaN), i(1), f(kNaN)},
                          });
  // The pair holds the quotient first and then the remainder: -4 * 2 + 0.5 = -7.5.
  Result<std::pair<double, double>> divmod = float_divmod(-7.5, 2.0);
  ASSERT_TRUE(divmod.ok());
  EXPECT_EQ(divmod.value(), std::pair(-4.0, 0.5));
}

TEST(FloorDivision, FractionsAndUnsupportedKinds) {
  // Flooring a fraction yields an integer, so 2**70 // (1/2) is the plain integer 2**71. One float
  // operand is enough to make the result a float, and complex numbers have no floor division.
  expect_cases(value_floordiv,
               {
                   {"Fraction(7, 2) // 1 is an int", frac(7, 2), i(1), i(3)},
                   {"Fraction(-7, 2) // 2", frac(-7, 2), i(2), i(-2)},
                   {"Fraction(7, 2) // Fraction(0)", frac(7, 2), frac(0), PyError::zero_division()},
                   {"2**70 // Fraction(1, 2)", big(pow2(70)), frac(1, 2), big(pow2(71))},
                   {"Fraction(7, 2) // 0.5", frac(7, 2), f(0.5), f(7.0)},
                   {"(1+2j) // 1", c(1, 2), i(1), type_error("//")},
                   {"'a' // 1", s("a"), i(1), type_error("//")},
               });
  // Unlike the quotient, the remainder of a fraction stays a Fraction, even when it is zero. For
  // -7/2 and 2 the quotient is floor(-1.75) = -2, which leaves -7/2 + 4 = 1/2.
  expect_cases(value_mod, {
                              {"Fraction(7, 2) % 1", frac(7, 2), i(1), frac(1, 2)},
                              {"Fraction(-7, 2) % 2", frac(-7, 2), i(2), frac(1, 2)},
                              {"Fraction(7, 2) % -1", frac(7, 2), i(-1), frac(-1, 2)},
                              {"Fraction(4) % 2 stays a Fraction", frac(4), i(2), frac(0)},
                              {"Fraction(7, 2) % 0.5", frac(7, 2), f(0.5), f(0.0)},
                              {"'a' % 1 formats nothing", s("a"), i(1), type_error("%")},
                              {"1 % None", i(1), PyValue::none(), type_error("%")},
                          });
}

}  // namespace power_test
}  // namespace ob::rt
