/*
 * Limits the numbers inside attribute text without parsing the attribute's grammar. A scan gathers
 * number characters into a token and copies the rest through; each finished token is read, then
 * kept, limited or zeroed.
 */
#include "raster/svg_numbers.h"

#include <cmath>
#include <cstdio>

#include "base/float_literal.h"
#include "text/ascii.h"

namespace ob::desktop {
namespace {

bool is_number_character(char c) {
  return text::is_ascii_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

void flush_number_token(std::string& token, std::string& out) {
  if (token.empty()) return;
  const std::optional<double> value = read_svg_number(token);
  // A token that does not read, such as "1.2.3", passes through unchanged.
  if (!value || std::fabs(*value) <= kSvgNumberLimit) {
    out += token;
  } else if (std::isinf(*value)) {
    out += '0';
  } else {
    out += svg_number_text(std::copysign(kSvgNumberLimit, *value));
  }
  token.clear();
}

}  // namespace

std::optional<double> read_svg_number(std::string_view token) {
  if (token.empty()) return std::nullopt;
  for (char c : token) {
    if (!is_number_character(c)) return std::nullopt;
  }
  // Within this alphabet a float literal reads exactly as a decimal number should: one optional
  // sign, digits with an optional point, an optional exponent.
  return base::parse_float_literal(token);
}

std::string svg_number_text(double value) {
  // The largest double needs 309 digits before the point, so with sign, point, decimals and
  // terminator it still fits.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text(buffer);
  // Stripping stops at the point, so "100000.00" becomes "100000" and keeps its whole-number
  // zeros.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text.empty() || text == "-") return "0";
  return text;
}

std::string clamp_svg_numbers(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::string token;
  for (char c : value) {
    if (text::is_ascii_digit(c) || c == '.') {
      token += c;
    } else if (c == '+' || c == '-') {
      // A sign continues the token only at its start or after an exponent mark: "1e-5" is one
      // number, "10-20" is two.
      if (token.empty() || token.back() == 'e' || token.back() == 'E') {
        token += c;
      } else {
        // The sign is written directly and the next token is read unsigned; the limit is
        // symmetric, so "10-2000000" still gives "10-100000".
        flush_number_token(token, out);
        out += c;
      }
    } else if (c == 'e' || c == 'E') {
      if (token.empty()) {
        out += c;
      } else {
        token += c;
      }
    } else {
      flush_number_token(token, out);
      out += c;
    }
  }
  // A number at the very end has no following character to flush it.
  flush_number_token(token, out);
  return out;
}

}  // namespace ob::desktop
