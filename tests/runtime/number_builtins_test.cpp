#include "runtime/number_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/euclidean_norm.h"
#include "runtime/text_forms.h"
#include "value_builders.h"

namespace ob::rt {
namespace {

using namespace testing;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A result as one text: the value's repr and kind name, or the error's debug text.
std::string outcome(const PyResult& r) {
  if (!r.ok()) return r.error().debug_text();
  const char* kind = r.value().is(Kind::BigInt) ? " big" : r.value().is(Kind::Int) ? " int" : "";
  return value_repr(r.value()) + kind;
}

struct Case {
  PyValue argument;
  std::string expected;
};

TEST(NumberAbs, ByKind) {
  const Case cases[] = {
      {I(-5), "5 int"},
      {PyValue::from_bool(true), "1 int"},
      {I(kMin), "9223372036854775808 big"},
      {I(kMax), "9223372036854775807 int"},
      {PyValue::from_bigint(-(BigInt(1) << 70)), "1180591620717411303424 big"},
      {F(-0.0), "0.0"},
      {F(-kInf), "inf"},
      {C(3.0, 4.0), "5.0"},
      {C(-3.0, -4.0), "5.0"},
      {C(kInf, kNaN), "inf"},
      {C(kNaN, -kInf), "inf"},
      {C(kNaN, 1.0), "nan"},
      {C(1e308, 1e308), "1.4142135623730951e+308"},
      {C(1.5e308, 1.5e308), "Overflow"},
      {C(5e-324, 5e-324), "5e-324"},
      {C(0.0, -0.0), "0.0"},
      {Q(-3, 4), "Fraction(3, 4)"},
      {S("x"), "Type(\"unsupported operand for abs\")"},
      {PyValue::none(), "Type(\"unsupported operand for abs\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_abs(c.argument)), c.expected) << value_repr(c.argument);
  PyResult no_sign = builtin_abs(F(-0.0));
  ASSERT_TRUE(no_sign.ok());
  EXPECT_FALSE(std::signbit(no_sign.value().as_float()));
}

TEST(NumberInt, OfNumbers) {
  const Case cases[] = {
      {F(3.9), "3 int"},
      {F(-3.9), "-3 int"},
      {F(-0.5), "0 int"},
      {F(1e20), "100000000000000000000 big"},
      {F(-9223372036854775808.0), "-9223372036854775808 int"},
      {F(9223372036854775808.0), "9223372036854775808 big"},
      {F(9.1e18), "9100000000000000000 int"},
      {F(-1.7976931348623157e308),
       "-1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
       "7154045"
       "89535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551"
       "33942"
       "304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368 "
       "big"},
      {F(kNaN), "Value(\"cannot convert float NaN to integer\")"},
      {F(kInf), "Overflow"},
      {F(-kInf), "Overflow"},
      {PyValue::from_bool(true), "1 int"},
      {Q(-7, 2), "-3 int"},
      {Q(7, 2), "3 int"},
      {PyValue::from_rational(Rational(BigInt(1) << 80, 3)), "402975273204876391568725 big"},
      {PyValue::none(), "Type(\"unsupported operand for int\")"},
      {C(2.0, 0.0), "Type(\"unsupported operand for int\")"},
      {make_list({}), "Type(\"unsupported operand for int\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_int(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberInt, OfText) {
  const std::string invalid = "Value(\"invalid literal for int() with base 10: ";
  const Case cases[] = {
      {S(" -12 "), "-12 int"},
      {S("+5"), "5 int"},
      {S("1_000"), "1000 int"},
      {S("007"), "7 int"},
      {S("-0"), "0 int"},
      {S("\t\n+0\r "), "0 int"},
      {S("\xe2\x80\x83"
         "12\xe3\x80\x80"),
       "12 int"},  // em space and ideographic space
      {S("-9223372036854775808"), "-9223372036854775808 int"},
      {S("9223372036854775808"), "9223372036854775808 big"},
      {S("999999999999999999"), "999999999999999999 int"},
      {S("-1_0000_0000_0000_0000_0000"), "-100000000000000000000 big"},
      {S("1.5"), invalid + "'1.5'\")"},
      {S("0x10"), invalid + "'0x10'\")"},
      {S(""), invalid + "''\")"},
      {S("   "), invalid + "'   '\")"},
      {S("-"), invalid + "'-'\")"},
      {S("_1"), invalid + "'_1'\")"},
      {S("1_"), invalid + "'1_'\")"},
      {S("1__0"), invalid + "'1__0'\")"},
      {S("+-1"), invalid + "'+-1'\")"},
      {S("1 2"), invalid + "'1 2'\")"},
      {S(" 7x "), invalid + "' 7x '\")"},
      {S("\xd9\xa1\xd9\xa2"), invalid + "'\xd9\xa1\xd9\xa2'\")"},  // Arabic-Indic digits
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_int(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberInt, DigitLimitCountsDigitsOnly) {
  PyResult at_limit = builtin_int(S("-" + std::string(4300, '9')));
  ASSERT_TRUE(at_limit.ok());
  EXPECT_TRUE(at_limit.value().is(Kind::BigInt));
  BigInt nines;
  mpz_ui_pow_ui(nines.get_mpz_t(), 10, 4300);
  EXPECT_EQ(at_limit.value().as_bigint(), BigInt(1 - nines));

  const std::string over =
      "Value(\"Exceeds the limit (4300 digits) for integer string conversion: value has 4301 "
      "digits; use sys.set_int_max_str_digits() to increase the limit\")";
  EXPECT_EQ(outcome(builtin_int(S(std::string(4301, '0')))), over);  // leading zeros count
  EXPECT_EQ(outcome(builtin_int(S("1_" + std::string(4300, '0')))), over);
  EXPECT_TRUE(builtin_int(S("1_" + std::string(4299, '0'))).ok());  // underscores do not count
}

TEST(NumberFloat, OfTextAndNumbers) {
  const Case cases[] = {
      {S(" 1e3 "), "1000.0"},
      {S("-inf"), "-inf"},
      {S("NaN"), "nan"},
      {S("1_0"), "10.0"},
      {S("abc"), "Value(\"could not convert string to float: 'abc'\")"},
      {Q(1, 2), "0.5"},
      {I(3), "3.0"},
      {make_list({I(1)}), "Type(\"a number is required\")"},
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
  const ComplexCase cases[] = {
      {{I(2)}, "(2+0j)"},
      {{C(1.0, 2.0)}, "(1+2j)"},
      {{I(1), I(2)}, "(1+2j)"},
      {{C(1.0, 2.0), C(0.0, 3.0)}, "(-2+2j)"},
      {{F(-0.0), F(-0.0)}, "(-0-0j)"},  // nothing is added to a real argument's zero
      {{Q(1, 2), PyValue::from_bool(true)}, "(0.5+1j)"},
      {{S("1")}, "Type(\"unsupported operand for complex\")"},
      {{I(1), S("1")}, "Type(\"unsupported operand for complex\")"},
      {{PyValue::none(), I(1)}, "Type(\"unsupported operand for complex\")"},
  };
  for (const ComplexCase& c : cases) {
    EXPECT_EQ(outcome(builtin_complex(c.args)), c.expected) << value_repr(make_tuple(c.args));
  }
}

TEST(NumberFactorial, ValuesAndRefusals) {
  const Case cases[] = {
      {I(0), "1 int"},
      {I(1), "1 int"},
      {I(5), "120 int"},
      {I(20), "2432902008176640000 int"},
      {I(21), "51090942171709440000 big"},
      {PyValue::from_bool(true), "Type(\"factorial() only accepts integral values\")"},
      {F(5.0), "Type(\"factorial() only accepts integral values\")"},
      {PyValue::from_bigint(BigInt(1) << 70), "Type(\"factorial() only accepts integral values\")"},
      {I(-1), "Value(\"factorial() not defined for negative values\")"},
      {I(200001), "Unsupported(\"an integer beyond 64 bits\")"},
      {I(kMax), "Unsupported(\"an integer beyond 64 bits\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(math_factorial(c.argument)), c.expected) << value_repr(c.argument);
}

TEST(NumberFactorial, MatchesGmpAcrossTheSplitThresholdAndAtTheLimit) {
  for (unsigned long n : {15ul, 16ul, 17ul, 18ul, 33ul, 100ul, 1000ul, 200000ul}) {
    PyResult computed = math_factorial(I(static_cast<std::int64_t>(n)));
    ASSERT_TRUE(computed.ok()) << n;
    BigInt expected;
    mpz_fac_ui(expected.get_mpz_t(), n);
    const PyValue& value = computed.value();
    EXPECT_EQ(value.is(Kind::BigInt) ? value.as_bigint() : BigInt(value.as_int()), expected) << n;
  }
}

TEST(NumberRangeProduct, EmptySignedAndExtremeRanges) {
  EXPECT_EQ(range_product(5, 4), 1);
  EXPECT_EQ(range_product(kMax, kMin), 1);
  EXPECT_EQ(range_product(-3, -1), -6);
  EXPECT_EQ(range_product(-3, 3), 0);
  EXPECT_EQ(range_product(kMax, kMax), BigInt(kMax));
  EXPECT_EQ(range_product(kMax - 1, kMax), BigInt(kMax - 1) * BigInt(kMax));
  EXPECT_EQ(range_product(kMin, kMin + 1), BigInt(kMin) * BigInt(kMin + 1));
  BigInt expected = 1;
  for (std::int64_t k = kMax - 40; k <= kMax - 1; ++k) expected *= BigInt(k);
  EXPECT_EQ(range_product(kMax - 40, kMax - 1), expected);  // split into halves near the top
}

TEST(NumberFloatToInt, ExactAndRefusingNonFinite) {
  EXPECT_EQ(outcome(float_to_int(-0.0)), "0 int");
  EXPECT_EQ(outcome(float_to_int(9007199254740993.0)), "9007199254740992 int");
  EXPECT_EQ(outcome(float_to_int(std::ldexp(1.0, 100))), "1267650600228229401496703205376 big");
  EXPECT_EQ(outcome(float_to_int(kInf)), "Unsupported(\"an integer beyond 64 bits\")");
  EXPECT_EQ(outcome(float_to_int(kNaN)), "Unsupported(\"an integer beyond 64 bits\")");
}

TEST(EuclideanNorm, ScaledCompensatedAndSpecialValues) {
  auto norm = [](std::vector<double> values) {
    double max_value = 0.0;
    for (double v : values) max_value = std::fmax(max_value, v);
    return euclidean_norm(values.data(), values.size(), max_value);
  };
  EXPECT_EQ(norm({3.0, 4.0}), 5.0);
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

}  // namespace
}  // namespace ob::rt
