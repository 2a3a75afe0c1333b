// The reader's limits beyond the syntax: the entries of any one array and numbers no double holds
// (beyond the double range, or nonzero below the least subnormal) are refused while reading, as
// passed limits, with what the message needs. A subnormal is a double and is read.

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"

namespace ob::json {
namespace {

TEST(ReaderLimits, RefusesWhatPassesThem) {
  ReadLimits limits;
  limits.max_array_items = 3;
  limits.numbers_in_range = true;
  struct Case {
    const char* text;
    PassedLimit passed;  // None: read
    const char* member;
    const char* number;
  };
  constexpr PassedLimit kRead = PassedLimit::None;
  constexpr PassedLimit kItems = PassedLimit::ArrayItems;
  constexpr PassedLimit kRange = PassedLimit::NumberRange;
  constexpr PassedLimit kBelow = PassedLimit::NumberBelowRange;
  const Case cases[] = {
      {"[1,2,3]", kRead, "", ""},
      {"[1,2,3,4]", kItems, "", ""},
      {"[[1,2,3],[1,2,3],[1,2,3]]", kRead, "", ""},
      {"[[1,2,3],[1,2,3,4]]", kItems, "", ""},
      {R"({"a":1,"b":2,"c":3,"d":4})", kRead, "", ""},  // objects are not lists
      {R"({"x":[1e308, -1e308, 2.2250738585072014e-308], "y":0e999999, "z":-0.000e-999})", kRead, "", ""},
      {R"({"x":[1e308, -1e308, 1e-400]})", kBelow, "x", "1e-400"},
      {R"({"x":{"y":-2.5e-320}, "z":[0.00001e-305, 5e-324, 3e-324]})", kRead, "", ""},  // subnormals
      {R"({"x":0.00001e-319})", kBelow, "x", "0.00001e-319"},
      {"2e-324", kBelow, "", "2e-324"},  // below half the least subnormal: it reads as 0
      {R"({"x":1e309})", kRange, "x", "1e309"},
      {R"({"x":{"y":[-2E+308]}})", kRange, "y", "-2E+308"},
      {R"({"x":[{"y":1}, 1e999]})", kRange, "x", "1e999"},
      {"1e400", kRange, "", "1e400"},
  };
  for (const Case& c : cases) {
    ParseError error;
    const std::optional<Value> value = read(c.text, limits, &error);
    EXPECT_EQ(value.has_value(), c.passed == kRead) << c.text;
    EXPECT_EQ(error.passed, c.passed) << c.text;
    EXPECT_EQ(error.member, c.member) << c.text;
    EXPECT_EQ(error.number, c.number) << c.text;
    if (c.passed == kItems) {
      EXPECT_EQ(error.message, "a list holds more than 3 entries");
    }
  }
}

TEST(ReaderLimits, SyntaxAndDepthAreNotPassedLimits) {
  ReadLimits limits;
  limits.max_depth = 2;
  limits.max_array_items = 3;
  for (const char* text : {"[[[1]]]", "[1,2", "[1,2,3"}) {
    ParseError error;
    EXPECT_FALSE(read(text, limits, &error)) << text;
    EXPECT_EQ(error.passed, PassedLimit::None) << text;
  }
}

TEST(ReaderLimits, WithoutLimitsBigNumbersAndLongListsAreRead) {
  std::string list = "[1e999";
  for (int i = 0; i < 20000; ++i) list += ",1";
  const std::optional<Value> value = read(list + "]");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->items().size(), 20001u);
  EXPECT_EQ(value->items()[0].number_text(), "1e999");
}

}  // namespace
}  // namespace ob::json
