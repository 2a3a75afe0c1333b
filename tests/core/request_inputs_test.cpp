/*
 * Checks how raw request values become typed inputs and how text is read as a number, from JSON
 * conversion through quantities with units and plain numbers down to strict decimals. Most tests
 * walk a table of texts, assert that a reading exists before looking inside it, and print the
 * offending text on failure. Each reader also has refusals, so a reader that accepts too much
 * fails as surely as one that accepts too little.
 */
#include "core/request_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/decimal_number.h"
#include "json/reader.h"

namespace ob::core {
namespace {

// Throws when the text is not valid JSON, so a mistyped literal fails its test at once.
json::Value parse(std::string_view text) {
  return json::read(text).value();
}

TEST(JsonToInputValue, NumbersBecomeIntegersOrDoubles) {
  struct Case {
    const char* json;
    InputValue::Kind kind;
    double value;
  };
  // The spelling decides the kind: 3 is an integer but 3.0 and 1e3 are doubles.
  // 9223372036854775807 is the largest signed 64-bit integer, so the next whole number up becomes
  // a double.
  const Case cases[] = {
      {"-0", InputValue::Kind::Int, 0},
      {"3", InputValue::Kind::Int, 3},
      {"0.5", InputValue::Kind::Float, 0.5},
      {"3.0", InputValue::Kind::Float, 3.0},
      {"1e3", InputValue::Kind::Float, 1000.0},
      {"9223372036854775807", InputValue::Kind::Int, 9223372036854775807.0},
      {"9223372036854775808", InputValue::Kind::Float, 9.223372036854776e18},
      {"12345678901234567890", InputValue::Kind::Float, 1.2345678901234567e19},
  };
  for (const Case& c : cases) {
    const InputValue value = json_to_input_value(parse(c.json));
    ASSERT_EQ(value.kind(), c.kind) << c.json;
    // Converting the largest integer to double rounds it to 2^63, as the table's literal does too,
    // so the exact integer needs its own check after the loop.
    const double x = c.kind == InputValue::Kind::Int ? static_cast<double>(value.as_int()) : value.as_float();
    EXPECT_EQ(x, c.value) << c.json;
  }
  EXPECT_EQ(json_to_input_value(parse("9223372036854775807")).as_int(), 9223372036854775807);
  // A number beyond the double range becomes NaN here, not infinity.
  EXPECT_TRUE(std::isnan(json_to_input_value(parse("1e400")).as_float()));
}

TEST(JsonToInputValue, OtherValuesKeepTheirShape) {
  EXPECT_EQ(json_to_input_value(parse("null")).kind(), InputValue::Kind::Null);
  EXPECT_TRUE(json_to_input_value(parse("true")).as_bool());
  EXPECT_EQ(json_to_input_value(parse("\"2 m\"")).as_text(), "2 m");
  const InputValue array = json_to_input_value(parse("[1, [2.5]]"));
  ASSERT_EQ(array.kind(), InputValue::Kind::Array);
  EXPECT_EQ(array.as_array()[1].items()[0].number_text(), "2.5");  // nested numbers stay JSON
  EXPECT_EQ(json_to_input_value(parse("{\"a\": 1}")).as_object()[0].first, "a");
}

TEST(ReadInputQuantity, SplitsNumberAndUnit) {
  struct Case {
    const char* text;
    double number;
    const char* unit;
  };
  // The number takes the longest part that reads as one. In "5e" no digits follow the e, so it is
  // the unit; in "5 e3" the blank ends the number. Without a unit the default m/s applies.
  const Case cases[] = {
      {"  -2.5e3 km/h ", -2500, "km/h"},
      {"3", 3, "m/s"},
      {".5 h", 0.5, "h"},
      {"5e", 5, "e"},
      {"5 e3", 5, "e3"},
      {"5.", 5, "m/s"},
      {"+7 \u00B0C", 7, "\u00B0C"},
      {"\u00A02 s\u3000", 2, "s"},
  };
  for (const Case& c : cases) {
    const auto read = read_input_quantity(InputValue::text(c.text), "m/s");
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->first, c.number) << c.text;
    EXPECT_EQ(read->second, c.unit) << c.text;
  }
}

TEST(ReadInputQuantity, RefusesTextsWithoutANumberAndStructuredValues) {
  for (const char* text : {".", "abc", "", "   ", "inf s", "-", "e5"})
    EXPECT_FALSE(read_input_quantity(InputValue::text(text), "m").has_value()) << text;
  EXPECT_FALSE(read_input_quantity(InputValue(), "m").has_value());
  EXPECT_FALSE(read_input_quantity(InputValue::boolean(true), "m").has_value());
  EXPECT_FALSE(read_input_quantity(InputValue::array({}), "m").has_value());
}

TEST(ReadInputQuantity, NumbersTakeTheDefaultUnit) {
  EXPECT_EQ(read_input_quantity(InputValue::floating(2.0), ""), (std::pair<double, std::string>{2.0, ""}));
  EXPECT_EQ(read_input_quantity(InputValue::integer(4), "s"), (std::pair<double, std::string>{4.0, "s"}));
}

TEST(ReadPlainNumber, ReadsNumbersWithoutUnits) {
  struct Case {
    InputValue value;
    double expected;
  };
  // Blanks may group thousands, also in a numerator: "1 000/4" is 1000 / 4 = 250.
  const Case cases[] = {
      {InputValue::text("1 000"), 1000},
      {InputValue::text("1\u00A0000\u202F000"), 1e6},
      {InputValue::text("-12 345.5"), -12345.5},
      {InputValue::text("1/4"), 0.25},
      {InputValue::text("3 / 4"), 0.75},
      {InputValue::text("1 000/4"), 250},
      {InputValue::text("2e-3"), 0.002},
      {InputValue::text(" 3 "), 3},
      {InputValue::boolean(true), 1},
      {InputValue::boolean(false), 0},
      {InputValue::integer(-7), -7},
      {InputValue::floating(0.1), 0.1},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = read_plain_number(c.value);
    ASSERT_TRUE(read.has_value()) << c.expected;
    EXPECT_EQ(*read, c.expected);
  }
  // An infinite quotient is accepted, although "inf" alone is refused.
  EXPECT_EQ(read_plain_number(InputValue::text("inf/2")), std::numeric_limits<double>::infinity());
}

TEST(ReadPlainNumber, RefusesWhatIsNotOneNumber) {
  for (const char* text : {"1/0", "inf", "nan", "3 s", "", "abc", "1/x", "2 m/s", "0x10", "\u0661"})
    EXPECT_FALSE(read_plain_number(InputValue::text(text)).has_value()) << text;
  EXPECT_FALSE(read_plain_number(InputValue::array({json::Value::number(1)})).has_value());
  EXPECT_FALSE(read_plain_number(InputValue()).has_value());
}

// Blanks inside a number are thousands separators or nothing: "1 2" is not silently 12.
TEST(ReadPlainNumber, RefusesBlanksThatDoNotGroupThousands) {
  // Groups after the first need exactly three digits, the first at most three, and no blank may
  // follow a decimal point or stand in an exponent.
  for (const char* text : {"1 2", "0.5 2", "1 0000", "10 00", "1234 567", "1.000 5", "1e1 0", "12 34 567"})
    EXPECT_FALSE(read_plain_number(InputValue::text(text)).has_value()) << text;
}

TEST(ReadDecimal, AcceptsOnlyTheStrictForm) {
  // Too large gives infinity and too small gives zero; neither is a refusal.
  EXPECT_EQ(base::read_decimal("-1.5E+2"), -150.0);
  EXPECT_EQ(base::read_decimal("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(base::read_decimal("1e-999"), 0.0);
  EXPECT_EQ(base::read_decimal("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(*base::read_decimal("NaN")));
  for (const char* text : {"", "+", ".", "1_0", " 1", "1 ", "1e", "1e+", "--1", "0x1", "infinit"})
    EXPECT_FALSE(base::read_decimal(text).has_value()) << text;
}

}  // namespace
}  // namespace ob::core
