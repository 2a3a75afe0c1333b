#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <limits>

#include "arithmetic_test_support.h"

namespace ob::rt {
namespace {

using namespace testing;

using BinaryOp = PyResult (*)(const PyValue&, const PyValue&);

struct BinaryCase {
  const char* name;
  BinaryOp op;
  PyValue a, b;
  PyResult expected;
};

void expect_cases(const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& c : cases) EXPECT_TRUE(same_result(c.op(c.a, c.b), c.expected)) << c.name;
}

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

TEST(IntegerArithmetic, FoldsIntoTheSmallestKind) {
  expect_cases({
      {"2**62 + 2**62 overflows into a big int", value_add, I(1LL << 62), I(1LL << 62), Pow2(63)},
      {"2**63 + -1 folds back into an int", value_add, Pow2(63), I(-1), I(kMax64)},
      {"True + True", value_add, B(true), B(true), I(2)},
      {"min - 1", value_sub, I(kMin64), I(1), Big("-9223372036854775809")},
      {"2**63 - 2**64 folds to the smallest int", value_sub, Pow2(63), Pow2(64), I(kMin64)},
      {"min * -1", value_mul, I(kMin64), I(-1), Pow2(63)},
      {"2**62 * 4", value_mul, I(1LL << 62), I(4), Pow2(64)},
      {"big * 0 folds to 0", value_mul, Pow2(100), I(0), I(0)},
      {"big - big folds to 0", value_sub, Pow2(100), Pow2(100), I(0)},
      {"big * False", value_mul, Pow2(70), B(false), I(0)},
  });
}

TEST(IntegerArithmetic, ProductsBeyondTheBitBoundAreRefused) {
  // 2**4194303 has 4194304 bits, the most an exact product may have.
  expect_cases({
      {"2**4194302 * 2", value_mul, Pow2(4194302), I(2), Pow2(4194303)},
      {"2**4194303 * 2", value_mul, Pow2(4194303), I(2), too_large()},
      {"2**4194303 * 2**4194303", value_mul, Pow2(4194303), Pow2(4194303), too_large()},
  });
  EXPECT_TRUE(same_result(value_from_bigint_checked(BigInt(1) << 4194304), too_large()));
  EXPECT_TRUE(same_result(value_from_bigint_checked(BigInt(-5)), I(-5)));
}

TEST(TrueDivision, ZeroDivisorsAndRanges) {
  expect_cases({
      {"1 / 2", value_truediv, I(1), I(2), F(0.5)},
      {"1 / 0", value_truediv, I(1), I(0), PyError::zero_division()},
      {"1.0 / -0.0", value_truediv, F(1.0), F(-0.0), PyError::zero_division()},
      {"True / False", value_truediv, B(true), B(false), PyError::zero_division()},
      {"2**64 / 2", value_truediv, Pow2(64), I(2), F(9.223372036854776e+18)},
      {"10**400 / 3", value_truediv, Pow10(400), I(3), PyError::overflow()},
      {"10**400 / 10**390", value_truediv, Pow10(400), Pow10(390), F(10000000000.0)},
      {"1 / 10**400 underflows to a signed zero", value_truediv, I(-1), Pow10(400), F(-0.0)},
      {"0 / -2**64 is -0.0", value_truediv, I(0), Big("-18446744073709551616"), F(-0.0)},
      {"2**64 / 0", value_truediv, Pow2(64), I(0), PyError::zero_division()},
      {"1.0 / 2**1024 fails converting the divisor", value_truediv, F(1.0), Pow2(1024), PyError::overflow()},
      {"-6 / 3", value_truediv, I(-6), I(3), F(-2.0)},
      {"0 / -3", value_truediv, I(0), I(-3), F(-0.0)},
  });
}

TEST(TrueDivision, IntQuotientsAreRoundedOnce) {
  // Rounding the dividend to a double first would give ...294.522.
  expect_cases({
      {"large int / int", value_truediv, I(5258986265376043509), I(888601), F(5918276330294.523)},
      {"int / large int", value_truediv, I(1), I(kMax64), F(1.0842021724855044e-19)},
      {"0 / large negative int", value_truediv, I(0), I(kMin64), F(-0.0)},
      {"2**53 + 1 over 1 rounds to even", value_truediv, I((1LL << 53) + 1), I(1), F(9007199254740992.0)},
  });
}

TEST(FractionArithmetic, StaysExactAndStaysAFraction) {
  expect_cases({
      {"1/2 + 1", value_add, Q(1, 2), I(1), Q(3, 2)},
      {"1/2 * 2 is Fraction(1, 1)", value_mul, Q(1, 2), I(2), Q(1)},
      {"1/2 + 0.25 is a float", value_add, Q(1, 2), F(0.25), F(0.75)},
      {"0.25 - 1/2", value_sub, F(0.25), Q(1, 2), F(-0.25)},
      {"1/2 / 0", value_truediv, Q(1, 2), I(0), PyError::zero_division()},
      {"1 / Fraction(0)", value_truediv, I(1), Q(0), PyError::zero_division()},
      {"2**70 - 1/3", value_sub, Pow2(70), Q(1, 3),
       PyValue::from_rational(Rational((BigInt(3) << 70) - 1, 3))},
      {"1/3 / 2/3", value_truediv, Q(1, 3), Q(2, 3), Q(1, 2)},
      {"1/2 * 0.5", value_mul, Q(1, 2), F(0.5), F(0.25)},
      {"1/3 + (1+0j)", value_add, Q(1, 3), C(1, 0), C(1.3333333333333333, 0)},
      {"1/2 / 0.0 goes to floats", value_truediv, Q(1, 2), F(0.0), PyError::zero_division()},
  });
}

TEST(FractionArithmetic, ResultsBeyondTheBitBoundAreRefused) {
  PyValue huge = PyValue::from_rational(Rational(BigInt(1) << 4194303));
  EXPECT_TRUE(same_result(value_mul(huge, Q(2)), too_large()));
  EXPECT_TRUE(same_result(value_truediv(huge, Q(1, 2)), too_large()));
  EXPECT_TRUE(value_mul(huge, Q(1, 2)).ok());
}

TEST(ComplexArithmetic, PlainDoubleFormulas) {
  expect_cases({
      {"(1+2j) * (3+4j)", value_mul, C(1, 2), C(3, 4), C(-5, 10)},
      {"(1+1j) / 0", value_truediv, C(1, 1), I(0), PyError::zero_division()},
      {"(1+1j) + 1", value_add, C(1, 1), I(1), C(2, 1)},
      {"(1+2j) / (3+4j)", value_truediv, C(1, 2), C(3, 4), C(0.44, 0.08)},
      {"1 / 2j takes the imaginary branch", value_truediv, I(1), C(0, 2), C(0, -0.5)},
      {"a NaN divisor part", value_truediv, C(1, 1), C(kNaN, 1), C(kNaN, kNaN)},
      {"True - 1j", value_sub, B(true), C(0, 1), C(1, -1)},
      {"a complex with a big int beyond doubles", value_add, C(1, 0), Pow2(1024), type_error("+")},
      {"a complex with a str", value_mul, C(1, 0), S("a"), type_error("*")},
  });
}

TEST(FloatArithmetic, MixedNumbersGoThroughDoubles) {
  expect_cases({
      {"1.5 + True", value_add, F(1.5), B(true), F(2.5)},
      {"2**64 + 1.0", value_add, Pow2(64), F(1.0), F(18446744073709551616.0)},
      {"2**1024 + 1.0", value_add, Pow2(1024), F(1.0), PyError::overflow()},
      {"1.0 - 2**1024 fails on the right", value_sub, F(1.0), Pow2(1024), PyError::overflow()},
      {"int rounds to nearest", value_add, I((1LL << 53) + 1), F(0.0), F(9007199254740992.0)},
      {"0.1 * 3", value_mul, F(0.1), I(3), F(0.30000000000000004)},
      {"inf - inf", value_sub, F(kInf), F(kInf), F(kNaN)},
  });
}

TEST(SequenceArithmetic, ConcatenationRepetitionAndDifference) {
  expect_cases({
      {"'ab' * 3", value_mul, S("ab"), I(3), S("ababab")},
      {"3 * 'ab'", value_mul, I(3), S("ab"), S("ababab")},
      {"'ab' * -2", value_mul, S("ab"), I(-2), S("")},
      {"'ab' * True", value_mul, S("ab"), B(true), type_error("*")},
      {"'ab' * 2**64", value_mul, S("ab"), Pow2(64), type_error("*")},
      {"[0] * 3", value_mul, L({I(0)}), I(3), L({I(0), I(0), I(0)})},
      {"2 * [1, 'a']", value_mul, I(2), L({I(1), S("a")}), L({I(1), S("a"), I(1), S("a")})},
      {"[0] * 0", value_mul, L({I(0)}), I(0), L({})},
      {"[0] * True", value_mul, L({I(0)}), B(true), type_error("*")},
      {"(1,) * 2", value_mul, T({I(1)}), I(2), type_error("*")},
      {"'a' * 'b'", value_mul, S("a"), S("b"), type_error("*")},
      {"'a' + 'bc'", value_add, S("a"), S("bc"), S("abc")},
      {"[1] + [2]", value_add, L({I(1)}), L({I(2)}), L({I(1), I(2)})},
      {"(1,) + (2,)", value_add, T({I(1)}), T({I(2)}), T({I(1), I(2)})},
      {"[1] + (2,)", value_add, L({I(1)}), T({I(2)}), type_error("+")},
      {"'a' + 1", value_add, S("a"), I(1), type_error("+")},
      {"None + None", value_add, PyValue::none(), PyValue::none(), type_error("+")},
      {"[1, 2, 2, 3] - [2]", value_sub, L({I(1), I(2), I(2), I(3)}), L({I(2)}), Set({I(1), I(3)})},
      {"{1, 2} - [1]", value_sub, Set({I(1), I(2)}), L({I(1)}), Set({I(2)})},
      {"[1.0, 1, 2] - {2}", value_sub, L({F(1.0), I(1), I(2)}), Set({I(2)}), Set({F(1.0)})},
      {"[1] - (1,)", value_sub, L({I(1)}), T({I(1)}), type_error("-")},
      {"{1: 2} - {1: 2}", value_sub, make_dict({{I(1), I(2)}}), make_dict({{I(1), I(2)}}), type_error("-")},
      {"'ab' / 2", value_truediv, S("ab"), I(2), type_error("/")},
  });
}

TEST(SequenceArithmetic, NewSequencesShareTheirItems) {
  PyValue inner = L({I(1)});
  PyValue outer = L({inner});
  PyResult repeated = value_mul(outer, I(2));
  ASSERT_TRUE(repeated.ok());
  inner.as_list().push_back(I(2));
  // Both copies hold the same inner list, as in Python; the operand is unchanged.
  EXPECT_EQ(repeated.value().as_list()[1].as_list().size(), 2u);
  EXPECT_EQ(outer.as_list().size(), 1u);
  PyResult joined = value_add(outer, outer);
  ASSERT_TRUE(joined.ok());
  joined.value().as_list().push_back(I(3));
  EXPECT_EQ(outer.as_list().size(), 1u);
}

TEST(SequenceArithmetic, HugeResultsAreRefusedBeforeAllocating) {
  const PyError too_long = PyError::unsupported("a sequence beyond 2**31 bytes");
  expect_cases({
      {"'ab' * (2**30 + 1)", value_mul, S("ab"), I((1LL << 30) + 1), too_long},
      {"'ab' * max", value_mul, S("ab"), I(kMax64), too_long},
      {"max * 'ab'", value_mul, I(kMax64), S("ab"), too_long},
      {"[0] * 2**40", value_mul, L({I(0)}), I(1LL << 40), too_long},
      {"[0, 1] * max", value_mul, L({I(0), I(1)}), I(kMax64), too_long},
      {"'' * max", value_mul, S(""), I(kMax64), S("")},
      {"[] * max", value_mul, L({}), I(kMax64), L({})},
  });
}

TEST(Negation, ByKind) {
  struct Case {
    PyValue operand;
    PyResult expected;
  };
  const Case cases[] = {
      {B(true), I(-1)},
      {B(false), I(0)},
      {I(5), I(-5)},
      {I(kMin64), Pow2(63)},
      {Pow2(63), I(kMin64)},
      {Pow2(64), Big("-18446744073709551616")},
      {F(0.0), F(-0.0)},
      {F(-0.0), F(0.0)},
      {F(kNaN), F(kNaN)},
      {C(0.0, -1.5), C(-0.0, 1.5)},
      {Q(-3, 4), Q(3, 4)},
      {S("a"), type_error("unary -")},
      {L({}), type_error("unary -")},
      {PyValue::none(), type_error("unary -")},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same_result(value_neg(c.operand), c.expected)) << describe(c.operand);
  PyResult negated_nan = value_neg(F(std::nan("")));
  ASSERT_TRUE(negated_nan.ok());
  EXPECT_TRUE(std::signbit(negated_nan.value().as_float()));
}

TEST(Operators, LeaveTheirOperandsUnchanged) {
  PyValue big = Pow2(80);
  PyValue fraction = Q(1, 3);
  ASSERT_TRUE(value_add(big, I(1)).ok());
  ASSERT_TRUE(value_mul(fraction, Q(3)).ok());
  ASSERT_TRUE(value_neg(fraction).ok());
  EXPECT_TRUE(same_value(big, Pow2(80)));
  EXPECT_TRUE(same_value(fraction, Q(1, 3)));
}

}  // namespace
}  // namespace ob::rt
