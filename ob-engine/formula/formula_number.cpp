/*
 * Turns the text of one number token into an integer, a double or the imaginary marker. The text
 * is lowercased first, because the prefix table and the digit checks know only small letters. Then
 * the prefixes are tried, next the suffix "j", and last a plain decimal. Each route strips the
 * underscores and checks the remaining characters before it converts them.
 */
#include "formula/formula_number.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/float_literal.h"
#include "text/ascii.h"

namespace ob::formula {
namespace {

struct IntegerPrefix {
  std::string_view prefix;
  int base;
  std::string_view digits;
};
constexpr std::array<IntegerPrefix, 3> kIntegerPrefixes = {{
    {"0x", 16, "0123456789abcdef"},
    {"0o", 8, "01234567"},
    {"0b", 2, "01"},
}};

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
// True for an empty text as well, so callers that need a digit test for emptiness themselves.
bool all_digits(std::string_view text, std::string_view digits) {
  return text.find_first_not_of(digits) == std::string_view::npos;
}
bool is_decimal(std::string_view text) {
  return !text.empty() && all_digits(text, "0123456789");
}

// No leading "_", and every "_" between two hexadecimal digits; then the text without them.
std::optional<std::string> without_underscores(std::string_view text) {
  // This also keeps text[i - 1] below in range, since a "_" can then only be met at i >= 1.
  if (!text.empty() && text.front() == '_') return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_') {
      out += text[i];
      continue;
    }
    // "1_000" becomes "1000", while "1__0", "1_" and "1_.5" fail because a neighbour is no digit.
    if (i + 1 >= text.size() || !is_hex_digit(text[i - 1]) || !is_hex_digit(text[i + 1])) return std::nullopt;
  }
  return out;
}

std::optional<NumberLiteral> read_prefixed(std::string_view text, const IntegerPrefix& form) {
  std::string_view rest = text.substr(form.prefix.size());
  // One "_" may follow the prefix: "0x_ff" is 255. A second one is left in front and refused.
  if (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
  const std::optional<std::string> digits = without_underscores(rest);
  // The integer constructor must get only digits of its base, so "0x" and "0b102" stop here.
  if (!digits || digits->empty() || !all_digits(*digits, form.digits)) return std::nullopt;
  return NumberLiteral(rt::BigInt(*digits, form.base));
}

// A decimal float: a mantissa of digits with at most one ".", and an optional exponent.
bool is_float_text(std::string_view text) {
  const std::size_t e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  if (mantissa.empty() || mantissa == "." || !all_digits(mantissa, "0123456789.") ||
      std::count(mantissa.begin(), mantissa.end(), '.') > 1) {
    return false;
  }
  // Without an exponent the point is what makes it a float: "1." and ".5" pass.
  if (e == std::string_view::npos) return mantissa.find('.') != std::string_view::npos;
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
  // An empty exponent is not decimal, which refuses "1e" and "1e+".
  return is_decimal(exponent);
}

// A literal that is neither prefixed nor imaginary.
std::optional<NumberLiteral> read_decimal(std::string_view text) {
  const std::optional<std::string> plain = without_underscores(text);
  if (!plain) return std::nullopt;
  if (is_decimal(*plain)) {
    // Leading zeros are allowed only in zero itself: "000" is 0 and "0123" is refused. "012.5"
    // never gets here, as its point makes it no plain integer.
    if (plain->size() >= 2 && plain->front() == '0' && !all_digits(*plain, "0")) return std::nullopt;
    return NumberLiteral(rt::BigInt(*plain, 10));
  }
  if (!is_float_text(*plain)) return std::nullopt;
  const std::optional<double> value = base::parse_float_literal(*plain);
  if (!value) return std::nullopt;
  return NumberLiteral(*value);
}

}  // namespace

std::optional<NumberLiteral> read_number_literal(std::string_view written) {
  std::string text(written);
  std::transform(text.begin(), text.end(), text.begin(), text::ascii_lower);
  // A matching prefix settles the form: when the rest does not fit, no other reading is tried.
  for (const IntegerPrefix& form : kIntegerPrefixes)
    if (text.starts_with(form.prefix)) return read_prefixed(text, form);
  if (text.ends_with('j')) {
    // The part before "j" is read only to check it; its value is dropped.
    if (!read_decimal(std::string_view(text).substr(0, text.size() - 1))) return std::nullopt;
    return NumberLiteral(ImaginaryLiteral{});
  }
  return read_decimal(text);
}

}  // namespace ob::formula
