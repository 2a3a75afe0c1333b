// Arbitrary-precision floats: the folding at the standard precision, the failures of the
// arithmetic, a raised precision, and the kind's rows in conversions, comparisons and texts.

#include "runtime/mpf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "mpf_exact_text.h"
#include "mpf_precision_scope.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace mpf_test {

using namespace ob::rt::testing;
using namespace ob::test_values;

// An mpf value written exactly ("0x3p-1" is 1.5).
PyValue Mp(std::string_view exact) {
  // A mistyped text is recorded as a failure, and the test goes on with a 2-bit placeholder so
  // that an empty optional is not dereferenced.
  std::optional<Mpf> value = mpf_from_exact_text(exact);
  EXPECT_TRUE(value.has_value()) << exact;
  return make_mpf(value ? std::move(*value) : Mpf(2));
}

// The "mpf:" prefix separates a result that stayed an mpf from one folded to a float: "2.5" in a
// table also asserts that folding took place.
std::string outcome(const PyResult& result) {
  if (!result.ok()) return result.error().debug_text();
  if (result.value().is(Kind::Mpf)) return "mpf:" + mpf_exact_text(value_as_mpf(result.value()));
  return value_repr(result.value());
}

// Any name not matched here runs as a power, so a mistyped operator in a table is computed as
// "**".
PyResult apply(const char* op, const PyValue& a, const PyValue& b) {
  const std::string_view name(op);
  if (name == "+") return value_add(a, b);
  if (name == "-") return value_sub(a, b);
  if (name == "*") return value_mul(a, b);
  if (name == "/") return value_truediv(a, b);
  if (name == "//") return value_floordiv(a, b);
  return value_pow(a, b);
}

struct OperatorCase {
  const char* op;
  PyValue a, b;
  std::string expected;
};

void expect_cases(const std::vector<OperatorCase>& cases) {
  for (const OperatorCase& c : cases) {
    EXPECT_EQ(outcome(apply(c.op, c.a, c.b)), c.expected)
        << value_repr(c.a) << " " << c.op << " " << value_repr(c.b);
  }
}

TEST(Mpf, StandardPrecisionFoldsEveryResultToAFloat) {
  // Three times this mantissa is 2**102 - 1, so third * 3 is 1 - 2**-102. That still fits in the
  // 117 working bits, and it becomes 1.0 only when the result is folded to 53 bits.
  const PyValue third = Mp("0x15555555555555555555555555p-102");  // 1/3 to 101 bits
  expect_cases({
      {"+", Mp("0x3p-1"), i(1), "2.5"},
      {"+", i(1), Mp("0x3p-1"), "2.5"},
      {"-", Mp("0x3p-1"), f(0.25), "1.25"},
      // The product of two 53-bit mantissas is exact in 117 bits: one rounding, as a float product.
      {"*", Mp("0x1fffffffffffffp-52"), Mp("0x1fffffffffffffp-53"),
       outcome(f(0x1fffffffffffffp-52 * 0x1fffffffffffffp-53))},
      {"*", third, i(3), "1.0"},
      {"/", i(1), Mp("0x3p0"), "0.3333333333333333"},
      {"-", i(0), Mp("0x1p0"), "-1.0"},
  });
  // Operations with one operand fold as well: the 101-bit input comes back as an ordinary float,
  // and infinities and nan as float ones.
  EXPECT_EQ(outcome(value_neg(third)), "-0.3333333333333333");
  EXPECT_EQ(outcome(builtin_abs(Mp("-inf"))), "inf");
  EXPECT_EQ(outcome(builtin_abs(Mp("nan"))), "nan");
}

