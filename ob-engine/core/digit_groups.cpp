/*
 * Decides whether blanks or commas inside a number's text group its digits in threes, and rewrites
 * such texts into a plain form. The public functions share groups_thousands, which visits each
 * separator and has separates_thousands judge the digits on both sides. Blanks are first reduced
 * to single ones, so that any kind of white space is judged alike. A lone comma stays ambiguous
 * between thousands and a decimal comma, and decimal_comma_hint words the advice for that case.
 */
#include "core/digit_groups.h"

#include <algorithm>
#include <string>

#include "core/typeset_numbers.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

using text::is_ascii_digit;

std::size_t digits_from(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  return end - pos;
}

// The separator at `at` stands between two digits: is it a thousands separator?
bool separates_thousands(std::string_view text, std::size_t at, char separator) {
  // Exactly three digits must follow, and one to three must precede: 1,234 passes, while 1,23 and
  // 1234,567 fail.
  if (digits_from(text, at + 1) != 3) return false;
  std::size_t start = at;
  while (start > 0 && is_ascii_digit(text[start - 1])) --start;
  const std::size_t left = at - start;
  if (start == 0) return left <= 3;
  const char before = text[start - 1];
  // A group that has a separator before it is an inner one and must be full: in 12,345,678 the
  // second comma has 345 on its left.
  if (before == separator && start >= 2 && is_ascii_digit(text[start - 2])) return left == 3;
  if (before == '.' || before == 'e' || before == 'E') return false;  // fraction or exponent digits
  return left <= 3;
}

bool between_digits(std::string_view text, std::size_t at) {
  return at > 0 && at + 1 < text.size() && is_ascii_digit(text[at - 1]) && is_ascii_digit(text[at + 1]);
}

// `every`: each separator must be a thousands separator; otherwise only those between digits.
bool groups_thousands(std::string_view text, char separator, bool every) {
  // A text without the separator passes, so callers that need one present must test for it
  // themselves.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != separator) continue;
    if (!between_digits(text, at)) {
      if (every) return false;
      continue;
    }
    if (!separates_thousands(text, at, separator)) return false;
  }
  return true;
}

// Each run of white space written as one ' '.
std::string single_blanks(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  bool in_blanks = false;
  // Steps go by whole code points, since white space outside ASCII takes several bytes in UTF-8.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    const char32_t c = text::decode_code_point(text, pos, &length);
    if (text::is_white_space(c)) {
      if (!in_blanks) compact += ' ';
      in_blanks = true;
    } else {
      compact.append(text.substr(pos, length));
      in_blanks = false;
    }
    pos += length;
  }
  return compact;
}

}  // namespace

bool blanks_group_thousands(std::string_view text) {
  // Blanks not between digits are ignored, so "1 234 m" passes and "1 23 m" does not.
  return groups_thousands(single_blanks(text), ' ', false);
}

std::optional<std::string> without_thousands_blanks(std::string_view text) {
  // Trimming comes first because a blank at either end would fail the strict test. "12 345"
  // becomes "12345", and "5 m" gives nothing.
  std::string compact = single_blanks(text::trim_white_space(text));
  if (!groups_thousands(compact, ' ', true)) return std::nullopt;
  std::erase(compact, ' ');
  return compact;
}

bool commas_group_thousands(std::string_view text) {
  return groups_thousands(text, ',', true);
}

bool commas_read_as_thousands(std::string_view text) {
  const auto commas = std::count(text.begin(), text.end(), ',');
  if (commas == 0) return true;
  // A second comma or a decimal point settles the meaning: 1,234,567 and 1,234.5 read as
  // thousands, but 1,234 alone does not.
  const bool unambiguous = commas > 1 || text.find('.') != std::string_view::npos;
  return unambiguous && commas_group_thousands(text);
}

std::optional<std::string> decimal_comma_hint(std::string_view raw) {
  const std::string text(text::trim_white_space(number_text_form(raw)));
  // What remains after this test is a text with one comma that could be read either way, such as
  // 1,234.
  if (!commas_group_thousands(text) || commas_read_as_thousands(text)) return std::nullopt;
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  return ": write " + text.substr(0, comma) + text.substr(comma + 1) + ", or " + text.substr(0, comma) + "." +
         text.substr(comma + 1) + " for a decimal comma";
}

std::string number_text_form(std::string_view text) {
  constexpr std::string_view kMinusSign = "\u2212";
  std::string form = text::full_width_as_ascii(text);
  // The minus sign U+2212 takes several bytes, so it is replaced as a string; each pass removes
  // one, which ends the loop.
  for (std::size_t at; (at = form.find(kMinusSign)) != std::string::npos;)
    form.replace(at, kMinusSign.size(), "-");
  return typeset_number_as_decimal(form);
}

}  // namespace ob::core
