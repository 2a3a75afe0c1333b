/*
 * Checks how loosely typed input becomes numbers, list entries and matrix rows, and how such
 * values are written back in Python's notation. JSON samples pass through `parse` and, where an
 * input value is needed, `json_to_input_value`. Number reading returns either a value or a worded
 * error, and both sides are compared exactly.
 */
#include "core/value_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"

namespace ob::core {
namespace value_texts_test {

// `value()` throws on an empty optional, so a sample that is not valid JSON fails its test at
// once.
json::Value parse(std::string_view text) {
  return json::read(text).value();
}

using Strings = std::vector<std::string>;

TEST(InputToFloat, ReadsNumbersAndWordsFailures) {
  // A set `number` means success and leaves `message` unused; an empty one means that reading must
  // fail with exactly that message.
  struct Case {
    InputValue value;
    std::optional<double> number;
    std::string message;
  };
  // Digit grouping and the Unicode minus are accepted. 1e400 exceeds the range of a double and is
  // reported as nan, while "1,000" is refused with a hint because its comma could also be a
  // decimal mark.
  const Case cases[] = {
      {InputValue::text("1,000.5"), 1000.5, ""},
      {InputValue::text("\u22122"), -2.0, ""},
      {InputValue::text(" 1_0 "), 10.0, ""},
      {InputValue::integer(3), 3.0, ""},
      {InputValue::floating(-0.5), -0.5, ""},
      {InputValue::text("inf"), std::nullopt, "x: 'inf' is not a finite number"},
      {InputValue::text("abc"), std::nullopt, "x: 'abc' is not a number"},
      {InputValue::boolean(true), std::nullopt, "x: expected a number, got True"},
      {json_to_input_value(parse("[1, 2]")), std::nullopt, "x: [1, 2] is not a number"},
      {InputValue(), std::nullopt, "x: None is not a number"},
      {json_to_input_value(parse("1e400")), std::nullopt, "x: nan is not a finite number"},
      // A comma reads only as a thousands separator: "1,5" is not fifteen.
      {InputValue::text("1,5"), std::nullopt, "x: '1,5' is not a number"},
      {InputValue::text("5,"), std::nullopt, "x: '5,' is not a number"},
      {InputValue::text("1,0000"), std::nullopt, "x: '1,0000' is not a number"},
      {InputValue::text("1,000"), std::nullopt,
       "x: '1,000' is not a number: write 1000, or 1.000 for a decimal comma"},
  };
  for (const Case& c : cases) {
    const OrError<double> read = input_to_float("x", c.value);
    if (c.number) {
      ASSERT_TRUE(read.ok()) << read.error().message;
      EXPECT_EQ(read.value(), *c.number);
    } else {
      ASSERT_FALSE(read.ok()) << read.value();
      EXPECT_EQ(read.error().message, c.message);
    }
  }
}

TEST(IsIntegerText, AcceptsDigitsWithGroupingMarks) {
  // A trailing comma passes here although `input_to_float` refuses "5,". The texts "1.0" and "1e3"
  // fail below because the form counts, not whether the value is whole.
  for (const char* text : {"1,000", "1_000", "+5", "\u22125", "5,", " 7 "})
    EXPECT_TRUE(is_integer_text(text)) << text;
  for (const char* text : {",5", "1.0", "1e3", "\u2212 5", "", "-", "0x1"})
    EXPECT_FALSE(is_integer_text(text)) << text;
}

TEST(SplitListText, SplitsAtBlanksCommasAndSemicolons) {
  EXPECT_EQ(split_list_text("1, 2"), (Strings{"1", "2"}));
  EXPECT_EQ(split_list_text("[1 2]"), (Strings{"1", "2"}));
  EXPECT_EQ(split_list_text("1;2"), (Strings{"1", "2"}));
  EXPECT_EQ(split_list_text("1,,2"), (Strings{"1", "2"}));
  // Only one outer pair of brackets is removed, so the inner pair stays attached to the first and
  // last entries.
  EXPECT_EQ(split_list_text("[[1, 2]]"), (Strings{"[1", "2]"}));
  // The escape takes exactly four hex digits, so the final 2 is a separate character after the
  // no-break space.
  EXPECT_EQ(split_list_text("1\u00A02"), (Strings{"1", "2"}));
  EXPECT_EQ(split_list_text("[]"), Strings{});
  // With commas, a blank belongs to its entry: never split into more entries.
  EXPECT_EQ(split_list_text("[1, 1 000, 2]"), (Strings{"1", "1 000", "2"}));
  EXPECT_EQ(split_list_text(" 1 2 ,3;4 "), (Strings{"1 2", "3", "4"}));
}

TEST(SplitMatrixRows, SplitsBetweenBracketedRows) {
  EXPECT_EQ(split_matrix_rows("[[1, 2], [3, 4]]"), (Strings{"1, 2", "3, 4"}));
  EXPECT_EQ(split_matrix_rows("[[1, 2],[3, 4]]"), (Strings{"1, 2", "3, 4"}));
  EXPECT_EQ(split_matrix_rows("[[1 2] [3 4]]"), (Strings{"1 2", "3 4"}));
  // A semicolon between rows is no row boundary, so the text stays one row with the inner brackets
  // in it.
  EXPECT_EQ(split_matrix_rows("[[1, 2]; [3, 4]]"), (Strings{"1, 2]; [3, 4"}));
}

TEST(InputItems, GivesArrayElementsOrObjectKeys) {
  const auto elements = input_items(json_to_input_value(parse("[1, 2.5, \"x\", null]")));
  ASSERT_TRUE(elements.has_value());
  ASSERT_EQ(elements->size(), 4u);
  EXPECT_EQ((*elements)[0].as_int(), 1);
  EXPECT_EQ((*elements)[1].as_float(), 2.5);
  EXPECT_EQ((*elements)[2].as_text(), "x");
  EXPECT_EQ((*elements)[3].kind(), InputValue::Kind::Null);
  const auto keys = input_items(json_to_input_value(parse("{\"b\": 1, \"a\": 2}")));
  // Keys come in document order, b before a, not sorted.
  EXPECT_EQ(input_list_text(*keys), "['b', 'a']");
  // A text has no items; it is not taken apart into characters.
  EXPECT_FALSE(input_items(InputValue::text("12")).has_value());
  EXPECT_FALSE(input_items(InputValue::integer(1)).has_value());
}

TEST(ValueTexts, WriteRawValuesAsPythonWould) {
  EXPECT_EQ(input_value_text(parse("{\"a\": [1, null, \"x\"]}")), "{'a': [1, None, 'x']}");
  EXPECT_EQ(input_value_text(parse("[true, false, 2.50, 1e400]")), "[True, False, 2.5, nan]");
  EXPECT_EQ(input_value_repr(InputValue::text("abc")), "'abc'");
  // As in Python, a text holding an apostrophe is quoted with double quotes instead.
  EXPECT_EQ(input_value_repr(InputValue::text("it's")), "\"it's\"");
  EXPECT_EQ(input_value_repr(InputValue::integer(3)), "3");
  // A float keeps its ".0", which tells it from the integer 3 above.
  EXPECT_EQ(input_value_repr(InputValue::floating(3.0)), "3.0");
  EXPECT_EQ(input_value_repr(InputValue::floating(1e20)), "1e+20");
  EXPECT_EQ(input_plain_text(InputValue::text("abc")), "abc");
  EXPECT_EQ(input_list_text({InputValue::text("A"), InputValue::integer(4)}), "['A', 4]");
}

}  // namespace value_texts_test
}  // namespace ob::core
