/*
 * Calls the runtime's math functions by name through math_call, and hypot and atan2 directly, and
 * compares every result as text. The text carries the kind and the shortest round-trip digits, so
 * a change in the last bit of a float, a lost minus on zero or an int in place of a float shows up
 * as a failure. The tables are grouped by the way a function can fail or lose precision: domain,
 * overflow, rounding, huge integers and the gamma functions.
 */
#include "runtime/math_module.h"

#include <gtest/gtest.h>

#include <limits>

#include "math_result_text.h"
#include "test_values.h"

namespace ob::rt {
namespace math_module_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

PyValue negated(const PyValue& v) {
  // Reads the argument as a BigInt, so it suits the values made by big() and not a plain Int.
  return PyValue::from_bigint(-v.as_bigint());
}

void expect_calls(const std::vector<NamedCall>& cases) {
  expect_module_calls(math_call, cases);
}

TEST(MathCall, DomainErrorsAndSpecialValues) {
  // The domain limits are tested at the edge itself: atanh at 1 and -1 and log1p at -1 are errors,
  // while acosh at 1 is 0 and asin at -1 is -pi/2. sqrt keeps the sign of -0.0. An infinite
  // argument is an error for sin, cos and tan, which have no limit there, but atan has one, pi/2.
  expect_calls({
      {"sqrt", i(-1), kDomain},
      {"sqrt", f(-0.0), as_float(-0.0)},
      {"sqrt", f(kNan), as_float(kNan)},
      {"sqrt", f(kInf), as_float(kInf)},
      {"log", i(0), kDomain},
      {"log", f(-1e-300), kDomain},
      {"log", f(kNan), as_float(kNan)},
      {"log", f(kInf), as_float(kInf)},
      {"log2", f(-0.0), kDomain},
      {"log10", f(-5.0), kDomain},
      {"acos", f(kNan), kDomain},
      {"asin", i(2), kDomain},
      {"asin", f(-1.0), as_float(-1.5707963267948966)},
      {"sin", f(kInf), kDomain},
      {"cos", f(-kInf), kDomain},
      {"tan", f(kInf), kDomain},
      {"sin", f(kNan), as_float(kNan)},
      {"atanh", i(1), kDomain},
      {"atanh", f(-1.0), kDomain},
      {"atanh", f(0.5), as_float(0.5493061443340548)},
      {"acosh", f(0.5), kDomain},
      {"acosh", i(1), as_float(0.0)},
      {"log1p", i(-1), kDomain},
      {"log1p", f(-0.5), as_float(-0.6931471805599453)},
      {"atan", f(kInf), as_float(1.5707963267948966)},
      {"erf", f(0.5), as_float(0.5204998778130465)},
      {"erfc", f(0.5), as_float(0.4795001221869535)},
      {"fabs", i(-2), as_float(2.0)},
  });
}

TEST(MathCall, OverflowOfGrowingFunctions) {
  // Overflow means that a finite argument gave an infinite result; exp of infinity is simply
  // infinity, and exp(-1000) underflows to 0 without an error. The limit of exp lies near 709.78,
  // so expm1(710) is just beyond it. expm1(1e-10) is x + x*x/2 = 1.00000000005e-10, digits that
  // exp(x) - 1 would lose to cancellation.
  expect_calls({
      {"exp", i(1000), kOverflow},
      {"exp", i(-1000), as_float(0.0)},
      {"exp", f(kInf), as_float(kInf)},
      {"exp", f(-kInf), as_float(0.0)},
      {"exp", f(kNan), as_float(kNan)},
      {"expm1", f(-kInf), as_float(-1.0)},
      {"expm1", f(1e-10), as_float(1.00000000005e-10)},
      {"expm1", i(710), kOverflow},
      {"cosh", i(1000), kOverflow},
      {"sinh", i(-1000), kOverflow},
      {"sinh", f(700.0), as_float(5.0711602736750225e+303)},
  });
}

TEST(MathCall, RoundingToIntegers) {
  // Must come back digit for digit: by way of a double, 10**30 would become
  // 1000000000000000019884624838656.
  const PyValue huge = big(power(10, 30));
  // -2**63 still fits an Int and 2**63 is the first value that needs a BigInt, so the two sit side
  // by side. For -7/2, floor gives -4 while ceil and trunc give -3. NaN and infinity fail with
  // different errors, and ceil(-0.5) is a plain 0, as integers have no negative zero.
  expect_calls({
      {"floor", f(2.5), "int 2"},
      {"ceil", f(2.1), "int 3"},
      {"trunc", f(-2.7), "int -2"},
      {"ceil", f(-0.5), "int 0"},
      {"floor", f(-9223372036854775808.0), "int -9223372036854775808"},
      {"trunc", f(9223372036854775808.0), "bigint 9223372036854775808"},
      {"floor", f(1e300),
       "bigint "
       "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137508044786"
       "40437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689"
       "5"
       "323497079994508111903896764088007465274278014249457925878882005684283811566947219638686545940054016"
       "0"},
      {"floor", PyValue::from_rational(Rational(7, 2)), "int 3"},
      {"ceil", PyValue::from_rational(Rational(7, 2)), "int 4"},
      {"floor", PyValue::from_rational(Rational(-7, 2)), "int -4"},
      {"ceil", PyValue::from_rational(Rational(-7, 2)), "int -3"},
      {"trunc", PyValue::from_rational(Rational(-7, 2)), "int -3"},
      {"floor", PyValue::from_bool(true), "int 1"},
      {"floor", f(kNan), "Value(\"cannot convert float NaN to integer\")"},
      {"floor", f(kInf), kOverflow},
      {"ceil", f(-kInf), kOverflow},
      {"floor", huge, "bigint 1000000000000000000000000000000"},
      {"floor", make_str("2"), "Type(\"a number is required\")"},
  });
}

TEST(MathCall, LogarithmsOfIntegersBeyondTheDoubleRange) {
  // Above the largest double, about 1.8e308, so its logarithm cannot be taken by converting it
  // first.
  const PyValue ten400 = big(power(10, 400));
  // The logarithms work from a fraction and a power of two, and the results stay small: log10
  // gives 400 and log gives 400 * 2.302585 = 921.034. A negative integer of that size is a domain
  // error, not an overflow, so the sign is judged without a conversion to double.
  expect_calls({
      {"log10", ten400, as_float(400.0)},
      {"log", ten400, as_float(921.0340371976182)},
      {"log2", ten400, as_float(1328.771237954945)},
      {"log", negated(ten400), kDomain},
      {"log2", big(power(2, 1100)), as_float(1100.0)},
      {"log10", big(power(2, 1024)), as_float(308.25471555991675)},
      // 2**1100 - 1 rounds to u = 1.0 and is taken as 0.5 * 2**1101
      {"log", PyValue::from_bigint(big(power(2, 1100)).as_bigint() - 1), as_float(762.4618986159398)},
      // beyond the double range every other function fails in the conversion
      {"sqrt", ten400, kOverflow},
  });
}

TEST(MathCall, GammaByLanczos) {
  // Whole arguments give factorials, so gamma(5) is 4! = 24, and 171! no longer fits a double,
  // which makes 172 overflow. Zero and the negative integers are poles and give domain errors.
  // Between the poles the sign alternates: -139.5 is positive and -140.5 negative, and -200.5
  // underflows to -0.0 with its sign kept. Near zero gamma is close to 1/x, so 1e-21 gives about
  // 1e21 and 5e-324 overflows.
  expect_calls({
      {"gamma", i(5), as_float(24.0)},
      {"gamma", f(0.5), as_float(1.7724538509055159)},
      {"gamma", i(23), as_float(1.1240007277776077e+21)},
      {"gamma", i(24), as_float(2.585201673888497e+22)},
      {"gamma", f(1.5), as_float(0.886226925452758)},
      {"gamma", f(3.7), as_float(4.170651783796603)},
      {"gamma", f(10.1), as_float(454760.7514415857)},
      {"gamma", f(139.5), as_float(8.14861879182775e+237)},
      {"gamma", f(140.5), as_float(1.1367323214599712e+240)},
      {"gamma", f(170.9), as_float(4.341324334535225e+306)},
      // the two half powers keep the largest finite results
      {"gamma", f(171.5), as_float(9.483367566824801e+307)},
      {"gamma", i(172), kOverflow},
      {"gamma", i(201), kOverflow},
      {"gamma", f(-0.5), as_float(-3.544907701811032)},
      {"gamma", f(-2.5), as_float(-0.9453087204829417)},
      {"gamma", f(-10.3), as_float(-5.262363239535608e-07)},
      {"gamma", f(-0.0001), as_float(-10000.577314579577)},
      {"gamma", f(-139.5), as_float(2.763704870778077e-240)},
      {"gamma", f(-140.5), as_float(-1.967049730091158e-242)},
      {"gamma", f(-170.6), as_float(-2.0829008361502995e-308)},
      {"gamma", f(-200.5), as_float(-0.0)},
      {"gamma", f(-180.5), as_float(-0.0)},
      {"gamma", f(1e-21), as_float(1.0000000000000001e+21)},
      {"gamma", f(-1e-21), as_float(-1.0000000000000001e+21)},
      {"gamma", f(5e-324), kOverflow},
      {"gamma", i(0), kDomain},
      {"gamma", f(-0.0), kDomain},
      {"gamma", i(-3), kDomain},
      {"gamma", f(-kInf), kDomain},
      {"gamma", f(kInf), as_float(kInf)},
      {"gamma", f(kNan), as_float(kNan)},
  });
}

TEST(MathCall, LogGamma) {
  // The logarithm is of the absolute value: gamma(-2.5) is about -0.945, and the log of 0.945 is
  // -0.056. A double as large as -2.5e305 is always a whole number, hence a pole. Negative
  // infinity gives infinity here, unlike in gamma. For large x the result is about x * (ln x - 1),
  // which still fits at 2.5e305 but not at 1e306.
  expect_calls({
      {"lgamma", i(1), as_float(0.0)},
      {"lgamma", i(2), as_float(0.0)},
      {"lgamma", i(3), as_float(0.693147180559945)},
      {"lgamma", i(0), kDomain},
      {"lgamma", i(-4), kDomain},
      {"lgamma", f(-2.5e305), kDomain},
      {"lgamma", f(kInf), as_float(kInf)},
      {"lgamma", f(-kInf), as_float(kInf)},
      {"lgamma", f(kNan), as_float(kNan)},
      {"lgamma", f(0.5), as_float(0.5723649429247004)},
      {"lgamma", f(-0.5), as_float(1.265512123484645)},
      {"lgamma", f(-2.5), as_float(-0.05624371649767457)},
      {"lgamma", f(-150.7), as_float(-607.1748414376751)},
      {"lgamma", f(100.3), as_float(360.51470572905816)},
      {"lgamma", f(-2.5e-21), as_float(47.4379962210008)},
      {"lgamma", f(2.5e305), as_float(1.7555118602376454e+308)},
      {"lgamma", f(1e306), kOverflow},
  });
}

TEST(MathCall, ConversionsPredicatesAndNames) {
  // The predicates accept NaN and infinity without an error and return a bool, which the text
  // keeps apart from an int.
  expect_calls({
      {"radians", i(180), as_float(3.141592653589793)},
      {"degrees", f(3.141592653589793), as_float(180.0)},
      {"isnan", f(kNan), "bool True"},
      {"isnan", i(1), "bool False"},
      {"isfinite", f(1e308), "bool True"},
      {"isfinite", f(kNan), "bool False"},
      {"isinf", f(-kInf), "bool True"},
      {"foo", i(1), "Unsupported(\"math.foo\")"},
      // the argument is converted before the name is looked up
      {"foo", make_str("x"), "Type(\"a number is required\")"},
      {"sqrt", make_str("x"), "Type(\"a number is required\")"},
      {"sqrt", PyValue::from_rational(Rational(1, 4)), as_float(0.5)},
  });
}

TEST(MathTwoArguments, Hypot) {
  struct HypotCase {
    PyValue x, y;
    std::string expected;
  };
  // Squaring 1e308 would overflow although the result, 1.414e308, fits. An infinite side wins over
  // NaN in either position. For two sides of 5e-324, the smallest double, the length of 1.41 such
  // units rounds back to one.
  const HypotCase cases[] = {
      {i(3), i(4), as_float(5.0)},
      {f(1e308), f(1e308), as_float(1.4142135623730951e308)},
      {f(kInf), f(kNan), as_float(kInf)},
      {f(kNan), f(-kInf), as_float(kInf)},
      {f(kNan), i(1), as_float(kNan)},
      {f(5e-324), f(5e-324), as_float(5e-324)},
      {f(-0.0), f(0.0), as_float(0.0)},
      {f(-3.0), i(0), as_float(3.0)},
      {make_str("a"), make_list({}), "Type(\"a number is required\")"},
  };
  for (const HypotCase& c : cases) EXPECT_EQ(result_text(math_hypot(c.x, c.y)), c.expected);
}

TEST(MathTwoArguments, Atan2TakesYFirst) {
  // With the arguments swapped this would be 0 instead of pi/2.
  EXPECT_EQ(result_text(math_atan2(i(1), i(0))), as_float(1.5707963267948966));
  // The sign of each zero matters: a negative zero for x turns the angle to pi, and a negative
  // zero for y in the next check makes it -pi.
  EXPECT_EQ(result_text(math_atan2(f(0.0), f(-0.0))), as_float(3.141592653589793));
  EXPECT_EQ(result_text(math_atan2(f(-0.0), i(-1))), as_float(-3.141592653589793));
  EXPECT_EQ(result_text(math_atan2(make_str("y"), PyValue::none())), "Type(\"a number is required\")");
}

}  // namespace math_module_test
}  // namespace ob::rt
