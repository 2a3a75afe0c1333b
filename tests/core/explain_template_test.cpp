/*
 * Checks how explanation texts get their numbers. A template is scanned for placeholders,
 * explain_placeholder splits one into kind and name, and the named entry's value is written out in
 * words with its unit. A well-formed placeholder that cannot be filled makes the whole template
 * yield nullopt, while braces that form no placeholder stay as they are.
 */
#include "core/explain_template.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/reader.h"

namespace ob::core {
namespace {

json::Value parse(std::string_view text) {
  return json::read(text).value();
}

// Ts stands on both sides with different values, so val, which gives 2.5, is seen to prefer
// outputs over inputs; wn exists in inputs alone and shows the fallback.
const json::Value& data() {
  static const json::Value value = parse(R"({
    "inputs": {"zeta": {"value": 0.5, "unit": ""}, "Ts": {"value": 9, "unit": "s"}, "wn": {"value": 2, "unit": "rad/s"}},
    "outputs": {"Ts": {"value": 2.5, "unit": "s"}, "k": {"value": 3, "unit": "1"}, "u": {"value": 1, "unit": null},
                "list": {"value": [1, null]}, "bare": {"unit": "s"}, "odd": {"value": 1, "unit": 5}}})");
  return value;
}

TEST(ExplainTemplate, FillsPlaceholders) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"no placeholders {here", "no placeholders {here"},
      {"{ val:Ts} {bad:Ts} {val:1x} {val:Ts", "{ val:Ts} {bad:Ts} {val:1x} {val:Ts"},
      {"Ts = {val:Ts}", "Ts = 2.5 s"},
      {"input Ts = {in:Ts}, unit {unit:Ts}", "input Ts = 9 s, unit s"},
      {"{val:wn} and {unit:wn}", "2 rad/s and rad/s"},
      {"k = {out:k}", "k = 3"},
      {"{{val:k}}", "{3}"},
      {"u = {val:u}", "u = 1"},
      {"odd {val:odd}", "odd 1 5"},
      {"{unit:k}", std::nullopt},
      {"{val:Ts} then {val:missing}", std::nullopt},
      {"{out:zeta}", std::nullopt},
      {"{val:list}", std::nullopt},
      {"{val:bare}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(explain_template(c.text, data()), c.expected) << c.text;
  EXPECT_EQ(explain_template("{val:x}", parse(R"({"inputs": 3})")), std::nullopt);
}

TEST(ExplainPlaceholder, ReadsKindNameAndLength) {
  const auto placeholder = explain_placeholder("val:Ts} rest");
  ASSERT_TRUE(placeholder.has_value());
  EXPECT_EQ(placeholder->kind, "val");
  EXPECT_EQ(placeholder->name, "Ts");
  // The length counts from after the opening brace through the closing one: "val:Ts}" is 7
  // characters.
  EXPECT_EQ(placeholder->consumed, 7u);
  for (const char* text : {"val:}", "val:Ts", "value:Ts}", "val:a-b}", ":Ts}"})
    EXPECT_FALSE(explain_placeholder(text)) << text;
}

TEST(ExplainValueText, WritesValuesInWords) {
  struct Case {
    const char* json;
    std::optional<std::string> expected;
  };
  // An object with numeric re and im, in either order, is a complex number; with re alone it is a
  // plain object. Decimals keep six significant digits, while long integers keep all theirs.
  const Case cases[] = {
      {"true", "yes"},
      {"false", "no"},
      {"3", "3"},
      {"-0", "0"},
      {"12345678901234567890", "12345678901234567890"},
      {"0.1234567", "0.123457"},
      {"1e20", "1e+20"},
      {"[1, 2]", "[1, 2]"},
      {"[1, null]", std::nullopt},
      {"null", std::nullopt},
      {"\"fast\"", "fast"},
      {R"({"re": 1, "im": -2})", "1 - 2i"},
      {R"({"im": -0.0, "re": 1.5})", "1.5 - 0i"},
      {R"({"re": 1, "im": "2"})", std::nullopt},
      {R"({"a": 1, "b": [true]})", "{a: 1, b: [yes]}"},
      {R"({"re": 1})", "{re: 1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(explain_value_text(parse(c.json)), c.expected) << c.json;
}

}  // namespace
}  // namespace ob::core
