// Rules of the runtime that deliberately differ from CPython, and the bounds that keep
// sequence repetition, justification, Fraction formatting and exact powers from exhausting
// memory: each is an error value, never an aborted process.

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/format_spec.h"
#include "runtime/methods.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"

namespace ob::rt {
namespace cpython_differences_test {

PyValue i(std::int64_t n) {
  return PyValue::from_int(n);
}
PyValue big(const char* digits) {
  return PyValue::from_bigint(BigInt(digits));
}
PyValue f(double x) {
  return PyValue::from_float(x);
}
PyValue s(const char* text) {
  return make_str(text);
}

void expect_error(const PyResult& got, const PyError& want) {
  // ASSERT_FALSE returns from this helper alone, which is enough to keep error() from being read
  // on a success; the calling test carries on.
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error(), want);
}

// 2**53 + 1 is compared as the double it rounds to, so it equals 2.0**53 (CPython: unequal).
TEST(CpythonDifferences, IntAboveTwoToThe53ComparesWithAFloatAfterRounding) {
  const PyValue above = i((std::int64_t{1} << 53) + 1);
  EXPECT_TRUE(value_eq(above, f(9007199254740992.0)));
  // Ordering has to agree with equality: since both sides round to 2**53, neither may be less than
  // the other.
  EXPECT_FALSE(value_lt(f(9007199254740992.0), above).value());
}

TEST(CpythonDifferences, OrderingNanAgainstBigIntOrFractionFails) {
  const PyValue nan = f(std::nan(""));
  // value_lt does not return a PyResult, so its error is wrapped in one to fit expect_error. NaN
  // is tried on the left and on the right.
  expect_error(PyResult(value_lt(nan, big("100000000000000000000")).error()), PyError::unsupported("nan"));
  expect_error(PyResult(value_lt(PyValue::from_rational(Rational(1, 2)), nan).error()),
               PyError::unsupported("nan"));
}

TEST(CpythonDifferences, NonAsciiDigitsAndComplexTextsAreRefused) {
  // These are the Arabic-Indic digits one and two, which parse_float_literal accepts as 12; int()
  // refuses them and quotes the text in its message.
  expect_error(builtin_int(s("\u0661\u0662")),
               PyError::value("invalid literal for int() with base 10: '\u0661\u0662'"));
  expect_error(builtin_complex({s("1+2j")}), unsupported_operand("complex"));
}

TEST(CpythonDifferences, FactorialOfBoolOrHugeIntIsATypeError) {
  const PyError not_integral = PyError::type("factorial() only accepts integral values");
  expect_error(math_factorial(PyValue::from_bool(true)), not_integral);
  expect_error(math_factorial(big("100000000000000000000")), not_integral);
}

TEST(HugeWorkBounds, RepetitionJustificationAndFormatPrecision) {
  const PyError too_long = PyError::unsupported("a sequence beyond 2**31 bytes");
  // The bound applies to the size of the result, not the count alone: two bytes repeated 10**18
  // times would need 2 * 10**18 bytes.
  expect_error(value_mul(s("ab"), i(1000000000000000000)), too_long);
  expect_error(value_mul(make_list({f(0.0)}), i(1000000000000)), too_long);
  expect_error(call_method(s("a"), "ljust", {i(std::int64_t{1} << 62)}),
               PyError::unsupported("a str beyond 2**28 bytes"));
  expect_error(format_value(PyValue::from_rational(Rational(1, 3)), ".10000000000000000f"),
               PyError::value("precision too big"));
}

TEST(HugeWorkBounds, NestedExactPowersStopAtTheResultBound) {
  for (const PyValue& nine : {i(9), PyValue::from_rational(Rational(9, 2))}) {
    PyResult result = nine;
    // After k rounds the exponent is 64**k, so without a bound the fifth would ask for 9**(2**30),
    // a number of over three billion bits. The loop stops at the first failure because value()
    // needs a success, and which round fails is left open.
    for (int k = 0; k < 5 && result.ok(); ++k) result = value_pow(result.value(), i(64));
    expect_error(result, PyError::unsupported("an integer beyond 64 bits"));
  }
}

}  // namespace cpython_differences_test
}  // namespace ob::rt
