/*
 * Runs the value operators on operands of each numeric and sequence kind and compares the outcome
 * exactly, errors included. Most tests are tables handed to expect_cases, which calls the row's
 * operator and passes the result to same_result from the support header. Because that check
 * includes the kind, the tables also fix when a result becomes an int, a big int, a Fraction or a
 * float. The tests on sharing and on unchanged operands look at the values again after the call.
 */
#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <limits>

#include "arithmetic_test_support.h"

namespace ob::rt {
namespace arithmetic_test {

using namespace testing;
using namespace test_values;

// The tables here mix the operators: each case names its own.
struct OperatorCase {
  const char* name;
  BinaryOp op;
  PyValue a, b;
  // Takes a value or a PyError, so a row can end with either.
  PyResult expected;
};

// Overloads the support header's expect_cases, which applies one operator to a whole table. A
// failing row is reported by name and the rest still run.
void expect_cases(const std::vector<OperatorCase>& cases) {
  for (const OperatorCase& c : cases) EXPECT_TRUE(same_result(c.op(c.a, c.b), c.expected)) << c.name;
}

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

TEST(IntegerArithmetic, FoldsIntoTheSmallestKind) {
  // A 64-bit int ends at 2**63 - 1, so 2**62 + 2**62 = 2**63 needs a big int, and adding -1 to
  // that must give an int again. The low end is one further out: 2**63 - 2**64 = -2**63 still
  // fits, min - 1 does not.
  expect_cases({
      {"2**62 + 2**62 overflows into a big int", value_add, i(1LL << 62), i(1LL << 62), big(pow2(63))},
      {"2**63 + -1 folds back into an int", value_add, big(pow2(63)), i(-1), i(kMax64)},
      {"True + True", value_add, b(true), b(true), i(2)},
      {"min - 1", value_sub, i(kMin64), i(1), big("-9223372036854775809")},
      {"2**63 - 2**64 folds to the smallest int", value_sub, big(pow2(63)), big(pow2(64)), i(kMin64)},
      {"min * -1", value_mul, i(kMin64), i(-1), big(pow2(63))},
      {"2**62 * 4", value_mul, i(1LL << 62), i(4), big(pow2(64))},
      {"big * 0 folds to 0", value_mul, big(pow2(100)), i(0), i(0)},
      {"big - big folds to 0", value_sub, big(pow2(100)), big(pow2(100)), i(0)},
      {"big * False", value_mul, big(pow2(70)), b(false), i(0)},
  });
}

TEST(IntegerArithmetic, ProductsBeyondTheBitBoundAreRefused) {
  // 2**4194303 has 4194304 bits, the most an exact product may have.
  expect_cases({
      {"2**4194302 * 2", value_mul, big(pow2(4194302)), i(2), big(pow2(4194303))},
      {"2**4194303 * 2", value_mul, big(pow2(4194303)), i(2), too_large()},
      {"2**4194303 * 2**4194303", value_mul, big(pow2(4194303)), big(pow2(4194303)), too_large()},
  });
  // Shifting 1 by 4194304 gives a number of 4194305 bits, one over the bound. The small value
  // below shows that the checked conversion also folds into an int.
  EXPECT_TRUE(same_result(value_from_bigint_checked(BigInt(1) << 4194304), too_large()));
  EXPECT_TRUE(same_result(value_from_bigint_checked(BigInt(-5)), i(-5)));
}

TEST(TrueDivision, ZeroDivisorsAndRanges) {
  // Two big ints beyond the double range can still have a quotient in it: 10**400 / 10**390 is
  // 1e10, so converting each operand first would fail. With a float operand the big int is
  // converted, and 2**1024 overflows although the quotient would be tiny. A zero quotient keeps
  // the sign given by the operands, so 0 / -3 is -0.0.
  expect_cases({
      {"1 / 2", value_truediv, i(1), i(2), f(0.5)},
      {"1 / 0", value_truediv, i(1), i(0), PyError::zero_division()},
      {"1.0 / -0.0", value_truediv, f(1.0), f(-0.0), PyError::zero_division()},
      {"True / False", value_truediv, b(true), b(false), PyError::zero_division()},
      {"2**64 / 2", value_truediv, big(pow2(64)), i(2), f(9.223372036854776e+18)},
      {"10**400 / 3", value_truediv, big(power(10, 400)), i(3), PyError::overflow()},
      {"10**400 / 10**390", value_truediv, big(power(10, 400)), big(power(10, 390)), f(10000000000.0)},
      {"1 / 10**400 underflows to a signed zero", value_truediv, i(-1), big(power(10, 400)), f(-0.0)},
      {"0 / -2**64 is -0.0", value_truediv, i(0), big("-18446744073709551616"), f(-0.0)},
      {"2**64 / 0", value_truediv, big(pow2(64)), i(0), PyError::zero_division()},
      {"1.0 / 2**1024 fails converting the divisor", value_truediv, f(1.0), big(pow2(1024)),
       PyError::overflow()},
      {"-6 / 3", value_truediv, i(-6), i(3), f(-2.0)},
      {"0 / -3", value_truediv, i(0), i(-3), f(-0.0)},
  });
}

TEST(TrueDivision, IntQuotientsAreRoundedOnce) {
  // Rounding the dividend to a double first would give ...294.522.
  expect_cases({
      {"large int / int", value_truediv, i(5258986265376043509), i(888601), f(5918276330294.523)},
      {"int / large int", value_truediv, i(1), i(kMax64), f(1.0842021724855044e-19)},
      {"0 / large negative int", value_truediv, i(0), i(kMin64), f(-0.0)},
      {"2**53 + 1 over 1 rounds to even", value_truediv, i((1LL << 53) + 1), i(1), f(9007199254740992.0)},
  });
}

TEST(FractionArithmetic, StaysExactAndStaysAFraction) {
  // An int operand keeps the result a Fraction even when it is whole, as in 1/2 * 2. A float or
  // complex operand moves the calculation to that kind. The row with 2**70 expects (3 * 2**70 - 1)
  // / 3, with no rounding.
  expect_cases({
      {"1/2 + 1", value_add, frac(1, 2), i(1), frac(3, 2)},
      {"1/2 * 2 is Fraction(1, 1)", value_mul, frac(1, 2), i(2), frac(1)},
      {"1/2 + 0.25 is a float", value_add, frac(1, 2), f(0.25), f(0.75)},
      {"0.25 - 1/2", value_sub, f(0.25), frac(1, 2), f(-0.25)},
      {"1/2 / 0", value_truediv, frac(1, 2), i(0), PyError::zero_division()},
      {"1 / Fraction(0)", value_truediv, i(1), frac(0), PyError::zero_division()},
      {"2**70 - 1/3", value_sub, big(pow2(70)), frac(1, 3),
       PyValue::from_rational(Rational((BigInt(3) << 70) - 1, 3))},
      {"1/3 / 2/3", value_truediv, frac(1, 3), frac(2, 3), frac(1, 2)},
      {"1/2 * 0.5", value_mul, frac(1, 2), f(0.5), f(0.25)},
      {"1/3 + (1+0j)", value_add, frac(1, 3), c(1, 0), c(1.3333333333333333, 0)},
      {"1/2 / 0.0 goes to floats", value_truediv, frac(1, 2), f(0.0), PyError::zero_division()},
  });
}

TEST(FractionArithmetic, ResultsBeyondTheBitBoundAreRefused) {
  // The numerator 2**4194303 fills the bound of 4194304 bits. Doubling it, by a product or by
  // dividing by 1/2, needs one bit more; halving it stays inside.
  PyValue huge = PyValue::from_rational(Rational(BigInt(1) << 4194303));
  EXPECT_TRUE(same_result(value_mul(huge, frac(2)), too_large()));
  EXPECT_TRUE(same_result(value_truediv(huge, frac(1, 2)), too_large()));
  EXPECT_TRUE(value_mul(huge, frac(1, 2)).ok());
}

TEST(ComplexArithmetic, PlainDoubleFormulas) {
  // The product is (1*3 - 2*4) + (1*4 + 2*3)j = -5+10j, and the quotient (11+2j) / 25 =
  // 0.44+0.08j. A big int that no double can hold is a type error next to a complex, unlike the
  // overflow it gives next to a float.
  expect_cases({
      {"(1+2j) * (3+4j)", value_mul, c(1, 2), c(3, 4), c(-5, 10)},
      {"(1+1j) / 0", value_truediv, c(1, 1), i(0), PyError::zero_division()},
      {"(1+1j) + 1", value_add, c(1, 1), i(1), c(2, 1)},
      {"(1+2j) / (3+4j)", value_truediv, c(1, 2), c(3, 4), c(0.44, 0.08)},
      {"1 / 2j takes the imaginary branch", value_truediv, i(1), c(0, 2), c(0, -0.5)},
      {"a NaN divisor part", value_truediv, c(1, 1), c(kNaN, 1), c(kNaN, kNaN)},
      {"True - 1j", value_sub, b(true), c(0, 1), c(1, -1)},
      {"a complex with a big int beyond doubles", value_add, c(1, 0), big(pow2(1024)), type_error("+")},
      {"a complex with a str", value_mul, c(1, 0), s("a"), type_error("*")},
  });
}

TEST(FloatArithmetic, MixedNumbersGoThroughDoubles) {
  // 2**1024 is just past the double range and fails on either side. 2**53 + 1 lies halfway between
  // two doubles and goes to the even one, 9007199254740992.
  expect_cases({
      {"1.5 + True", value_add, f(1.5), b(true), f(2.5)},
      {"2**64 + 1.0", value_add, big(pow2(64)), f(1.0), f(18446744073709551616.0)},
      {"2**1024 + 1.0", value_add, big(pow2(1024)), f(1.0), PyError::overflow()},
      {"1.0 - 2**1024 fails on the right", value_sub, f(1.0), big(pow2(1024)), PyError::overflow()},
      {"int rounds to nearest", value_add, i((1LL << 53) + 1), f(0.0), f(9007199254740992.0)},
      {"0.1 * 3", value_mul, f(0.1), i(3), f(0.30000000000000004)},
      {"inf - inf", value_sub, f(kInf), f(kInf), f(kNaN)},
  });
}

TEST(SequenceArithmetic, ConcatenationRepetitionAndDifference) {
  // A repeat count must be an int: a bool or a big int is a type error, and so is repeating a
  // tuple. A difference drops each item found on the right and collapses duplicates, so [1, 2, 2,
  // 3] - [2] is {1, 3}. Of the equal items 1.0 and 1 the first is kept.
  expect_cases({
      {"'ab' * 3", value_mul, s("ab"), i(3), s("ababab")},
      {"3 * 'ab'", value_mul, i(3), s("ab"), s("ababab")},
      {"'ab' * -2", value_mul, s("ab"), i(-2), s("")},
      {"'ab' * True", value_mul, s("ab"), b(true), type_error("*")},
      {"'ab' * 2**64", value_mul, s("ab"), big(pow2(64)), type_error("*")},
      {"[0] * 3", value_mul, L({i(0)}), i(3), L({i(0), i(0), i(0)})},
      {"2 * [1, 'a']", value_mul, i(2), L({i(1), s("a")}), L({i(1), s("a"), i(1), s("a")})},
      {"[0] * 0", value_mul, L({i(0)}), i(0), L({})},
      {"[0] * True", value_mul, L({i(0)}), b(true), type_error("*")},
      {"(1,) * 2", value_mul, T({i(1)}), i(2), type_error("*")},
      {"'a' * 'b'", value_mul, s("a"), s("b"), type_error("*")},
      {"'a' + 'bc'", value_add, s("a"), s("bc"), s("abc")},
      {"[1] + [2]", value_add, L({i(1)}), L({i(2)}), L({i(1), i(2)})},
      {"(1,) + (2,)", value_add, T({i(1)}), T({i(2)}), T({i(1), i(2)})},
      {"[1] + (2,)", value_add, L({i(1)}), T({i(2)}), type_error("+")},
      {"'a' + 1", value_add, s("a"), i(1), type_error("+")},
      {"None + None", value_add, PyValue::none(), PyValue::none(), type_error("+")},
      {"[1, 2, 2, 3] - [2]", value_sub, L({i(1), i(2), i(2), i(3)}), L({i(2)}), Set({i(1), i(3)})},
      {"{1, 2} - [1]", value_sub, Set({i(1), i(2)}), L({i(1)}), Set({i(2)})},
      {"[1.0, 1, 2] - {2}", value_sub, L({f(1.0), i(1), i(2)}), Set({i(2)}), Set({f(1.0)})},
      {"[1] - (1,)", value_sub, L({i(1)}), T({i(1)}), type_error("-")},
      {"{1: 2} - {1: 2}", value_sub, make_dict({{i(1), i(2)}}), make_dict({{i(1), i(2)}}), type_error("-")},
      {"'ab' / 2", value_truediv, s("ab"), i(2), type_error("/")},
  });
}

TEST(SequenceArithmetic, NewSequencesShareTheirItems) {
  PyValue inner = L({i(1)});
  PyValue outer = L({inner});
  PyResult repeated = value_mul(outer, i(2));
  ASSERT_TRUE(repeated.ok());
  // Changes the inner list after the product was made, so the change is visible below only if the
  // items are shared.
  inner.as_list().push_back(i(2));
  // Both copies hold the same inner list, as in Python; the operand is unchanged.
  EXPECT_EQ(repeated.value().as_list()[1].as_list().size(), 2u);
  EXPECT_EQ(outer.as_list().size(), 1u);
  PyResult joined = value_add(outer, outer);
  ASSERT_TRUE(joined.ok());
  // The joined list must have storage of its own, or this push would lengthen outer.
  joined.value().as_list().push_back(i(3));
  EXPECT_EQ(outer.as_list().size(), 1u);
}

TEST(SequenceArithmetic, HugeResultsAreRefusedBeforeAllocating) {
  const PyError too_long = PyError::unsupported("a sequence beyond 2**31 bytes");
  // The first row asks for 2 * (2**30 + 1) = 2**31 + 2 bytes, just over the bound. With a count of
  // kMax64 the total size no longer fits 64 bits, yet the refusal must be the same. Empty operands
  // give an empty result even for that count.
  expect_cases({
      {"'ab' * (2**30 + 1)", value_mul, s("ab"), i((1LL << 30) + 1), too_long},
      {"'ab' * max", value_mul, s("ab"), i(kMax64), too_long},
      {"max * 'ab'", value_mul, i(kMax64), s("ab"), too_long},
      {"[0] * 2**40", value_mul, L({i(0)}), i(1LL << 40), too_long},
      {"[0, 1] * max", value_mul, L({i(0), i(1)}), i(kMax64), too_long},
      {"'' * max", value_mul, s(""), i(kMax64), s("")},
      {"[] * max", value_mul, L({}), i(kMax64), L({})},
  });
}

TEST(Negation, ByKind) {
  struct Case {
    PyValue operand;
    PyResult expected;
  };
  // A bool negates as an int. The int range is lopsided, so -min becomes the big int 2**63, and
  // negating that folds back into an int. Zeros must change sign, which 0.0 - x would not do for x
  // = 0.0.
  const Case cases[] = {
      {b(true), i(-1)},
      {b(false), i(0)},
      {i(5), i(-5)},
      {i(kMin64), big(pow2(63))},
      {big(pow2(63)), i(kMin64)},
      {big(pow2(64)), big("-18446744073709551616")},
      {f(0.0), f(-0.0)},
      {f(-0.0), f(0.0)},
      {f(kNaN), f(kNaN)},
      {c(0.0, -1.5), c(-0.0, 1.5)},
      {frac(-3, 4), frac(3, 4)},
      {s("a"), type_error("unary -")},
      {L({}), type_error("unary -")},
      {PyValue::none(), type_error("unary -")},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same_result(value_neg(c.operand), c.expected)) << describe(c.operand);
  // same_result takes one NaN for another, so the flipped sign bit needs a check of its own.
  PyResult negated_nan = value_neg(f(std::nan("")));
  ASSERT_TRUE(negated_nan.ok());
  EXPECT_TRUE(std::signbit(negated_nan.value().as_float()));
}

TEST(Operators, LeaveTheirOperandsUnchanged) {
  PyValue big_operand = big(pow2(80));
  PyValue fraction = frac(1, 3);
  ASSERT_TRUE(value_add(big_operand, i(1)).ok());
  ASSERT_TRUE(value_mul(fraction, frac(3)).ok());
  ASSERT_TRUE(value_neg(fraction).ok());
  // Compares with freshly built values, so an operator working in place on its operand would be
  // caught.
  EXPECT_TRUE(same_value(big_operand, big(pow2(80))));
  EXPECT_TRUE(same_value(fraction, frac(1, 3)));
}

}  // namespace arithmetic_test
}  // namespace ob::rt
