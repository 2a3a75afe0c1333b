/*
 * Checks the number builtins (abs, int, float, complex, factorial) together with the range
 * product, the float-to-integer conversion and the Euclidean norm. Most tests are tables whose
 * rows pass through outcome(), which turns a value or an error into one text, so a single string
 * comparison covers both. That text also names the integer kind, so a row fails when the number is
 * right but is held as the wrong kind. Where a text would be too long or say too little, the tests
 * look at the value itself or compute the expected one with GMP.
 */
#include "runtime/number_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/euclidean_norm.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace number_builtins_test {

using namespace test_values;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A result as one text: the value's repr and kind name, or the error's debug text.
std::string outcome(const PyResult& r) {
  if (!r.ok()) return r.error().debug_text();
  // Other kinds get no suffix, so "5.0" in a table means a float result.
  const char* kind = r.value().is(Kind::BigInt) ? " big" : r.value().is(Kind::Int) ? " int" : "";
  return value_repr(r.value()) + kind;
}

struct Case {
  PyValue argument;
  std::string expected;
};

TEST(NumberAbs, ByKind) {
  // The lowest 64-bit integer has no positive partner in 64 bits, so its abs moves to a big
  // integer. For complex numbers an infinite part wins over a nan. 1e308 in both parts still fits
  // a double at about 1.41e308, but 1.5e308 would give about 2.12e308 and overflows.
  const Case cases[] = {
      {i(-5), "5 int"},
      {PyValue::from_bool(true), "1 int"},
      {i(kMin), "9223372036854775808 big"},
      {i(kMax), "9223372036854775807 int"},
      {PyValue::from_bigint(-(BigInt(1) << 70)), "1180591620717411303424 big"},
      {f(-0.0), "0.0"},
      {f(-kInf), "inf"},
      {c(3.0, 4.0), "5.0"},
      {c(-3.0, -4.0), "5.0"},
      {c(kInf, kNaN), "inf"},
      {c(kNaN, -kInf), "inf"},
      {c(kNaN, 1.0), "nan"},
      {c(1e308, 1e308), "1.4142135623730951e+308"},
      {c(1.5e308, 1.5e308), "Overflow"},
      {c(5e-324, 5e-324), "5e-324"},
      {c(0.0, -0.0), "0.0"},
      {frac(-3, 4), "Fraction(3, 4)"},
      {s("x"), "Type(\"unsupported operand for abs\")"},
      {PyValue::none(), "Type(\"unsupported operand for abs\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_abs(c.argument)), c.expected) << value_repr(c.argument);
  PyResult no_sign = builtin_abs(f(-0.0));
  ASSERT_TRUE(no_sign.ok());
  // Reads the sign bit directly, so the check does not depend on how the repr prints a zero.
  EXPECT_FALSE(std::signbit(no_sign.value().as_float()));
}

TEST(NumberInt, OfNumbers) {
  // Fractions are cut toward zero: -7/2 gives -3, not -4. The kind changes exactly at the 64-bit
  // edge: -2**63 is still a small integer, while 2**63 is the first big one. A nan is a value
  // error, but an infinity is an overflow.
  const Case cases[] = {
      {f(3.9), "3 int"},
      {f(-3.9), "-3 int"},
      {f(-0.5), "0 int"},
      {f(1e20), "100000000000000000000 big"},
      {f(-9223372036854775808.0), "-9223372036854775808 int"},
      {f(9223372036854775808.0), "9223372036854775808 big"},
      {f(9.1e18), "9100000000000000000 int"},
      {f(-1.7976931348623157e308),
       "-1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
       "7154045"
       "89535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551"
       "33942"
       "304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368 "
       "big"},
      {f(kNaN), "Value(\"cannot convert float NaN to integer\")"},
      {f(kInf), "Overflow"},
      {f(-kInf), "Overflow"},
      {PyValue::from_bool(true), "1 int"},
      {frac(-7, 2), "-3 int"},
      {frac(7, 2), "3 int"},
      {PyValue::from_rational(Rational(BigInt(1) << 80, 3)), "402975273204876391568725 big"},
      {PyValue::none(), "Type(\"unsupported operand for int\")"},
      {c(2.0, 0.0), "Type(\"unsupported operand for int\")"},
      {make_list({}), "Type(\"unsupported operand for int\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_int(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberInt, OfText) {
  // The message quotes the argument as given, before any trimming: " 7x " keeps its spaces in the
  // expected text.
  const std::string invalid = "Value(\"invalid literal for int() with base 10: ";
  // A single underscore may stand between two digits, but not at either end or doubled. Unicode
  // spaces are trimmed, yet digits outside ASCII are refused. The em space literal is split in two
  // because a \x escape would otherwise take the following "12" as more hex digits.
  const Case cases[] = {
      {s(" -12 "), "-12 int"},
      {s("+5"), "5 int"},
      {s("1_000"), "1000 int"},
      {s("007"), "7 int"},
      {s("-0"), "0 int"},
      {s("\t\n+0\r "), "0 int"},
      {s("\xe2\x80\x83"
         "12\xe3\x80\x80"),
       "12 int"},  // em space and ideographic space
      {s("-9223372036854775808"), "-9223372036854775808 int"},
      {s("9223372036854775808"), "9223372036854775808 big"},
      {s("999999999999999999"), "999999999999999999 int"},
      {s("-1_0000_0000_0000_0000_0000"), "-100000000000000000000 big"},
      {s("1.5"), invalid + "'1.5'\")"},
      {s("0x10"), invalid + "'0x10'\")"},
      {s(""), invalid + "''\")"},
      {s("   "), invalid + "'   '\")"},
      {s("-"), invalid + "'-'\")"},
      {s("_1"), invalid + "'_1'\")"},
      {s("1_"), invalid + "'1_'\")"},
      {s("1__0"), invalid + "'1__0'\")"},
      {s("+-1"), invalid + "'+-1'\")"},
      {s("1 2"), invalid + "'1 2'\")"},
      {s(" 7x "), invalid + "' 7x '\")"},
      {s("\xd9\xa1\xd9\xa2"), invalid + "'\xd9\xa1\xd9\xa2'\")"},  // Arabic-Indic digits
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_int(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberInt, DigitLimitCountsDigitsOnly) {
  // With the minus sign this is 4301 characters but 4300 digits, just within the limit.
  PyResult at_limit = builtin_int(s("-" + std::string(4300, '9')));
  ASSERT_TRUE(at_limit.ok());
  EXPECT_TRUE(at_limit.value().is(Kind::BigInt));
  BigInt nines;
  mpz_ui_pow_ui(nines.get_mpz_t(), 10, 4300);
  // The variable holds 10**4300, so 1 minus it is the negative of 4300 nines. The outer BigInt
  // turns GMP's unevaluated expression into a value that can be compared.
  EXPECT_EQ(at_limit.value().as_bigint(), BigInt(1 - nines));

  const std::string over =
      "Value(\"Exceeds the limit (4300 digits) for integer string conversion: value has 4301 "
      "digits; use sys.set_int_max_str_digits() to increase the limit\")";
  EXPECT_EQ(outcome(builtin_int(s(std::string(4301, '0')))), over);  // leading zeros count
  EXPECT_EQ(outcome(builtin_int(s("1_" + std::string(4300, '0')))), over);
  EXPECT_TRUE(builtin_int(s("1_" + std::string(4299, '0'))).ok());  // underscores do not count
}

TEST(NumberFloat, OfTextAndNumbers) {
  // Text may carry surrounding spaces, underscores and any-case nan or inf words. 2**1024 is the
  // first power of two beyond the doubles, so it overflows instead of becoming inf.
  const Case cases[] = {
      {s(" 1e3 "), "1000.0"},
      {s("-inf"), "-inf"},
      {s("NaN"), "nan"},
      {s("1_0"), "10.0"},
      {s("abc"), "Value(\"could not convert string to float: 'abc'\")"},
      {frac(1, 2), "0.5"},
      {i(3), "3.0"},
      {make_list({i(1)}), "Type(\"a number is required\")"},
      {PyValue::from_bigint(BigInt(1) << 1024), "Overflow"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_float(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberComplex, OneAndTwoArguments) {
  struct ComplexCase {
    ValueList args;
    std::string expected;
  };
  // Two arguments mean first + second * j even when the second is itself complex: (1+2j) + 3j * j
  // is (1+2j) - 3, which is (-2+2j).
  const ComplexCase cases[] = {
      {{i(2)}, "(2+0j)"},
      {{c(1.0, 2.0)}, "(1+2j)"},
      {{i(1), i(2)}, "(1+2j)"},
      {{c(1.0, 2.0), c(0.0, 3.0)}, "(-2+2j)"},
      {{f(-0.0), f(-0.0)}, "(-0-0j)"},  // nothing is added to a real argument's zero
      {{frac(1, 2), PyValue::from_bool(true)}, "(0.5+1j)"},
      {{s("1")}, "Type(\"unsupported operand for complex\")"},
      {{i(1), s("1")}, "Type(\"unsupported operand for complex\")"},
      {{PyValue::none(), i(1)}, "Type(\"unsupported operand for complex\")"},
  };
  for (const ComplexCase& c : cases) {
    EXPECT_EQ(outcome(builtin_complex(c.args)), c.expected) << value_repr(make_tuple(c.args));
  }
}

TEST(NumberFactorial, ValuesAndRefusals) {
  // 20! is the last factorial that fits in 64 bits, so 21! changes kind. A bool is refused here
  // although abs and int take it as 1, and a big integer gets the same message as a float.
  const Case cases[] = {
      {i(0), "1 int"},
      {i(1), "1 int"},
      {i(5), "120 int"},
      {i(20), "2432902008176640000 int"},
      {i(21), "51090942171709440000 big"},
      {PyValue::from_bool(true), "Type(\"factorial() only accepts integral values\")"},
      {f(5.0), "Type(\"factorial() only accepts integral values\")"},
      {PyValue::from_bigint(BigInt(1) << 70), "Type(\"factorial() only accepts integral values\")"},
      {i(-1), "Value(\"factorial() not defined for negative values\")"},
      {i(200001), "Unsupported(\"an integer beyond 64 bits\")"},
      {i(kMax), "Unsupported(\"an integer beyond 64 bits\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(math_factorial(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberFactorial, MatchesGmpAcrossTheSplitThresholdAndAtTheLimit) {
  // 200000 is the largest argument accepted; the test above has 200001 refused.
  for (unsigned long n : {15ul, 16ul, 17ul, 18ul, 33ul, 100ul, 1000ul, 200000ul}) {
    PyResult computed = math_factorial(i(static_cast<std::int64_t>(n)));
    ASSERT_TRUE(computed.ok()) << n;
    BigInt expected;
    mpz_fac_ui(expected.get_mpz_t(), n);
    const PyValue& value = computed.value();
    // Up to 20! the result is a small integer and beyond that a big one, so both are brought to
    // BigInt before comparing.
    EXPECT_EQ(value.is(Kind::BigInt) ? value.as_bigint() : BigInt(value.as_int()), expected) << n;
  }
}

TEST(NumberRangeProduct, EmptySignedAndExtremeRanges) {
  // Both ends belong to the range, and a first end above the last means an empty range, whose
  // product is 1. A range that crosses zero gives 0.
  EXPECT_EQ(range_product(5, 4), 1);
  EXPECT_EQ(range_product(kMax, kMin), 1);
  EXPECT_EQ(range_product(-3, -1), -6);
  EXPECT_EQ(range_product(-3, 3), 0);
  EXPECT_EQ(range_product(kMax, kMax), BigInt(kMax));
  EXPECT_EQ(range_product(kMax - 1, kMax), BigInt(kMax - 1) * BigInt(kMax));
  EXPECT_EQ(range_product(kMin, kMin + 1), BigInt(kMin) * BigInt(kMin + 1));
  BigInt expected = 1;
  // The loop must stop at kMax - 1: with kMax as its bound, the condition would never turn false
  // and the last increment would overflow.
  for (std::int64_t k = kMax - 40; k <= kMax - 1; ++k) expected *= BigInt(k);
  EXPECT_EQ(range_product(kMax - 40, kMax - 1), expected);  // split into halves near the top
}

TEST(NumberFloatToInt, ExactAndRefusingNonFinite) {
  EXPECT_EQ(outcome(float_to_int(-0.0)), "0 int");
  // 2**53 + 1 has no double of its own, so the literal is already 9007199254740992 before the
  // call.
  EXPECT_EQ(outcome(float_to_int(9007199254740993.0)), "9007199254740992 int");
  EXPECT_EQ(outcome(float_to_int(std::ldexp(1.0, 100))), "1267650600228229401496703205376 big");
  // Infinities and nan give one Unsupported error here, while builtin_int reports them as Overflow
  // and Value.
  EXPECT_EQ(outcome(float_to_int(kInf)), "Unsupported(\"an integer beyond 64 bits\")");
  EXPECT_EQ(outcome(float_to_int(kNaN)), "Unsupported(\"an integer beyond 64 bits\")");
}

TEST(EuclideanNorm, ScaledCompensatedAndSpecialValues) {
  // The maximum is taken without absolute values, so the rows must not be negative. fmax passes
  // over a nan when the other side is a number: {nan, 1.0} is handed on with 1.0 as its maximum.
  auto norm = [](std::vector<double> values) {
    double max_value = 0.0;
    for (double v : values) max_value = std::fmax(max_value, v);
    return euclidean_norm(values.data(), values.size(), max_value);
  };
  EXPECT_EQ(norm({3.0, 4.0}), 5.0);
  // Plain squaring would overflow to inf here and underflow to zero for 5e-324 below, so both rows
  // depend on scaling.
  EXPECT_EQ(norm({1e308, 1e308}), 1.4142135623730951e308);
  EXPECT_EQ(norm({5e-324, 5e-324}), 5e-324);
  EXPECT_EQ(norm({1e-310, 1e-310}), 1.4142135623731e-310);
  EXPECT_EQ(norm({kInf, kNaN}), kInf);
  EXPECT_TRUE(std::isnan(norm({kNaN, 1.0})));
  EXPECT_EQ(norm({0.0, 0.0}), 0.0);
  EXPECT_EQ(norm({2.5}), 2.5);
  EXPECT_EQ(norm({1.0, 1.0, 1.0, 1.0}), 2.0);
  EXPECT_EQ(norm({0.1, 0.2, 0.3}), 0.3741657386773941);
}

}  // namespace number_builtins_test
}  // namespace ob::rt
