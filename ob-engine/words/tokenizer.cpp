#include "words/tokenizer.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "base/decimal_number.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::words {
namespace {

using Chars = std::u32string;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// How far a bracket looks for its closing partner, in characters.
constexpr std::size_t kBracketReach = 4001;
constexpr std::size_t kMaxListParts = 2000;

using text::is_ascii_digit;
using text::is_ascii_letter;
bool is_wide_letter(char32_t c) {
  return c >= 0xAA && text::is_alphabetic(c);
}
bool is_any_letter(char32_t c) {
  return is_ascii_letter(c) || is_wide_letter(c);
}

// Typographic characters that people paste become the ASCII ones the readers expect; a
// malformed code point becomes U+FFFD so that every later step sees valid characters.
void append_normalised(Chars& out, char32_t c) {
  switch (c) {
    case U'\u00A0': out += U' '; return;
    case U'\u00B7':
    case U'\u00D7':
    case U'\u22C5': out += U'*'; return;
    case U'\u2013':
    case U'\u2014':
    case U'\u2212': out += U'-'; return;
    case U'\u2018':
    case U'\u2019': out += U'\''; return;
    case U'\u201C':
    case U'\u201D': out += U'"'; return;
    case U'\u2264': out += U"<="; return;
    case U'\u2265': out += U">="; return;
    // The infinity sign reads as the word the keys and symbols spell it with ("H∞" is "Hinf").
    case U'\u221E': out += U"inf"; return;
    // A norm's double bar is the two bars typed for it ("‖G‖₂" is "||G||2").
    case U'\u2016': out += U"||"; return;
    default: break;
  }
  // A subscript digit of a name is the digit typed on the line ("x₁" is "x1", "‖G‖₂" the 2-norm);
  // one after a fraction slash stays a typeset denominator ("¹⁄₄").
  const bool after_name = !out.empty() && (is_any_letter(out.back()) || out.back() == U'|');
  if (c >= U'\u2080' && c <= U'\u2089' && after_name) {
    out += U'0' + (c - U'\u2080');
    return;
  }
  const bool malformed = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
  out += malformed ? U'\uFFFD' : c;
}

Chars normalised_chars(std::string_view text) {
  Chars out;
  std::size_t read = 0;
  for (std::size_t i = 0; i < text.size() && read < kMaxTokenizedChars; ++read)
    append_normalised(out, text::next_code_point(text, i));
  return out;
}

bool is_wide_numeric(char32_t c) {
  return c >= 0xB2 && text::is_numeric(c);
}

std::string to_utf8(const Chars& chars, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end; ++i) text::append_utf8(out, chars[i]);
  return out;
}

std::string lower_case(const std::string& text) {
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (!ascii) return text::to_lower_full(text);
  std::string out = text;
  for (char& c : out) c = text::ascii_lower(c);
  return out;
}

// Optional sign, digits with at most one point and at least one digit, optional exponent.
bool reads_as_decimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t exponent_start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i > exponent_start && i == s.size();
}

// Read as Python's float() does: beyond the range of doubles infinity, below it zero.
double decimal_value(std::string_view s) {
  return base::read_decimal(s).value_or(kNaN);
}

Token make_token(TokenKind kind, std::string text, bool space_before) {
  std::string lower = lower_case(text);
  return Token{std::move(lower), std::move(text), kNaN, space_before, kind};
}

// One list part: trimmed of white space, only digits and "+-.eE", at least one digit, a decimal.
bool number_list_part(const Chars& chars, std::size_t begin, std::size_t end, std::string& part) {
  while (begin < end && text::is_white_space(chars[begin])) ++begin;
  while (end > begin && text::is_white_space(chars[end - 1])) --end;
  part.clear();
  bool digit = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = chars[i];
    if (!is_ascii_digit(c) && c != U'+' && c != U'-' && c != U'.' && c != U'e' && c != U'E') return false;
    digit = digit || is_ascii_digit(c);
    part += static_cast<char>(c);
  }
  return digit && reads_as_decimal(part);
}

// "(1 ,2,3 )" as the Group "(1, 2, 3)"; nothing when the parentheses hold no number list.
bool scan_number_list(const Chars& chars, std::size_t k, std::size_t& next, std::string& text) {
  const std::size_t reach = std::min(chars.size(), k + 1 + kBracketReach);
  std::size_t j = k + 1;
  while (j < reach && chars[j] != U'(' && chars[j] != U')') ++j;
  if (j >= reach || chars[j] != U')') return false;
  text.assign(1, '(');
  std::string part;
  std::size_t parts = 0;
  for (std::size_t begin = k + 1; begin <= j;) {
    std::size_t end = begin;
    while (end < j && chars[end] != U',') ++end;
    if (++parts > kMaxListParts || !number_list_part(chars, begin, end, part)) return false;
    if (parts > 1) text += ", ";
    text += part;
    begin = end + 1;
  }
  if (parts < 2) return false;
  text += ")";
  next = j + 1;
  return true;
}