TEST(Mpf, ArithmeticFailures) {
  // Division by zero fails for a zero of either sign and of any operand kind listed. For powers
  // the sign of the base counts even on a zero: -0 ** 0.5 is refused like -8 ** 0.5, while 0 **
  // 0.5 is 0.0 in the next test.
  expect_cases({
      {"+", Mp("0x1p0"), s("a"), "Type(\"unsupported operand type(s) for +\")"},
      {"*", L({}), Mp("0x1p0"), "Type(\"unsupported operand type(s) for *\")"},
      {"**", Mp("0x1p0"), PyValue::none(), "Type(\"unsupported operand type(s) for **\")"},
      {"/", Mp("0x1p0"), Mp("0"), "ZeroDivision"},
      {"/", Mp("0x1p0"), Mp("-0"), "ZeroDivision"},
      {"/", Mp("0x1p0"), i(0), "ZeroDivision"},
      {"/", Mp("0x1p0"), f(-0.0), "ZeroDivision"},
      {"**", Mp("0"), i(-2), "ZeroDivision"},
      {"**", Mp("0"), f(-0.5), "ZeroDivision"},
      {"**", Mp("0"), f(-INFINITY), "ZeroDivision"},
      {"**", Mp("-0x1p3"), f(0.5), "Unsupported(\"a complex power (mpc) of a negative mpf\")"},
      {"**", Mp("-0"), f(0.5), "Unsupported(\"a complex power (mpc) of a negative mpf\")"},
      {"**", Mp("-inf"), f(0.5), "Unsupported(\"a complex power (mpc) of a negative mpf\")"},
      // 10**9 is not below the bound, so the general power takes it even though it is integral.
      {"**", Mp("-0x1p0"), i(1000000001), "Unsupported(\"a complex power (mpc) of a negative mpf\")"},
      // An mpf with a Fraction has no floor division; mpf arithmetic covers only + - * / **.
      {"//", frac(1, 2), Mp("0x1p0"), "Type(\"unsupported operand for //\")"},
  });
}

TEST(Mpf, PowersByExponentKind) {
  // An integer exponent below 10**9 keeps the sign of a negative base, so 999999999 is the last
  // odd one that gives -1.0; ArithmeticFailures has the refusal above the bound. A zero base gives
  // 0.0 even for a nan exponent, and a nan base to the power 0 gives 1.0.
  expect_cases({
      {"**", Mp("-0x1p3"), i(3), "-512.0"},
      {"**", Mp("-0x1p0"), i(999999999), "-1.0"},
      {"**", Mp("0x1p1"), i(-2), "0.25"},
      {"**", Mp("0x1p1"), big(power(10, 9)), "inf"},  // the general power of an exact result beyond doubles
      {"**", Mp("0x1p1"), f(0.5), "1.4142135623730951"},
      {"**", Mp("0"), f(INFINITY), "0.0"},
      {"**", Mp("0"), f(NAN), "0.0"},
      {"**", Mp("0"), f(0.5), "0.0"},
      {"**", Mp("nan"), i(0), "1.0"},
      {"**", i(4), Mp("0x1p-1"), "2.0"},
      {"**", Mp("0x3p-1"), c(2, 0), "(2.25+0j)"},  // a complex operand: the complex power decides
  });
}

TEST(Mpf, ToFloatRoundsTo53BitsThenToTheSubnormal) {
  // Rounding happens twice, and some rows tell this from a single rounding: 2**-1075 plus a little
  // would go straight to 5e-324, but cut to 53 bits first it is an exact tie and goes to zero. A
  // zero mpf loses its sign, whereas a negative value that underflows keeps it.
  struct Case {
    const char* exact;
    double expected;
  } cases[] = {
      {"-0", 0.0},
      {"0", 0.0},
      // Half the smallest subnormal plus a little: 53 bits drop the little, the tie goes to zero.
      {"0x800000000000001p-1134", 0.0},
      {"-0x800000000000001p-1134", -0.0},
      {"0x3000000000000003p-1136", 5e-324},
      {"0x1fffffffffffffp-1074", 0x1fffffffffffffp-1074},
      {"0x3fffffffffffffp970", INFINITY},  // 53 bits round up to 2**1024
      {"-0x1p5000", -INFINITY},
      {"0x1p-5000", 0.0},
      {"nan", NAN},
  };
  for (const Case& c : cases) {
    const double x = mpf_to_float(*mpf_from_exact_text(c.exact));
    // A nan equals nothing, itself included, so it needs its own check before the equality below.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(x)) << c.exact;
    } else {
      EXPECT_EQ(x, c.expected) << c.exact;
      // 0.0 == -0.0 holds, so the sign of a zero result has to be compared separately.
      EXPECT_EQ(std::signbit(x), std::signbit(c.expected)) << c.exact;
    }
  }
}

