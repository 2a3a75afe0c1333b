#include "base/float_literal.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "text/ascii.h"

namespace ob::base {
namespace {

// Exponents are read saturated here: any magnitude beyond it is out of range for every
// mantissa a text can hold, and the saturated value keeps the sum below 64 bits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

using text::equals_ignoring_ascii_case;
using text::is_ascii_digit;

bool is_ascii_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Like float(), reads any Unicode white space as a blank and any Unicode decimal digit as its
// ASCII digit. Another non-ASCII character (or broken UTF-8) refuses the text.
std::optional<std::string> ascii_form(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return std::nullopt;
    if (c < 0x80) {
      ascii += static_cast<char>(c);
    } else if (u_isUWhiteSpace(c)) {
      ascii += ' ';
    } else if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
      ascii += static_cast<char>('0' + u_charDigitValue(c));
    } else {
      return std::nullopt;
    }
  }
  return ascii;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_ascii_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A run of digits with single underscores only between two digits; appends the digits to
// `out` and answers whether there was at least one.
bool read_digit_part(std::string_view s, std::size_t& i, std::string& out) {
  const std::size_t start = out.size();
  while (i < s.size()) {
    if (is_ascii_digit(s[i])) {
      out += s[i++];
    } else if (s[i] == '_' && out.size() > start && i + 1 < s.size() && is_ascii_digit(s[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  return out.size() > start;
}

// A decimal literal taken apart: all mantissa digits (integer part then fraction) and the
// power of ten that scales them as an integer.
struct DecimalLiteral {
  std::string digits;
  std::size_t integer_digits = 0;
  std::int64_t exponent = 0;  // of the last digit
};

std::optional<std::int64_t> read_exponent(std::string_view s, std::size_t& i) {
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  if (!read_digit_part(s, i, digits)) return std::nullopt;
  std::int64_t value = 0;
  for (char d : digits) value = std::min(value * 10 + (d - '0'), kExponentCap);
  return negative ? -value : value;
}

std::optional<DecimalLiteral> read_decimal_literal(std::string_view s) {
  DecimalLiteral literal;
  std::size_t i = 0;
  bool has_integer = read_digit_part(s, i, literal.digits);
  literal.integer_digits = literal.digits.size();
  bool has_fraction = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    has_fraction = read_digit_part(s, i, literal.digits);
  }
  if (!has_integer && !has_fraction) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    auto read = read_exponent(s, ++i);
    if (!read) return std::nullopt;
    exponent = *read;
  }
  if (i != s.size()) return std::nullopt;
  literal.exponent = exponent - static_cast<std::int64_t>(literal.digits.size() - literal.integer_digits);
  return literal;
}

// from_chars leaves the value untouched when the text lies beyond the double range; the
// decimal exponent of the leading digit tells an overflow (infinity) from an underflow (zero).
double out_of_range_value(const DecimalLiteral& literal) {
  std::size_t lead = literal.digits.find_first_not_of('0');
  if (lead == std::string::npos) return 0.0;
  auto leading_exponent = literal.exponent + static_cast<std::int64_t>(literal.digits.size() - 1 - lead);
  return leading_exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double nearest_double(const DecimalLiteral& literal) {
  std::string text = literal.digits + "e" + std::to_string(literal.exponent);
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return out_of_range_value(literal);
  return value;
}

std::optional<double> read_unsigned(std::string_view s) {
  if (equals_ignoring_ascii_case(s, "inf") || equals_ignoring_ascii_case(s, "infinity")) {
    return std::numeric_limits<double>::infinity();
  }
  if (equals_ignoring_ascii_case(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
  auto literal = read_decimal_literal(s);
  if (!literal) return std::nullopt;
  return nearest_double(*literal);
}

}  // namespace

std::optional<double> parse_float_literal(std::string_view text) {
  auto ascii = ascii_form(text);
  if (!ascii) return std::nullopt;
  std::string_view s = trim_blanks(*ascii);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  auto magnitude = read_unsigned(s);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

}  // namespace ob::base