// The end (exclusive) of a "[...]" group balanced within reach, or 0.
std::size_t bracket_group_end(const Chars& chars, std::size_t k) {
  const std::size_t reach = std::min(chars.size(), k + kBracketReach);
  std::size_t depth = 0;
  for (std::size_t j = k; j < reach; ++j) {
    if (chars[j] == U'[') ++depth;
    if (chars[j] == U']' && --depth == 0) return j + 1;
  }
  return 0;
}

bool sign_of_number(const Chars& chars, std::size_t k) {
  const char32_t c = chars[k];
  if (c != U'+' && c != U'-') return false;
  const auto at = [&](std::size_t i) { return i < chars.size() ? chars[i] : U'\0'; };
  const bool digits_follow = is_ascii_digit(at(k + 1)) || (at(k + 1) == U'.' && is_ascii_digit(at(k + 2)));
  if (!digits_follow) return false;
  if (k == 0) return true;
  const char32_t before = chars[k - 1];
  return text::is_white_space(before) ||
         std::u32string_view(U"([{,=:;<>").find(before) != std::u32string_view::npos;
}

bool starts_number(const Chars& chars, std::size_t k) {
  const char32_t c = chars[k];
  if (is_ascii_digit(c)) return true;
  if (c == U'.' && k + 1 < chars.size() && is_ascii_digit(chars[k + 1])) return true;
  return sign_of_number(chars, k);
}

std::size_t number_end(const Chars& chars, std::size_t k) {
  const auto at = [&](std::size_t i) { return i < chars.size() ? chars[i] : U'\0'; };
  std::size_t i = k;
  if (chars[i] == U'+' || chars[i] == U'-') ++i;
  while (is_ascii_digit(at(i))) ++i;
  if (at(i) == U'.' && is_ascii_digit(at(i + 1))) {
    ++i;
    while (is_ascii_digit(at(i))) ++i;
  }
  if (at(i) == U'e' || at(i) == U'E') {
    std::size_t e = i + 1;
    if (at(e) == U'+' || at(e) == U'-') ++e;
    if (is_ascii_digit(at(e))) {
      while (is_ascii_digit(at(e))) ++e;
      // "1e5kg" is the number 1 and the word "e5kg".
      if (!is_any_letter(at(e))) i = e;
    }
  }
  return i;
}

bool starts_word(char32_t c) {
  return is_ascii_letter(c) || c == U'_' || is_wide_letter(c);
}

std::size_t word_end(const Chars& chars, std::size_t k) {
  std::size_t i = k + 1;
  for (; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (is_ascii_letter(c) || is_ascii_digit(c) || c == U'_' || is_wide_letter(c) || is_wide_numeric(c))
      continue;
    // "anti-windup" and "don't" are single words; "x-1" is not.
    const bool joiner = (c == U'-' || c == U'\'') && i + 1 < chars.size() && is_any_letter(chars[i + 1]);
    if (!joiner) break;
  }
  return i;
}

}  // namespace

std::vector<Token> tokenize_text(std::string_view text) {
  const Chars chars = normalised_chars(text);
  std::vector<Token> tokens;
  std::string group;
  for (std::size_t k = 0; k < chars.size() && tokens.size() < kMaxTokens;) {
    const char32_t c = chars[k];
    if (text::is_white_space(c)) {
      ++k;
      continue;
    }
    const bool space_before = k == 0 || text::is_white_space(chars[k - 1]);
    std::size_t next = k + 1;
    if (c == U'(' && scan_number_list(chars, k, next, group)) {
      tokens.push_back(Token{group, group, kNaN, space_before, TokenKind::Group});
    } else if (const std::size_t end = c == U'[' ? bracket_group_end(chars, k) : 0; end != 0) {
      next = end;
      tokens.push_back(make_token(TokenKind::Group, to_utf8(chars, k, end), space_before));
    } else if (starts_number(chars, k)) {
      next = number_end(chars, k);
      Token token = make_token(TokenKind::Number, to_utf8(chars, k, next), space_before);
      token.value = decimal_value(token.text);
      tokens.push_back(std::move(token));
    } else if (starts_word(c)) {
      next = word_end(chars, k);
      tokens.push_back(make_token(TokenKind::Word, to_utf8(chars, k, next), space_before));
    } else {
      tokens.push_back(make_token(TokenKind::Symbol, to_utf8(chars, k, k + 1), space_before));
    }
    k = next;
  }
  return tokens;
}

}  // namespace ob::words
