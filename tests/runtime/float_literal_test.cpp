/*
 * Pins down which texts parse_float_literal reads as a double and the exact value it returns.
 * Accepted texts are compared with C++ literals, with separate checks for the sign of zero and for
 * NaN, which equality cannot see. Very long mantissas test that digits and exponent are combined
 * before rounding. Refused texts must yield an empty optional, whereas a number out of range is
 * still accepted, as an infinity or a zero.
 */
#include "base/float_literal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace ob::rt {
namespace float_literal_test {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ParseFloatLiteral, AcceptsWhatFloatAccepts) {
  struct Case {
    const char* text;
    double value;
  };
  // Underscores may separate digits in the integer, fraction and exponent parts alike: 1_0.5_0e1_0
  // is 10.50 * 10**10. The string literals are split after some \x escapes because a following hex
  // digit would otherwise be read as part of the escape.
  const Case cases[] = {
      {"1.5", 1.5},
      {"  -2.5e3\n", -2500.0},
      {"+.5", 0.5},
      {"5.", 5.0},
      {"1E-5", 1e-5},
      {"00001.5", 1.5},
      {" 1_0.5_0e1_0 ", 105000000000.0},
      {"1_2_3.4_5e-1_0", 123.45e-10},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"+iNf", kInf},
      {"1e400", kInf},  // beyond the double range: an infinity, not a refusal
      {"-1e400", -kInf},
      {"1e99999999999999999999999", kInf},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.7976931348623159e308", kInf},
      {"2.4703282292062328e-324", 5e-324},  // just above half the smallest subnormal
      {"0.1", 0.1},
      {"\xe2\x80\x83"
       "1\xe2\x80\x83",
       1.0},                                 // em spaces are white space
      {"\xc2\x85 7", 7.0},                   // so is NEL
      {"\xd9\xa1\xd9\xa2", 12.0},            // Arabic-Indic digits
      {"\xef\xbc\x91\xef\xbc\x92.5", 12.5},  // full-width digits
  };
  for (const Case& c : cases) {
    auto value = base::parse_float_literal(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
}

TEST(ParseFloatLiteral, UnderflowKeepsTheSignOfZero) {
  for (const char* text : {"1e-400", "2.4703282292062327e-324", "-1e-400", "-0", "0e99999999999"}) {
    auto value = base::parse_float_literal(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(*value, 0.0) << text;
    // 0.0 == -0.0 holds, so the previous check cannot tell the two zeros apart and the sign bit is
    // tested by itself. 2.4703282292062327e-324 is just under half the smallest subnormal and so
    // rounds to zero.
    EXPECT_EQ(std::signbit(*value), text[0] == '-') << text;
  }
}

TEST(ParseFloatLiteral, LongMantissasRoundCorrectly) {
  // 0.000...0001 * 10**5000 with 5000 zeros is 0.1; a 5000-digit integer scaled down is 1.11...
  auto tiny_digits = base::parse_float_literal("0." + std::string(5000, '0') + "1e5000");
  // The mantissa alone, 10**-5001, would underflow to zero, and 10**5000 alone would overflow, so
  // neither can be turned into a double before they are combined.
  ASSERT_TRUE(tiny_digits.has_value());
  EXPECT_EQ(*tiny_digits, 0.1);
  auto many_digits = base::parse_float_literal(std::string(5000, '1') + "e-4999");
  ASSERT_TRUE(many_digits.has_value());
  EXPECT_EQ(*many_digits, 1.1111111111111112);
}

TEST(ParseFloatLiteral, NanInAnyCaseAndSign) {
  for (const char* text : {"nan", "  NaN ", "-nan", "+nAN"}) {
    auto value = base::parse_float_literal(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_TRUE(std::isnan(*value)) << text;
  }
}

TEST(ParseFloatLiteral, RefusesOtherTexts) {
  // An underscore needs a digit on both sides, which rules out one next to the point, the e or
  // either end of the number. An exponent mark needs digits after it, and the point needs a digit
  // on at least one side.
  const char* const refused[] = {
      "",
      "  ",
      "+",
      "-",
      ".",
      "e5",
      "1e",
      "1e+",
      "1.5e",
      "1__0",
      "_1",
      "1_",
      "1_.5",
      "1._5",
      "1e_5",
      "1e5_",
      "+-1",
      "--1",
      "1..5",
      "1 2",
      "0x10",
      "infinit",
      "in f",
      "nan1",
      "1e5.5",
      ("\x1c"
       "1"),
      "12\x01",
      "\xc3\xa9",
      "1\xff",
  };
  for (const char* text : refused) EXPECT_FALSE(base::parse_float_literal(text).has_value()) << text;
  // The explicit length keeps the NUL byte in the view; passed as a C string, the text would end
  // before it and read as a valid 1.
  EXPECT_FALSE(base::parse_float_literal(std::string_view("1\0", 2)).has_value());
}

}  // namespace float_literal_test
}  // namespace ob::rt
