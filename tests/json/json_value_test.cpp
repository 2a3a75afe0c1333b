/*
 * Pins down the JSON value type: numbers keep the text they were given, and conversion to a double
 * or a 64-bit integer happens only on request. The other tests cover how objects keep their
 * members in order, how lookups answer when nothing matches, and what equality means. Each test
 * builds its own values and shares no state.
 */
#include "json/json_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ob::json {
namespace {

TEST(JsonValue, IsNullByDefault) {
  EXPECT_TRUE(Value().is_null());
}

TEST(JsonValue, ToDoubleRoundsToNearestAndSaturatesOutOfRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double expected;
  };
  // Neither the exponent nor the digit count settles the range alone: 0.0000001e400 is 1e393 and
  // overflows, while 100000e-400 is 1e-395 and becomes zero. Some exponents are too long for any
  // integer type.
  const Case cases[] = {
      {"1.50", 1.5},
      {"-0", -0.0},
      {"0.1", 0.1},
      {"1e-320", 1e-320},  // subnormal, not flushed to zero
      {"1.7976931348623157e308", DBL_MAX},
      {"1.7976931348623159e308", inf},
      {"1e400", inf},
      {"-1e400", -inf},
      {"1E+400", inf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"2.4703282292062327e-324", 0.0},  // just below half the smallest subnormal
      {"1e99999999999999999999999", inf},
      {"-1e-99999999999999999999999", -0.0},
      {"1" + std::string(400, '0'), inf},
      {"0." + std::string(400, '0') + "1", 0.0},
      {"-0." + std::string(400, '0') + "1e10", -0.0},
      {"0.0000001e400", inf},
      {"100000e-400", 0.0},
  };
  for (const Case& c : cases) {
    std::optional<double> value = Value::number(c.text).to_double();
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.expected) << c.text;
    // Needed besides the equality check, because -0.0 == 0.0 holds and a lost sign would go
    // unnoticed.
    EXPECT_EQ(std::signbit(*value), std::signbit(c.expected)) << c.text;
  }
  EXPECT_FALSE(Value::string("1").to_double().has_value());
}

TEST(JsonValue, ToInt64TakesOnlyIntegerTextsInRange) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> expected;
  };
  // Both ends of the range are tested with their neighbours one step outside. 1.0 and 1e3 are
  // refused although their values are whole, because the form of the text decides.
  const Case cases[] = {
      {"0", 0},
      {"-0", 0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::number(c.text).to_int64(), c.expected) << c.text;
  EXPECT_EQ(Value::number(std::int64_t{-42}).number_text(), "-42");
  EXPECT_FALSE(Value::boolean(true).to_int64().has_value());
}

TEST(JsonValue, SetKeepsTheFirstPositionOfAKey) {
  Value object = Value::object();
  object.set("b", Value::number("1"));
  object.set("a", Value::number("2"));
  // Setting "b" again replaces its value, even with another kind, without adding a member or
  // moving it behind "a".
  object.set("b", Value::string("x"));
  ASSERT_EQ(object.members().size(), 2u);
  EXPECT_EQ(object.members()[0].first, "b");
  EXPECT_EQ(object.members()[0].second, Value::string("x"));
  EXPECT_EQ(object.members()[1].first, "a");
  // Comparing addresses shows that find points at the stored member, not at a copy.
  EXPECT_EQ(object.find("a"), &object.members()[1].second);
  EXPECT_EQ(object.find("c"), nullptr);
  EXPECT_EQ(Value::array().find("a"), nullptr);
}

TEST(JsonValue, StringMemberReadsOnlyAStringOfAnObject) {
  const Value object = Value::object({{"key", Value::string("ctrl_pade")}, {"n", Value::number("2")}});
  EXPECT_EQ(string_member(object, "key"), "ctrl_pade");
  EXPECT_EQ(string_member(object, "n"), std::nullopt);  // a number is no text, though it keeps one
  EXPECT_EQ(string_member(object, "target"), std::nullopt);
  // A value that is not an object gives nullopt, even when its own text equals the name asked for.
  EXPECT_EQ(string_member(Value::string("key"), "key"), std::nullopt);
}

// Equality looks at kind and text, not at numeric value: 1.5 and 1.50 are the same double yet
// differ here.
TEST(JsonValue, NumbersCompareByTheirText) {
  EXPECT_EQ(Value::number("1.50"), Value::number("1.50"));
  EXPECT_NE(Value::number("1.5"), Value::number("1.50"));
  EXPECT_NE(Value::number("1"), Value::string("1"));
}

}  // namespace
}  // namespace ob::json