TEST(Mpf, RaisedPrecisionKeepsMpfValuesRoundedToIt) {
  MpfPrecisionScope scope(100);
  // The working precision is the set one plus 64 bits, here and at the standard 53 (117).
  // Conversion uses 100 here but 64 at 53 bits, where the set precision is the smaller.
  EXPECT_EQ(mpf_working_precision(), 164);
  EXPECT_EQ(mpf_conversion_precision(), 100);
  // 1/3: 100 bits of the 164-bit quotient.
  PyResult third = value_truediv(Mp("0x1p0"), i(3));
  // 25 hex digits are exactly 100 bits. The part of 1/3 cut off starts with another a, which is
  // more than half a unit, so the last digit goes up from a to b.
  EXPECT_EQ(outcome(third), "mpf:0xaaaaaaaaaaaaaaaaaaaaaaaabp-101");
  // The repr shows only the digits of the nearest double, although the value holds 100 bits.
  EXPECT_EQ(value_repr(third.value()), "mpf('0.3333333333333333')");
  // 2**100 + 1 needs 101 bits: the tie rounds to even.
  EXPECT_EQ(outcome(value_add(Mp("0x1p100"), i(1))), "mpf:0x1p100");
  // Nothing is folded at this precision, so the sign of the zero is still there to see.
  EXPECT_EQ(outcome(value_neg(Mp("0"))), "mpf:-0");
  // The product would be 2**(2**62), past the largest exponent MPFR allows by default, 2**62 - 1.
  EXPECT_EQ(outcome(value_mul(Mp("0x1p4611686018427387900"), i(16))), "mpf:inf");
}

TEST(Mpf, PrecisionLimits) {
  EXPECT_EQ(mpf_precision(), 53u);
  EXPECT_EQ(mpf_working_precision(), 117);
  EXPECT_EQ(mpf_conversion_precision(), 64);
  EXPECT_EQ(set_mpf_precision(0).error().debug_text(), "Value(\"precision must be at least 1 bit\")");
  EXPECT_EQ(set_mpf_precision(kMaxMpfPrecision + 1).error().debug_text(),
            "Unsupported(\"a precision beyond 1048576 bits\")");
  // The two refused calls above must leave the earlier setting in place.
  EXPECT_EQ(mpf_precision(), 53u);
  // Each thread starts at the standard precision, whatever another thread set.
  MpfPrecisionScope scope(200);
  std::uint64_t seen = 0;
  // Joining before the read makes the plain variable enough: the write is finished by the time it
  // is compared.
  std::thread([&] { seen = mpf_precision(); }).join();
  EXPECT_EQ(seen, 53u);
}

TEST(Mpf, HugeExponentsAndOperandsEndInInfinitiesNotAborts) {
  // The rows overflow at different places. The sum with 2**4194303 is well within the mpf range
  // and turns into inf only on folding to a double, while the product of the two huge powers
  // already passes MPFR's exponent limit.
  expect_cases({
      {"**", Mp("0x3p0"), f(1e300), "inf"},
      {"**", Mp("0x3p-2"), f(1e300), "0.0"},
      {"*", Mp("0x1p4611686018427387000"), Mp("0x1p4611686018427387000"), "inf"},
      {"/", Mp("0x1p-4611686018427387000"), Mp("0x1p4611686018427387000"), "0.0"},
      {"+", big(pow2(4194303)), Mp("0x1p0"), "inf"},
      {"**", Mp("0x1p1"), big(pow2(4194303)), "inf"},
  });
}

TEST(Mpf, ConversionsOfOperands) {
  // Integers beyond 64 bits and Fractions are read at 64 bits: 2**64 + 1 becomes 2**64.
  EXPECT_EQ(mpf_exact_text(*value_to_mpf(big(pow2(64) + 1))), "0x1p64");
  EXPECT_EQ(mpf_exact_text(*value_to_mpf(i(std::numeric_limits<std::int64_t>::min()))), "-0x1p63");
  EXPECT_EQ(mpf_exact_text(*value_to_mpf(frac(1, 3))), "0xaaaaaaaaaaaaaaabp-65");
  EXPECT_EQ(mpf_exact_text(*value_to_mpf(f(-0.0))), "-0");
  // Complex numbers and texts have no mpf form here, so the result is empty instead of an error.
  EXPECT_FALSE(value_to_mpf(c(1, 0)).has_value());
  EXPECT_FALSE(value_to_mpf(s("1")).has_value());
  // Both sides are -3/2000 rounded to 64 bits, once from decimal text and once from a Fraction.
  EXPECT_EQ(mpf_exact_text(*mpf_from_decimal("-1.5e-3", 64)), mpf_exact_text(*value_to_mpf(frac(-3, 2000))));
  // The whole text must be a plain decimal number: a missing digit, a second sign, trailing
  // letters and the word "inf" are all refused.
  for (const char* bad : {"", "1e", ".", "1.5x", "e5", "--1", "inf"}) {
    EXPECT_FALSE(mpf_from_decimal(bad, 64).has_value()) << bad;
  }
}

