#include "runtime/power.h"

#include <gtest/gtest.h>

#include <limits>

#include "arithmetic_test_support.h"

namespace ob::rt {
namespace {

using namespace testing;

using BinaryOp = PyResult (*)(const PyValue&, const PyValue&);

struct BinaryCase {
  const char* name;
  PyValue a, b;
  PyResult expected;
};

void expect_cases(BinaryOp op, const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& c : cases) EXPECT_TRUE(same_result(op(c.a, c.b), c.expected)) << c.name;
}

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
const PyError kExactPowerTooLarge = PyError::unsupported("an exact power beyond 100000");

TEST(IntegerPower, ExactResultsInTheSmallestKind) {
  expect_cases(value_pow, {
                              {"2 ** 62", I(2), I(62), I(4611686018427387904)},
                              {"2 ** 63", I(2), I(63), Pow2(63)},
                              {"(-2) ** 63", I(-2), I(63), I(kMin64)},
                              {"3 ** 39", I(3), I(39), I(4052555153018976267)},
                              {"3 ** 40 restarts exactly", I(3), I(40), Big("12157665459056928801")},
                              {"0 ** 0", I(0), I(0), I(1)},
                              {"True ** 5", B(true), I(5), I(1)},
                              {"10 ** 400", I(10), I(400), Pow10(400)},
                              {"(2**64) ** 2", Pow2(64), I(2), Pow2(128)},
                              {"(2**64) ** 0", Pow2(64), I(0), I(1)},
                              {"(-2**64) ** 3", Big("-18446744073709551616"), I(3),
                               PyValue::from_bigint(-(BigInt(1) << 192))},
                          });
}

TEST(IntegerPower, NegativeExponentsGoToFloats) {
  expect_cases(value_pow, {
                              {"2 ** -1", I(2), I(-1), F(0.5)},
                              {"True ** -1", B(true), I(-1), F(1.0)},
                              {"0 ** -1", I(0), I(-1), PyError::zero_division()},
                              {"(2**64) ** -1", Pow2(64), I(-1), F(5.421010862427522e-20)},
                              {"2 ** -(2**64)", I(2), Big("-18446744073709551616"), F(0.0)},
                              {"0 ** -(2**64)", I(0), Big("-18446744073709551616"), PyError::zero_division()},
                              {"(2**1024) ** -1", Pow2(1024), I(-1), PyError::overflow()},
                          });
}

TEST(IntegerPower, SizeLimits) {
  expect_cases(value_pow, {
                              {"2 ** 2**32", I(2), I(1LL << 32), too_large()},
                              {"2 ** 4194305", I(2), I(4194305), too_large()},
                              {"2 ** 2**64", I(2), Pow2(64), too_large()},
                              {"(2**64) ** 2**64", Pow2(64), Pow2(64), too_large()},
                              {"(2**64) ** 70000", Pow2(64), I(70000), too_large()},
                              // Bases that cannot grow are answered before the bounds.
                              {"(-1) ** 2**40", I(-1), I(1LL << 40), I(1)},
                              {"(-1) ** (2**40 + 1)", I(-1), I((1LL << 40) + 1), I(-1)},
                              {"0 ** 2**40", I(0), I(1LL << 40), I(0)},
                              {"1 ** 2**62", I(1), I(1LL << 62), I(1)},
                              {"(-1) ** (2**64 + 1)", I(-1), Pow2(64, 1), I(-1)},
                              {"0 ** 2**64", I(0), Pow2(64), I(0)},
                              {"1 ** 2**64", B(true), Pow2(64), I(1)},
                          });
  PyResult largest = value_pow(I(2), I(4194304));
  ASSERT_TRUE(largest.ok());
  ASSERT_TRUE(largest.value().is(Kind::BigInt));
  EXPECT_EQ(mpz_sizeinbase(largest.value().as_bigint().get_mpz_t(), 2), 4194305u);
  EXPECT_TRUE(same_result(bigint_pow(BigInt(-3), 3), I(-27)));
  EXPECT_TRUE(same_result(bigint_pow(BigInt(0), 0), I(1)));
}

TEST(FractionPower, IntegralExponentsStayExact) {
  expect_cases(value_pow, {
                              {"Fraction(2, 3) ** 2", Q(2, 3), I(2), Q(4, 9)},
                              {"Fraction(2, 3) ** -2", Q(2, 3), I(-2), Q(9, 4)},
                              {"Fraction(-2, 3) ** -3", Q(-2, 3), I(-3), Q(-27, 8)},
                              {"Fraction(2) ** 2 stays a Fraction", Q(2), I(2), Q(4)},
                              {"Fraction(2, 3) ** True", Q(2, 3), B(true), Q(2, 3)},
                              {"Fraction(0) ** 0", Q(0), I(0), Q(1)},
                              {"Fraction(0) ** -1", Q(0), I(-1), PyError::zero_division()},
                              {"Fraction(1, 2) ** 100001", Q(1, 2), I(100001), kExactPowerTooLarge},
                              {"Fraction(0) ** -100001", Q(0), I(-100001), kExactPowerTooLarge},
                              {"Fraction(1, 2) ** Fraction(2**70)", Q(1, 2),
                               PyValue::from_rational(Rational(BigInt(1) << 70)), too_large()},
                              {"2 ** Fraction(3)", I(2), Q(3), I(8)},
                              {"2 ** Fraction(-1)", I(2), Q(-1), Q(1, 2)},
                              {"0 ** Fraction(-1)", I(0), Q(-1), PyError::zero_division()},
                              {"(2**64) ** Fraction(-1)", Pow2(64), Q(-1),
                               PyValue::from_rational(Rational(BigInt(1), BigInt(1) << 64))},
                              {"'a' ** Fraction(2)", S("a"), Q(2), type_error("**")},
                          });
}

TEST(FractionPower, OtherExponentsGoToFloats) {
  expect_cases(value_pow, {
                              {"4 ** Fraction(1, 2)", I(4), Q(1, 2), F(2.0)},
                              {"Fraction(1, 4) ** 0.5", Q(1, 4), F(0.5), F(0.5)},
                              {"2.0 ** Fraction(3)", F(2.0), Q(3), F(8.0)},
                              {"2.0 ** Fraction(1, 2)", F(2.0), Q(1, 2), F(1.4142135623730951)},
                              {"Fraction(1, 2) ** 2**70", Q(1, 2), Pow2(70), F(0.0)},
                              {"Fraction(-8) ** Fraction(1, 3)", Q(-8), Q(1, 3),
                               C(1.0000000000000002, 1.7320508075688772)},
                              {"'a' ** Fraction(1, 2)", S("a"), Q(1, 2), type_error("**")},
                              {"Fraction(4) ** (0.5+0j) is complex", Q(4), C(0.5, 0), C(2.0, 0.0)},
                          });
}

TEST(FractionPower, LargeTermsAreBounded) {
  // A numerator of 100001 bits to the 100th power would need 10**7 bits.
  PyValue wide = PyValue::from_rational(Rational(BigInt(1) << 100000, 3));
  EXPECT_TRUE(same_result(value_pow(wide, I(100)), too_large()));
  EXPECT_TRUE(same_result(value_pow(wide, I(-100)), too_large()));
  EXPECT_TRUE(value_pow(wide, I(40)).ok());
  Result<Rational> long_power = fraction_pow(Rational(3, 2), 100000);
  ASSERT_TRUE(long_power.ok());
  EXPECT_EQ(long_power.value().get_den(), BigInt(1) << 100000);
}

TEST(FloatPower, PythonSpecialCases) {
  struct Case {
    double x, y;
    PyResult expected;
  };
  const Case cases[] = {
      {0.0, 0.0, F(1.0)},
      {kNaN, -0.0, F(1.0)},
      {kNaN, 1.0, F(kNaN)},
      {1.0, kNaN, F(1.0)},
      {2.0, kNaN, F(kNaN)},
      {0.0, -1.0, PyError::zero_division()},
      {-0.0, -0.5, PyError::zero_division()},
      {0.0, -kInf, F(kInf)},
      {-2.0, kInf, F(kInf)},
      {0.5, kInf, F(0.0)},
      {-1.0, kInf, F(1.0)},
      {1.0, -kInf, F(1.0)},
      {kInf, 2.0, F(kInf)},
      {-kInf, 3.0, F(-kInf)},
      {-kInf, -3.0, F(-0.0)},
      {-kInf, 0.5, F(kInf)},
      {-0.0, 3.0, F(-0.0)},
      {-2.0, 3.0, F(-8.0)},
      {10.0, 400.0, PyError::overflow()},
      {-10.0, 401.0, PyError::overflow()},
      {1e-300, 2.0, F(0.0)},
      {2.0, -1075.0, F(0.0)},
      {-8.0, 1.0 / 3.0, C(1.0000000000000002, 1.7320508075688772)},
      {-1.0, 0.5, C(6.123233995736766e-17, 1.0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same_result(float_pow(c.x, c.y), c.expected)) << c.x << " ** " << c.y;
  }
  expect_cases(value_pow,
               {
                   {"(-8) ** (1/3)", I(-8), F(1.0 / 3.0), C(1.0000000000000002, 1.7320508075688772)},
                   {"(-8.0) ** 2.0", F(-8.0), F(2.0), F(64.0)},
                   {"10.0 ** 400", F(10.0), I(400), PyError::overflow()},
                   {"0.0 ** -1", F(0.0), I(-1), PyError::zero_division()},
                   {"0.0 ** -0.5", F(0.0), F(-0.5), PyError::zero_division()},
                   {"inf ** 2", F(kInf), I(2), F(kInf)},
                   {"nan ** 0", F(kNaN), I(0), F(1.0)},
                   {"1.0 ** nan", F(1.0), F(kNaN), F(1.0)},
                   {"2 ** 0.5", I(2), F(0.5), F(1.4142135623730951)},
                   {"(2**1024) ** 0.5", Pow2(1024), F(0.5), PyError::overflow()},
                   {"'a' ** 2", S("a"), I(2), type_error("**")},
                   {"[1] ** 2", L({I(1)}), I(2), type_error("**")},
                   {"None ** 1.0", PyValue::none(), F(1.0), type_error("**")},
               });
}

TEST(ComplexPower, IntegralAndGeneralPaths) {
  expect_cases(value_pow,
               {
                   {"(1+1j) ** 2 is exactly 2j", C(1, 1), I(2), C(0.0, 2.0)},
                   {"0j ** 0", C(0, 0), I(0), C(1, 0)},
                   {"0j ** -1", C(0, 0), I(-1), PyError::zero_division()},
                   {"0j ** 1j", C(0, 0), C(0, 1), PyError::zero_division()},
                   {"0j ** -0.5", C(0, 0), F(-0.5), PyError::zero_division()},
                   {"0j ** 0.5", C(0, 0), F(0.5), C(0, 0)},
                   {"(1+1j) ** 1e5", C(1, 1), F(1e5), PyError::overflow()},
                   {"(2+0j) ** -1 keeps Python's signed zeros", C(2, 0), I(-1), C(0.5, 0.0)},
                   {"(0-1j) ** -1 keeps Python's signed zeros", C(0, -1), I(-1), C(-0.0, 1.0)},
                   {"(1+2j) ** -3", C(1, 2), I(-3), C(-0.08800000000000001, 0.016)},
                   {"(-1.5+0.5j) ** -7", C(-1.5, 0.5), I(-7), C(0.025497600000000002, -0.0314368)},
                   {"(1+1j) ** 101 takes the general path", C(1, 1), I(101),
                    C(-1125899906842634.5, -1125899906842629.5)},
                   {"(2+3j) ** (0.5+1j)", C(2, 3), C(0.5, 1), C(-0.14332822881609453, 0.6960599701108857)},
                   {"(0.5+0.5j) ** 2.5", C(0.5, 0.5), F(2.5), C(-0.16089856322639567, 0.3884434935075094)},
                   {"2 ** 1j", I(2), C(0, 1), C(0.7692389013639721, 0.6389612763136348)},
                   {"1j ** Fraction(2)", C(0, 1), Q(2), C(-1, 0)},
                   {"1j ** 'a'", C(0, 1), S("a"), type_error("**")},
                   {"1j ** 2**1024", C(0, 1), Pow2(1024), type_error("**")},
               });
  // Infinite operands take no overflow test.
  EXPECT_TRUE(same_result(complex_pow(kInf, 0, 2, 0), C(kNaN, kNaN)));
}

TEST(FloorDivision, SignRulesOfIntegers) {
  expect_cases(value_floordiv,
               {
                   {"7 // -2", I(7), I(-2), I(-4)},
                   {"-7 // 2", I(-7), I(2), I(-4)},
                   {"-7 // -2", I(-7), I(-2), I(3)},
                   {"min // -1", I(kMin64), I(-1), Pow2(63)},
                   {"5 // 0", I(5), I(0), PyError::zero_division()},
                   {"True // True", B(true), B(true), I(1)},
                   {"(2**64 + 1) // -2", Pow2(64, 1), I(-2), Big("-9223372036854775809")},
                   {"-2**64 // 7", Big("-18446744073709551616"), I(7), I(-2635249153387078803)},
                   {"10**20 // 3", Pow10(20), I(3), Big("33333333333333333333")},
                   {"2**64 // 0", Pow2(64), I(0), PyError::zero_division()},
               });
  expect_cases(value_mod, {
                              {"7 % -2", I(7), I(-2), I(-1)},
                              {"-7 % 2", I(-7), I(2), I(1)},
                              {"-7 % -2", I(-7), I(-2), I(-1)},
                              {"min % -1", I(kMin64), I(-1), I(0)},
                              {"5 % False", I(5), B(false), PyError::zero_division()},
                              {"-2**64 % 3", Big("-18446744073709551616"), I(3), I(2)},
                              {"2**64 % -(2**64 + 7)", Pow2(64), Big("-18446744073709551623"), I(-7)},
                          });
}

TEST(FloorDivision, FloatsFollowPythonsDivmod) {
  expect_cases(value_floordiv, {
                                   {"-7.5 // 2", F(-7.5), I(2), F(-4.0)},
                                   {"-0.0 // 1", F(-0.0), I(1), F(-0.0)},
                                   {"0.0 // -1", F(0.0), I(-1), F(-0.0)},
                                   {"1 // inf", I(1), F(kInf), F(0.0)},
                                   {"-1 // inf", I(-1), F(kInf), F(-1.0)},
                                   {"inf // 1", F(kInf), I(1), F(kNaN)},
                                   {"2**1024 // 1.0", Pow2(1024), F(1.0), PyError::overflow()},
                               });
  expect_cases(value_mod, {
                              {"7.5 % 2", F(7.5), I(2), F(1.5)},
                              {"7.5 % -2", F(7.5), I(-2), F(-0.5)},
                              {"-0.0 % 1", F(-0.0), I(1), F(0.0)},
                              {"0.0 % -1", F(0.0), I(-1), F(-0.0)},
                              {"1 % -inf", I(1), F(-kInf), F(-kInf)},
                              {"-1 % inf", I(-1), F(kInf), F(kInf)},
                              {"-1e-300 % 1e300", F(-1e-300), F(1e300), F(1e300)},
                              {"5.0 % 0.0", F(5.0), F(0.0), PyError::zero_division()},
                              {"5.0 % -0.0", F(5.0), F(-0.0), PyError::zero_division()},
                              {"nan % 1", F(kNaN), I(1), F(kNaN)},
                          });
  Result<std::pair<double, double>> divmod = float_divmod(-7.5, 2.0);
  ASSERT_TRUE(divmod.ok());
  EXPECT_EQ(divmod.value(), std::pair(-4.0, 0.5));
}

TEST(FloorDivision, FractionsAndUnsupportedKinds) {
  expect_cases(value_floordiv, {
                                   {"Fraction(7, 2) // 1 is an int", Q(7, 2), I(1), I(3)},
                                   {"Fraction(-7, 2) // 2", Q(-7, 2), I(2), I(-2)},
                                   {"Fraction(7, 2) // Fraction(0)", Q(7, 2), Q(0), PyError::zero_division()},
                                   {"2**70 // Fraction(1, 2)", Pow2(70), Q(1, 2), Pow2(71)},
                                   {"Fraction(7, 2) // 0.5", Q(7, 2), F(0.5), F(7.0)},
                                   {"(1+2j) // 1", C(1, 2), I(1), type_error("//")},
                                   {"'a' // 1", S("a"), I(1), type_error("//")},
                               });
  expect_cases(value_mod, {
                              {"Fraction(7, 2) % 1", Q(7, 2), I(1), Q(1, 2)},
                              {"Fraction(-7, 2) % 2", Q(-7, 2), I(2), Q(1, 2)},
                              {"Fraction(7, 2) % -1", Q(7, 2), I(-1), Q(-1, 2)},
                              {"Fraction(4) % 2 stays a Fraction", Q(4), I(2), Q(0)},
                              {"Fraction(7, 2) % 0.5", Q(7, 2), F(0.5), F(0.0)},
                              {"'a' % 1 formats nothing", S("a"), I(1), type_error("%")},
                              {"1 % None", I(1), PyValue::none(), type_error("%")},
                          });
}

}  // namespace
}  // namespace ob::rt
