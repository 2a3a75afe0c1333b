/*
 * Turns JSON values, request inputs and typed text into plain numbers, matrices, complex pairs and
 * short strings, and refuses what does not fit with an empty optional. The JSON readers build on
 * each other: the finite-number check serves the list and complex readers, and the list reader
 * serves the matrix one. Typed quantities go through a scan that finds where the number ends, then
 * a parse of that span, and the remainder becomes the unit. Nothing is kept between calls.
 */
#include "figures/reading/value_readers.h"

#include <cmath>

#include "base/float_literal.h"
#include "figures/document/number_forms.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

using text::is_ascii_digit;

// Every U+2212 minus sign written as "-".
std::string with_ascii_minus(std::string_view text) {
  std::string out;
  text::for_each_code_point_text(text, [&](std::string_view character) {
    // Compared as a whole character because U+2212 takes several bytes in UTF-8, while the scan in
    // fig_number_with_unit tests single bytes.
    out += character == "\u2212" ? std::string_view("-") : character;
  });
  return out;
}

// The end of the exponent "e", optional sign, digits that starts at `at`; `at` without one.
std::size_t exponent_end(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) return at;
  std::size_t i = at + 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && is_ascii_digit(text[i])) ++i;
  // Without digits the "e" belongs to the unit: "5eV" stays 5 with "eV", while "2e3m" reads as
  // 2000 with "m".
  return i > digits ? i : at;
}

}  // namespace

std::string fig_truncate_text(std::string_view text, std::size_t n) {
  if (text::code_point_count(text) <= n) return std::string(text);
  // n - 3 is unsigned, so an n below 3 would wrap round. With n = 8, "abcd efghij" keeps "abcd ",
  // which is trimmed and becomes "abcd...".
  const std::string_view head = text.substr(0, text::byte_offset_of_char(text, n - 3));
  return std::string(text::trim_white_space_end(head)) + "...";
}

std::string fig_tail_text(std::string_view text, std::size_t n) {
  const std::size_t count = text::code_point_count(text);
  if (count <= n) return std::string(text);
  // For 10 characters and n = 6 the cut falls at character 6, so the last 4 follow the two dots.
  return ".." + std::string(text.substr(text::byte_offset_of_char(text, count - (n - 2))));
}

std::optional<double> fig_finite_number(const json::Value& value) {
  const std::optional<double> x = value.to_double();
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

std::optional<std::vector<double>> fig_json_numbers(const json::Array& items) {
  std::vector<double> numbers;
  numbers.reserve(items.size());
  for (const json::Value& item : items) {
    const std::optional<double> x = fig_finite_number(item);
    // One bad entry discards the whole list, so positions never shift. An empty array gives an
    // empty list, not nothing.
    if (!x) return std::nullopt;
    numbers.push_back(*x);
  }
  return numbers;
}

std::optional<Rows> fig_json_matrix(const json::Value& value) {
  constexpr std::size_t kMostSide = 40;
  if (!value.is_array() || value.items().empty() || value.items().size() > kMostSide) return std::nullopt;
  Rows rows;
  for (const json::Value& row : value.items()) {
    if (!row.is_array()) return std::nullopt;
    std::optional<std::vector<double>> numbers = fig_json_numbers(row.items());
    if (!numbers || numbers->empty() || numbers->size() > kMostSide) return std::nullopt;
    // The first row sets the width; a ragged matrix is refused, not padded.
    if (!rows.empty() && numbers->size() != rows.front().size()) return std::nullopt;
    rows.push_back(std::move(*numbers));
  }
  return rows;
}

std::optional<std::pair<double, double>> fig_json_complex(const json::Value& value) {
  if (value.is_number()) {
    const std::optional<double> x = fig_finite_number(value);
    if (!x) return std::nullopt;
    return std::pair{*x, 0.0};
  }
  if (!value.is_object()) return std::nullopt;
  const json::Value* re = value.find("re");
  const json::Value* im = value.find("im");
  if (re == nullptr || im == nullptr) return std::nullopt;
  const std::optional<double> re_part = fig_finite_number(*re);
  const std::optional<double> im_part = fig_finite_number(*im);
  if (!re_part || !im_part) return std::nullopt;
  return std::pair{*re_part, *im_part};
}

std::string fig_complex_text(double re, double im) {
  // Negative zero also compares equal to 0.0, so it leaves no imaginary part.
  if (im == 0.0) return fig_number(re, 4);
  // The sign goes into the separator and the magnitude is formatted alone, which avoids "+ -".
  return fig_number(re, 4) + (im < 0 ? " - " : " + ") + fig_number(std::fabs(im), 4) + "i";
}

std::optional<std::string> fig_input_value_text(const json::Value& value) {
  constexpr std::size_t kMostCharacters = 48;
  if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
  if (!value.is_string()) return std::nullopt;
  const std::size_t count = text::code_point_count(value.as_string());
  // Longer strings are refused, not cut.
  if (count < 1 || count > kMostCharacters) return std::nullopt;
  return value.as_string();
}

std::optional<std::string> fig_json_scalar_text(const core::InputValue& value) {
  using Kind = core::InputValue::Kind;
  switch (value.kind()) {
    case Kind::Text: return value.as_text();
    case Kind::Int: return std::to_string(value.as_int());
    case Kind::Float: return fig_short_exponent(rt::float_repr(value.as_float()));
    case Kind::Bool: return std::string(value.as_bool() ? "true" : "false");
    default: return std::nullopt;
  }
}

std::optional<std::pair<double, std::string>> fig_number_with_unit(std::string_view raw) {
  const std::string text = with_ascii_minus(text::trim_white_space(raw));
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digit_seen = false;
  while (i < text.size() && (is_ascii_digit(text[i]) || text[i] == '.'))
    digit_seen |= is_ascii_digit(text[i++]);
  // Catches a lone sign, a lone dot and text that starts with a unit.
  if (!digit_seen) return std::nullopt;
  i = exponent_end(text, i);
  const std::optional<double> number = base::parse_float_literal(std::string_view(text).substr(0, i));
  if (!number || !std::isfinite(*number)) return std::nullopt;
  const std::string unit(text::trim_white_space(std::string_view(text).substr(i)));
  // An operator right after the number marks an expression such as "3/4" or "2*x". Only the first
  // character counts, so "2 m/s" still gives "m/s".
  if (!unit.empty() && std::string_view("(*+-/^").find(unit.front()) != std::string_view::npos)
    return std::nullopt;
  return std::pair{*number, unit};
}

std::optional<std::uint64_t> fig_unsigned_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow wraps silently. At 1844674407370955161 a
    // next digit of 5 just fits, and 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace ob::figures
