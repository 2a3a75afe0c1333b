#include "base/decimal_number.h"

#include "base/float_literal.h"
#include "text/ascii.h"

namespace ob::base {
namespace {

using text::is_ascii_digit;

std::size_t skip_digits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
  return pos;
}

// Where an exponent ("e", optional sign, at least one digit) starting at `pos` ends, or `pos`
// when there is none.
std::size_t exponent_end(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) return pos;
  std::size_t at = pos + 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t digits_end = skip_digits(text, at);
  return digits_end > at ? digits_end : pos;
}

// Where the mantissa (digits with an optional point, at least one digit) starting at `pos`
// ends, or `pos` when there is none.
std::size_t mantissa_end(std::string_view text, std::size_t pos) {
  std::size_t at = skip_digits(text, pos);
  const bool whole_digits = at > pos;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_end = skip_digits(text, at + 1);
    if (whole_digits || fraction_end > at + 1) return fraction_end;
  }
  return whole_digits ? at : pos;
}

std::size_t sign_end(std::string_view text, std::size_t pos) {
  return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

}  // namespace

std::size_t decimal_number_end(std::string_view text, std::size_t pos) {
  const std::size_t body = sign_end(text, pos);
  const std::size_t mantissa = mantissa_end(text, body);
  return mantissa == body ? pos : exponent_end(text, mantissa);
}

std::optional<double> read_decimal(std::string_view text) {
  const std::string_view word = text.substr(sign_end(text, 0));
  const bool special = text::equals_ignoring_ascii_case(word, "inf") ||
                       text::equals_ignoring_ascii_case(word, "infinity") ||
                       text::equals_ignoring_ascii_case(word, "nan");
  if (!special) {
    const std::size_t end = decimal_number_end(text, 0);
    if (end == 0 || end != text.size()) return std::nullopt;
  }
  return parse_float_literal(text);
}

}  // namespace ob::base
