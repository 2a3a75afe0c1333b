// One rule for a number written as text, whichever reader takes it: a number input
// (read_plain_number), an entry of a list or matrix (input_to_float) and an integer input.
// Blanks of any kind and commas group thousands; a single comma before the last three digits
// may as well be a decimal comma and is no number; the minus sign U+2212 is a minus; full-width
// forms read as their ASCII forms.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/input_typing.h"
#include "core/request_inputs.h"
#include "core/value_texts.h"

namespace ob::core {
namespace number_rule_test {

std::optional<std::int64_t> as_integer(const std::string& text) {
  InputSpec spec;
  spec.symbol = "x";
  spec.type = "integer";
  const auto typed = coerce_input(spec, InputValue::text(text));
  if (!typed.ok()) return std::nullopt;
  return std::get<std::int64_t>(typed.value());
}

TEST(OneNumberRule, EveryReaderReadsATextAlike) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"1 000", 1000.0},
      {"1\u00A0000", 1000.0},        // a no-break space
      {"1\u202F000\u202F000", 1e6},  // narrow no-break spaces
      {"1,000.5", 1000.5},
      {"1,000,000", 1e6},
      {"-1,234,567.25", -1234567.25},
      {"\u22120.25", -0.25},
      {"\u22121 000", -1000.0},
      {"\uFF10.\uFF15", 0.5},  // full-width digits
      {"\uFF0D\uFF13", -3.0},  // a full-width hyphen-minus
      {"\uFF11\uFF0C000.5", 1000.5},
      // A lone comma before three digits reads as 1000 or as 1: no number.
      {"1,000", std::nullopt},
      {"12,345", std::nullopt},
      {"1,5", std::nullopt},
      {"0,5", std::nullopt},
      {"1,0000.5", std::nullopt},
      {"1.000,5", std::nullopt},
      {"1 2", std::nullopt},
      {"1,000 000", std::nullopt},
      {"\u2212", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> plain = read_plain_number(InputValue::text(c.text));
    const OrError<double> item = input_to_float("x", InputValue::text(c.text));
    EXPECT_EQ(plain, c.number) << c.text;
    EXPECT_EQ(item.ok() ? std::optional<double>(item.value()) : std::nullopt, c.number) << c.text;
    const bool whole = c.number && *c.number == static_cast<double>(static_cast<std::int64_t>(*c.number));
    EXPECT_EQ(as_integer(c.text),
              whole ? std::optional<std::int64_t>(static_cast<std::int64_t>(*c.number)) : std::nullopt)
        << c.text;
  }
}

}  // namespace number_rule_test
}  // namespace ob::core
