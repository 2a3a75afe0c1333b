/*
 * Compares the text from write() and write_string_literal() with exact expected strings, in the
 * compact and the Python separator styles. Some texts also pass through read(), which ties the
 * writer's output to what the reader accepts.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"

namespace ob::json {
namespace {

Value sample() {
  return Value::object({{"b", Value::array({Value::number("1"), Value::number("2.50"), Value()})},
                        {"a", Value::object({{"x", Value::boolean(false)}})},
                        {"e", Value::array()},
                        {"o", Value::object()}});
}

TEST(JsonWriter, SeparatorsCompactAndPython) {
  EXPECT_EQ(write(sample()), R"({"b":[1,2.50,null],"a":{"x":false},"e":[],"o":{}})");
  // This style puts one space after each comma and colon, but empty containers stay [] and {}.
  EXPECT_EQ(write(sample(), Separators::Python),
            R"({"b": [1, 2.50, null], "a": {"x": false}, "e": [], "o": {}})");
}

TEST(JsonWriter, PythonFormattedTextRoundTrips) {
  const std::string text = R"({"key": "ctrl_lqr", "inputs": {"Q": "1", "R": [1e-3, -0]}, "target": null})";
  std::optional<Value> value = read(text);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(write(*value, Separators::Python), text);
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
      {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f/", "\"\x7f/\""},
      {"\xc3\xa9\xe2\x89\x88\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x89\x88\xf0\x9f\x98\x80\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_string_literal(c.text), c.literal);
    EXPECT_EQ(write(Value::string(c.text)), c.literal);
    // Reading the literal back must give the original text, so escaping loses nothing.
    EXPECT_EQ(read(c.literal), Value::string(c.text)) << c.literal;
  }
  // Keys are string literals too.
  EXPECT_EQ(write(Value::object({{"a\"b\n", Value()}})), R"({"a\"b\n":null})");
}

}  // namespace
}  // namespace ob::json
