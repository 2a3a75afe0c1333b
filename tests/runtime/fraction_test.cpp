/*
 * Tests the two routes to an exact fraction: parsing a string with fraction_from_text, and
 * converting one or two runtime values with builtin_fraction. Tables pair an input with the value
 * or the error it must give, and the text tests compare both through same_rational, so a wrong
 * error fails just as a wrong number does. The expected side is built without the parser, from
 * small ratios or GMP powers, so a parsing mistake cannot appear on both sides and cancel out.
 */
#include "runtime/fraction.h"

#include <gtest/gtest.h>

#include <string>

#include "arithmetic_test_support.h"

namespace ob::rt {
namespace fraction_test {

using namespace testing;
using namespace test_values;

// The tables pass lowest terms with the sign on the numerator, so " -6/8 " is matched against
// ratio(-3, 4).
Result<Rational> ratio(long numerator, long denominator = 1) {
  return Rational(numerator, denominator);
}

::testing::AssertionResult same_rational(const Result<Rational>& actual, const Result<Rational>& expected) {
  if (actual.ok() && expected.ok() && actual.value() == expected.value())
    return ::testing::AssertionSuccess();
  // Two errors match when they compare equal. One success and one failure match neither test and
  // fall through to the failure text.
  if (!actual.ok() && !expected.ok() && actual.error() == expected.error())
    return ::testing::AssertionSuccess();
  auto text = [](const Result<Rational>& r) { return r.ok() ? r.value().get_str() : r.error().debug_text(); };
  return ::testing::AssertionFailure() << "got " << text(actual) << ", expected " << text(expected);
}

// The argument is already a repr, with its quotes and escapes, and is appended as it stands.
PyError invalid(const std::string& quoted) {
  return PyError::value("Invalid literal for Fraction: " + quoted);
}

const PyError kExponentTooLarge = PyError::unsupported("a decimal exponent beyond 100000");

TEST(FractionFromText, AcceptedForms) {
  struct Case {
    const char* text;
    Result<Rational> expected;
  };
  // Signs, leading zeros, a bare point on either side and surrounding Unicode spaces are accepted.
  // The last row's exponent is -2^63, which still fits 64 bits, so it is refused as too large; the
  // longer exponent in the next test is an invalid literal instead.
  const Case cases[] = {
      {"3/4", ratio(3, 4)},
      {" -6/8 ", ratio(-3, 4)},
      {"+6/8", ratio(3, 4)},
      {"0/5", ratio(0)},
      {"-0/5", ratio(0)},
      {"1.25", ratio(5, 4)},
      {"-1.5e3", ratio(-1500)},
      {".5", ratio(1, 2)},
      {"5.", ratio(5)},
      {"5.e2", ratio(500)},
      {"1e-3", ratio(1, 1000)},
      {"007", ratio(7)},
      {"0.000", ratio(0)},
      {"-0.0", ratio(0)},
      {"1e+5", ratio(100000)},
      {"2.5E-1", ratio(1, 4)},
      {"\u00a0\u20031/2\u3000\n", ratio(1, 2)},
      {"1e-9223372036854775808", kExponentTooLarge},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_rational(fraction_from_text(c.text), c.expected)) << c.text;
}

TEST(FractionFromText, InvalidLiteralsQuoteTheWholeArgument) {
  // A denominator takes plain digits: no sign, point or blanks around the slash. Underscores and
  // non-ASCII digits such as U+0661 are refused too.
  const char* texts[] = {"",       "+",       ".",     "e5",    "1e",    "1e+",   "1.2.3",
                         "1/2/3",  "/3",      "3/",    "3/-4",  "3 / 4", "1_000", "inf",
                         "0x10",   "--1",     "1e5.0", "1/2.0", "1ee5",  " ",     "1e99999999999999999999",
                         "\u0661", "1/\u0662"};
  for (const char* text : texts) {
    Result<Rational> r = fraction_from_text(text);
    // Stops the test here on an unexpected success, because the next line reads the error.
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.error().kind, ErrorKind::Value) << text;
  }
  // The message holds the repr of the untrimmed argument.
  EXPECT_TRUE(same_rational(fraction_from_text(" 1e "), invalid("' 1e '")));
  // As in Python, the repr switches to double quotes when the text holds a single quote.
  EXPECT_TRUE(same_rational(fraction_from_text("it's"), invalid("\"it's\"")));
  EXPECT_TRUE(same_rational(fraction_from_text("\t"), invalid("'\\t'")));
}

TEST(FractionFromText, ZeroDenominatorAndExponentBounds) {
  struct Case {
    const char* text;
    Result<Rational> expected;
  };
  // The limit applies after the digits behind the point are counted: 0.5e-100000 is 5 * 10^-100001
  // and is refused, while 10e99999 equals 10^100000 and passes. A zero mantissa does not lift the
  // limit, as 0e100001 shows.
  const Case cases[] = {
      {"1/0", PyError::zero_division()},
      {"0/000", PyError::zero_division()},
      {"1e100001", kExponentTooLarge},
      {"0e100001", kExponentTooLarge},
      {"0.5e-100000", kExponentTooLarge},
      {"1e-100000", Rational(BigInt(1),
                             [] {
                               BigInt p;
                               mpz_ui_pow_ui(p.get_mpz_t(), 10, 100000);
                               return p;
                             }())},
      {"10e99999", Rational([] {
         BigInt p;
         mpz_ui_pow_ui(p.get_mpz_t(), 10, 100000);
         return p;
       }())},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_rational(fraction_from_text(c.text), c.expected)) << c.text;
  Result<Rational> largest = fraction_from_text("1e100000");
  ASSERT_TRUE(largest.ok());
  // 10^100000 is a one followed by 100000 zeros, hence 100001 digits.
  EXPECT_EQ(largest.value().get_num().get_str().size(), 100001u);
}

TEST(BuiltinFraction, OneAndTwoArguments) {
  struct Case {
    const char* name;
    ValueList args;
    PyResult expected;
  };
  // A float converts to its exact binary value, so 0.1 becomes 3602879701896397 / 2^55 and not
  // 1/10. With two arguments, ints, bools and fractions are divided and reduced, as 6, 4 gives
  // 3/2, but a float or a string is a type error even though either is accepted alone.
  const Case cases[] = {
      {"0.1",
       {f(0.1)},
       PyValue::from_rational(Rational(BigInt(3602879701896397), BigInt(36028797018963968)))},
      {"2.5", {f(2.5)}, frac(5, 2)},
      {"-0.0", {f(-0.0)}, frac(0)},
      {"True", {b(true)}, frac(1)},
      {"2**70", {big(pow2(70))}, PyValue::from_rational(Rational(BigInt(1) << 70))},
      {"Fraction(3, 4)", {frac(3, 4)}, frac(3, 4)},
      {"'-6/8'", {s("-6/8")}, frac(-3, 4)},
      {"nan", {f(kNaN)}, PyError::value("cannot convert NaN to integer ratio")},
      {"inf", {f(kInf)}, PyError::overflow()},
      {"'x'", {s("x")}, PyError::value("Invalid literal for Fraction: 'x'")},
      {"a list", {L({})}, PyError::type("argument should be a string or a Rational instance")},
      {"a complex", {c(1, 0)}, PyError::type("argument should be a string or a Rational instance")},
      {"None", {PyValue::none()}, PyError::type("argument should be a string or a Rational instance")},
      {"6, 4", {i(6), i(4)}, frac(3, 2)},
      {"-4, -6", {i(-4), i(-6)}, frac(2, 3)},
      {"1, -2", {i(1), i(-2)}, frac(-1, 2)},
      {"Fraction(1, 2), Fraction(1, 3)", {frac(1, 2), frac(1, 3)}, frac(3, 2)},
      {"True, 2**64", {b(true), big(pow2(64))}, PyValue::from_rational(Rational(BigInt(1), BigInt(1) << 64))},
      {"3, 0", {i(3), i(0)}, PyError::zero_division()},
      {"3, Fraction(0)", {i(3), frac(0)}, PyError::zero_division()},
      {"1.5, 2", {f(1.5), i(2)}, type_error("Fraction")},
      {"1, 2.0", {i(1), f(2.0)}, type_error("Fraction")},
      {"'1', 2", {s("1"), i(2)}, type_error("Fraction")},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_result(builtin_fraction(c.args), c.expected)) << c.name;
}

TEST(BuiltinFraction, MakesANewValue) {
  PyValue original = frac(1, 3);
  PyResult copy = builtin_fraction({original});
  ASSERT_TRUE(copy.ok());
  // The values are equal, so the payloads are compared to show that a Fraction argument is not
  // handed back as the same object.
  EXPECT_NE(copy.value().payload(), original.payload());
}

}  // namespace fraction_test
}  // namespace ob::rt