TEST(Mpf, RowsOfOtherOperations) {
  const PyValue half = Mp("0x1p-1");
  EXPECT_EQ(value_repr(half), "mpf('0.5')");
  EXPECT_EQ(value_repr(Mp("-0")), "mpf('0.0')");
  EXPECT_EQ(value_to_float(half).value(), 0.5);
  // -3.5 goes to -3: conversion to an integer cuts toward zero, where a floor would give -4.
  EXPECT_EQ(outcome(builtin_int(Mp("-0x7p-1"))), "-3");
  EXPECT_EQ(builtin_int(Mp("nan")).error().kind, ErrorKind::Value);
  EXPECT_EQ(builtin_int(Mp("inf")).error().kind, ErrorKind::Overflow);
  EXPECT_EQ(value_to_output(half).to_double(), 0.5);
  EXPECT_FALSE(value_truthy(Mp("-0")));
  EXPECT_TRUE(value_truthy(Mp("nan")));
  // Identity does not hold even between an mpf and itself, so it cannot stand in for equality.
  EXPECT_FALSE(value_is(half, half));
  // Floor division and remainder compute with the double.
  EXPECT_EQ(outcome(value_floordiv(Mp("0x7p-1"), i(2))), "1.0");
}

TEST(Mpf, Comparisons) {
  const PyValue two_64 = Mp("0x1p64");
  EXPECT_TRUE(value_eq(two_64, big(pow2(64) + 1)));  // read at 64 bits
  // 64-bit values just above 2**64 are 2 apart, so 4096 survives the conversion where the 1 above
  // was rounded away.
  EXPECT_FALSE(value_eq(two_64, big(pow2(64) + 4096)));
  EXPECT_TRUE(value_eq(Mp("0x1p-1"), frac(1, 2)));
  EXPECT_TRUE(value_eq(Mp("0x1p-1"), Mp("0x1p-1")));
  EXPECT_FALSE(value_eq(Mp("nan"), Mp("nan")));
  EXPECT_FALSE(value_eq(Mp("0x1p0"), s("1")));
  EXPECT_TRUE(value_eq(Mp("inf"), f(INFINITY)));
  EXPECT_TRUE(value_lt(two_64, big(pow2(64) + 4096)).value());
  // "<" answers false for a nan or a text, while value_cmp_order on the same kinds of operands
  // reports an error, as there is no order to name.
  EXPECT_FALSE(value_lt(Mp("nan"), i(1)).value());
  EXPECT_FALSE(value_lt(Mp("0x1p0"), s("a")).value());
  EXPECT_EQ(value_cmp_order(Mp("nan"), i(1)).error().debug_text(), "Unsupported(\"nan or not a number\")");
  EXPECT_EQ(value_cmp_order(s("a"), Mp("0x1p0")).error().debug_text(),
            "Unsupported(\"nan or not a number\")");
  // 2**5000 is beyond every double, yet it still has a place above -inf.
  EXPECT_EQ(value_cmp_order(Mp("-inf"), big(pow2(5000))).value(), Ordering::Less);
  // <= with small numbers goes through the doubles: 1/3 to 101 bits equals its double here.
  const PyValue third = Mp("0x15555555555555555555555555p-102");
  EXPECT_TRUE(value_le(third, f(1.0 / 3)).value());
  // Asks only that "<" does not hold both ways round; which of the two is smaller is left open.
  EXPECT_FALSE(value_lt(f(1.0 / 3), third).value() && value_lt(third, f(1.0 / 3)).value());
}

}  // namespace mpf_test
}  // namespace ob::rt
