/*
 * Feeds literal JSON texts to read() and checks either the Value it builds or the ParseError it
 * fills. Whole documents are judged by writing them back with write(), single numbers and strings
 * through the Value accessors. Failure rows pin the exact message, line and column, so a change of
 * wording or of position counting shows up here.
 */
#include "json/reader.h"

#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"

namespace ob::json {
namespace {

// Compact documents read and written back unchanged: key order, number text and escapes kept.
TEST(JsonReader, CompactTextsRoundTrip) {
  // Each text must already be in the writer's compact form, since the output is compared byte for
  // byte; a space between tokens would fail the row. Numbers such as 1e400 or the one with 400
  // nines don't fit a double, so they survive only as text.
  const std::string texts[] = {
      "null",
      "true",
      "[false,null]",
      "{\"z\":1,\"a\":2,\"m\":{\"y\":[],\"b\":{}}}",
      "[1.50,1e400,-1e400,1e-400,-0,0,-0.0,1E+2,2.5e-3,12345678901234567890123]",
      "1e400",
      "-0",
      "[" + std::string(400, '9') + "." + std::string(400, '0') + "1e+99999999999999999999]",
      "\"caf\xc3\xa9 \xe2\x89\x88 \xf0\x9f\x98\x80\"",
      "\"quote\\\" backslash\\\\ newline\\n tab\\t nul\\u0000 unit\\u001f\"",
      "{\"\":\"\",\"1\":\"2\"}",
      "[[[[[]]]]]",
  };
  for (const std::string& text : texts) {
    ParseError error;
    std::optional<Value> value = read(text, &error);
    ASSERT_TRUE(value.has_value()) << text << ": " << describe(error);
    EXPECT_EQ(write(*value), text);
  }
}

TEST(JsonReader, NumbersKeepTheirTextWhereverTheyStand) {
  std::optional<Value> value = read(" { \"n\" : 1.50 , \"a\" : [ 1e400 , -0 ] } ");
  ASSERT_TRUE(value.has_value());
  // Through a double, 1.50 would come back as 1.5 and 1e400 as infinity, and an integer -0 would
  // lose its sign.
  EXPECT_EQ(value->find("n")->number_text(), "1.50");
  EXPECT_EQ(value->find("a")->items()[0].number_text(), "1e400");
  EXPECT_EQ(value->find("a")->items()[1].number_text(), "-0");
  // Digits inside strings are text, untouched by the number handling.
  EXPECT_EQ(read("[\"12345\",12345,\"-1e400\"]"),
            Value::array({Value::string("12345"), Value::number("12345"), Value::string("-1e400")}));
}

TEST(JsonReader, DecodesEscapes) {
  struct Case {
    const char* text;
    std::string decoded;
  };
  const Case cases[] = {
      {R"("\u00e9\u00E9")", "\xc3\xa9\xc3\xa9"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
      {R"("a\u0000b")", std::string("a\0b", 3)},
      {R"("\/\b\f\r")", "/\b\f\r"},
  };
  for (const Case& c : cases) {
    std::optional<Value> value = read(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(value->as_string(), c.decoded) << c.text;
  }
}

// A repeated key keeps its first position; the last value given wins.
TEST(JsonReader, RepeatedKeysKeepTheFirstPositionAndTheLastValue) {
  std::optional<Value> small = read(R"({"a":1,"b":2,"a":3,"b":{"c":4},"a":5})");
  ASSERT_TRUE(small.has_value());
  // The key a takes 1, 3 and 5 in turn but stays ahead of b, whose 2 is replaced as a whole.
  EXPECT_EQ(write(*small), R"({"a":5,"b":{"c":4}})");

  // Large objects find repeated keys through an index; the rule is the same.
  std::string text = "{";
  for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k3\":\"three\",\"k70\":\"seventy\",\"new\":0}";
  std::optional<Value> large = read(text);
  ASSERT_TRUE(large.has_value());
  const Object& members = large->members();
  // The repeats of k3 and k70 add no entry, so 100 keys and "new" make 101, and member 70 is still
  // k70.
  ASSERT_EQ(members.size(), 101u);
  EXPECT_EQ(members[3], Member("k3", Value::string("three")));
  EXPECT_EQ(members[70], Member("k70", Value::string("seventy")));
  EXPECT_EQ(members[99].first, "k99");
  EXPECT_EQ(members[100].first, "new");
}

TEST(JsonReader, ErrorsCarryMessageLineAndColumn) {
  struct Case {
    std::string text;
    std::string message;
    std::size_t line;
    std::size_t column;
  };
  const std::string trailing = "The document root must not be followed by other values.";
  const std::string surrogate = "The surrogate pair in string is invalid.";
  const std::string encoding = "Invalid encoding in string.";
  const Case cases[] = {
      {"", "The document is empty.", 1, 1},
      {"[1,]", "Invalid value.", 1, 4},
      {"[1 2]", "Missing a comma or ']' after an array element.", 1, 4},
      {"{\"a\" 1}", "Missing a colon after a name of object member.", 1, 6},
      {"{\"a\":1,}", "Missing a name for object member.", 1, 8},
      {"{\n  \"a\": 1,\n  \"b\": x\n}", "Invalid value.", 3, 8},
      {"[\"\xc3\xa9\xc3\xa9\", x]", "Invalid value.", 1, 8},  // columns count characters
      {"[1]x", trailing, 1, 4},
      {"[1] [2]", trailing, 1, 5},
      {std::string("[1]\0x", 5), trailing, 1, 4},
      {"01", trailing, 1, 2},
      {"NaN", "Invalid value.", 1, 1},
      {"[-Infinity]", "Invalid value.", 1, 3},
      {"+1", "Invalid value.", 1, 1},
      {"1.", "Miss fraction part in number.", 1, 3},
      {"[1e+]", "Miss exponent in number.", 1, 5},
      {"'a'", "Invalid value.", 1, 1},
      {"// note\n1", "Invalid value.", 1, 1},
      {"\"abc", "Missing a closing quotation mark in string.", 1, 5},
      {"\"\xff\"", encoding, 1, 2},
      {"[\"ok\", \"a\xc0\xaf\"]", encoding, 1, 10},  // overlong form of "/"
      {"\"\xed\xa0\x80\"", encoding, 1, 2},          // a surrogate written raw
      {"\"\xe2\x82\"", encoding, 1, 2},              // truncated sequence
      {R"("\ud800")", surrogate, 1, 2},
      {R"("\ud800\u0041")", surrogate, 1, 2},
      {R"("ab\udc00")", surrogate, 1, 4},
      {R"("\ud83d\ude00\uDFFF")", surrogate, 1, 14},
      {R"({"\udc00":1})", surrogate, 1, 3},
  };
  for (const Case& c : cases) {
    ParseError error;
    EXPECT_FALSE(read(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
  }
  EXPECT_FALSE(read("[1,]").has_value());  // no error record asked for
}

TEST(JsonReader, DescribeGivesMessageLineAndColumn) {
  ParseError error;
  ASSERT_FALSE(read("{\n\"a\":}", &error).has_value());
  EXPECT_EQ(describe(error), "Invalid value. (line 2, column 5)");
}

TEST(JsonReader, NestingDeeperThanTheLimitIsRefused) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(read(nested(kDefaultMaxDepth)).has_value());

  ParseError error;
  EXPECT_FALSE(read(nested(kDefaultMaxDepth + 1), &error).has_value());
  // The message spells the limit as a number, so a new kDefaultMaxDepth needs this text and the
  // column below changed too.
  EXPECT_EQ(error.message, "nesting deeper than 64 levels");
  EXPECT_EQ(error.column, 65u);  // the bracket that opens level 65

  // Far deeper input is refused the same way: the parser does not recurse.
  EXPECT_FALSE(read(nested(100000), &error).has_value());
  EXPECT_EQ(error.message, "nesting deeper than 64 levels");

  // Objects count as levels too, and the limit can be chosen.
  EXPECT_TRUE(read(R"({"a":[1]})", nullptr, 2).has_value());
  EXPECT_FALSE(read(R"({"a":[{}]})", &error, 2).has_value());
  EXPECT_EQ(error.message, "nesting deeper than 2 levels");
  EXPECT_EQ(error.column, 7u);
  // With a limit of 0 a scalar root still reads, but a container is already one level too many.
  EXPECT_TRUE(read("7", nullptr, 0).has_value());
  EXPECT_FALSE(read("[]", nullptr, 0).has_value());
}

}  // namespace
}  // namespace ob::json
