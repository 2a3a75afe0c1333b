// One rule for a number written as text, whichever reader takes it: a number input
// (read_plain_number), an entry of a list or matrix (input_to_float) and an integer input.
// Blanks of any kind and commas group thousands; a single comma before the last three digits
// may as well be a decimal comma and is no number; the minus sign U+2212 is a minus; full-width
// forms read as their ASCII forms; a vulgar fraction and a power of ten after a times sign read
// as the decimal text they stand for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "core/input_typing.h"
#include "core/request_inputs.h"
#include "core/value_texts.h"
#include "text/utf8.h"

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
      // Vulgar fractions, alone or after a whole number, read as their value.
      {"\u00BD", 0.5},
      {"1\u00BD", 1.5},
      {"\u22121\u00BD", -1.5},
      {"-\u00BE", -0.75},
      {"2\u2153", 7.0 / 3.0},
      {"\u2189", 0.0},
      {"\u00B9\u2044\u2082", 0.5},               // superscript 1, fraction slash, subscript 2
      {"3\u00B9\u2044\u2088", 3.125},            // 3 1/8
      {"\u2077\u2044\u2084", 1.75},              // 7/4 alone may be improper
      {"\uFF11\u00BD", 1.5},                     // a full-width 1
      {"\u00B9\u00B2\u2044\u2081\u2086", 0.75},  // 12/16
      // A power of ten after a times sign reads as the text with "e" would.
      {"1\u00D710\u00B9", 10.0},
      {"2.5\u00D710\u207B\u00B3", 2.5e-3},
      {"1\u00B710^3", 1000.0},
      {"4 \u00D7 10\u00B2", 400.0},
      {"1.5\u22C510^-1", 0.15},
      {"2*10^+2", 200.0},
      {"\u22123\u00D710^\u22122", -0.03},
      {".5\u00D710\u00B9", 5.0},
      // Anything else that looks like them is no number.
      {"\u00BD\u00BD", std::nullopt},
      {"1\u00BD2", std::nullopt},
      {"1.5\u00BD", std::nullopt},
      {"1 \u00BD", std::nullopt},
      {"\u00BDe3", std::nullopt},
      {"1\u00B3\u2044\u2082", std::nullopt},  // an improper fraction after a whole number
      {"\u00B9\u2044\u2080", std::nullopt},   // a zero denominator
      {"\u2044\u2082", std::nullopt},
      {"1/\u00BD", std::nullopt},
      {"1\u00D710", std::nullopt},
      {"\u00D710\u00B3", std::nullopt},
      {"1\u00D710^", std::nullopt},
      {"1\u00D710\u207B", std::nullopt},
      {"1\u00D7100\u00B3", std::nullopt},
      {"1\u00D710\u00B3\u00D710\u00B2", std::nullopt},
      {"1\u00D710^3.5", std::nullopt},
      {"1\u00D710^(3)", std::nullopt},
      {"1e2\u00D710\u00B3", std::nullopt},
      {"1,000\u00D710\u00B3", std::nullopt},
      {"1 000\u00D710\u00B3", std::nullopt},
      {"1x10^3", std::nullopt},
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

std::optional<double> item_value(const std::string& text) {
  const OrError<double> item = input_to_float("x", InputValue::text(text));
  return item.ok() ? std::optional<double>(item.value()) : std::nullopt;
}

// The number at the start of a quantity's text is read by the same rule, and the unit after it
// is left as written, dots and all.
TEST(OneNumberRule, AQuantityReadsItsNumberByTheRule) {
  const struct {
    const char* text;
    std::optional<std::pair<double, std::string>> quantity;
  } cases[] = {
      {"1\u00D710\u00B9 s", std::pair{10.0, "s"}},
      {"2.5 \u00D7 10\u207B\u00B3 km/h", std::pair{2.5e-3, "km/h"}},
      {"1\u00BDms", std::pair{1.5, "ms"}},
      {"\u00BC h", std::pair{0.25, "h"}},
      {"2 N\u00B7m", std::pair{2.0, "N\u00B7m"}},
      {"3\u00B710 m", std::pair{3.0, "\u00B710 m"}},  // no power: the unit parser refuses it
      {"\u00D710\u00B3 s", std::nullopt},
      {"\u00BD\u00BD s", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_input_quantity(InputValue::text(c.text), "s"), c.quantity) << c.text;
}

// A power of ten beyond the double range reads as its "e" text does: infinite as a number input,
// refused by name as an entry.
TEST(OneNumberRule, APowerOfTenBeyondTheRangeIsTheDecimalTextsNumber) {
  for (const char* text : {"1\u00D710\u00B9\u00B2\u00B3\u2074\u2075\u2076", "1\u00B710^123456"}) {
    EXPECT_EQ(read_plain_number(InputValue::text(text)), read_plain_number(InputValue::text("1e123456")))
        << text;
    const OrError<double> item = input_to_float("x", InputValue::text(text));
    ASSERT_FALSE(item.ok()) << text;
    EXPECT_NE(item.error().message.find("beyond the floating-point range"), std::string::npos)
        << item.error().message;
  }
}

std::string script_digits(std::uint64_t n, char32_t zero) {
  std::string digits;
  for (char d : std::to_string(n)) {
    const char32_t c = d == '1' && zero == U'\u2070'   ? U'\u00B9'
                       : d == '2' && zero == U'\u2070' ? U'\u00B2'
                       : d == '3' && zero == U'\u2070' ? U'\u00B3'
                                                       : zero + static_cast<char32_t>(d - '0');
    digits += text::encode_utf8(c);
  }
  return digits;
}

// A mixed number is its correctly rounded value, never the whole part rounded and then the
// fraction added: the nearest double to w + n/d, checked against one division of exact
// operands (IEEE division rounds correctly), and beyond 2^53 against exact rational values.
TEST(OneNumberRule, FractionsReadAsTheirCorrectlyRoundedValue) {
  const std::random_device::result_type seed = std::random_device{}();
  std::mt19937_64 random(seed);
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t d = std::uniform_int_distribution<std::uint64_t>(1, 1'000'000)(random);
    const std::uint64_t n = std::uniform_int_distribution<std::uint64_t>(0, d - 1)(random);
    const std::uint64_t w = std::uniform_int_distribution<std::uint64_t>(0, (kExact - n) / d - 1)(random);
    const std::string text =
        std::to_string(w) + script_digits(n, U'\u2070') + "\u2044" + script_digits(d, U'\u2080');
    const double expected = static_cast<double>(w * d + n) / static_cast<double>(d);
    EXPECT_EQ(read_plain_number(InputValue::text(text)), expected) << text << " seed " << seed;
    EXPECT_EQ(item_value(text), expected) << text << " seed " << seed;
  }
  const struct {
    const char* text;
    double value;  // Python's Fraction(w * d + n, d) as a float
  } beyond[] = {
      {"9007199254740993\u2153", 9007199254740994.0},  // w rounded first gives ...992
      {"9007199254740993\u00BD", 9007199254740994.0},
      {"123456789012345678901234567890\u2153", 1.2345678901234568e+29},
      {"\u00B9\u2044\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089\u2089"
       "\u2089\u2089\u2089\u2089",
       1e-18},
      {"7\u215A", 7.833333333333333},
  };
  for (const auto& c : beyond) {
    EXPECT_EQ(read_plain_number(InputValue::text(c.text)), c.value) << c.text;
    EXPECT_EQ(item_value(c.text), c.value) << c.text;
  }
}

}  // namespace number_rule_test
}  // namespace ob::core
