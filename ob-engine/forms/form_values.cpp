/*
 * Decides whether two recorded or read values mean the same, and whether a word looks like a
 * symbol. values_match picks the comparison by the JSON types of both sides; text that reads as a
 * list is turned into one first, so a list and its written form can agree. Texts that are no lists
 * fall back to tokens_match, and types without a rule of their own to plain JSON equality.
 */
#include "forms/form_values.h"

#include <cmath>
#include <optional>

#include "base/decimal_number.h"
#include "forms/question_values.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::forms {
namespace {

using words::Token;
using words::TokenKind;

// Literals are compared more loosely than tokens: "2" and "2.000001" agree as texts read as lists,
// while "2 kg" and "2.000001 kg", compared by token, do not.
constexpr double kValueTolerance = 1e-6;
constexpr double kTokenTolerance = 1e-9;

// NaN stands for an unreadable number, and numbers_close rejects it, so such a number matches
// nothing, not even itself.
double number_or_nan(const json::Value& v) {
  const std::optional<double> x = base::read_decimal(v.number_text());
  return x ? *x : std::nan("");
}

// The second attempt adds brackets, so "1, 2" reads like "[1, 2]" and a lone "5" like "[5]".
std::optional<json::Value> text_as_literal(const std::string& text) {
  if (std::optional<json::Value> value = read_value_literal(text)) return value;
  return read_value_literal("[" + text + "]");
}

std::optional<double> si_member(const json::Value& v) {
  const json::Value* si = v.find("si");
  if (si == nullptr || !si->is_number()) return std::nullopt;
  const double x = number_or_nan(*si);
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

// Both texts must read as lists to be compared as such; if one does not, both are compared token
// by token, where "5 kg" and "5.0 kg" still agree.
bool texts_match(const std::string& a, const std::string& b) {
  const std::optional<json::Value> la = text_as_literal(a);
  const std::optional<json::Value> lb = text_as_literal(b);
  if (la && lb) return values_match(*la, *lb, false);
  const std::vector<Token> ta = words::tokenize_text(a);
  const std::vector<Token> tb = words::tokenize_text(b);
  return ta.size() == tb.size() && tokens_match(ta, tb);
}

bool arrays_match(const json::Array& a, const json::Array& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!values_match(a[i], b[i], false)) return false;
  return true;
}

// JSON equality with objects compared regardless of member order.
bool json_equal(const json::Value& a, const json::Value& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (std::size_t i = 0; i < a.items().size(); ++i)
      if (!json_equal(a.items()[i], b.items()[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.members().size() != b.members().size()) return false;
    // With equal member counts checked above, finding each member of `a` in `b` is enough.
    for (const json::Member& member : a.members()) {
      const json::Value* other = b.find(member.first);
      if (other == nullptr || !json_equal(member.second, *other)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

// With `by_si` only the "si" numbers count; a side where that number is missing or not finite
// makes the values differ.
bool values_match(const json::Value& a, const json::Value& b, bool by_si) {
  if (by_si) {
    const std::optional<double> x = si_member(a);
    const std::optional<double> y = si_member(b);
    return x && y && numbers_close(*x, *y, kValueTolerance);
  }
  if (a.is_number() && b.is_number())
    return numbers_close(number_or_nan(a), number_or_nan(b), kValueTolerance);
  if (a.is_string() && b.is_string()) return texts_match(a.as_string(), b.as_string());
  if (a.is_string() && b.is_array()) {
    const std::optional<json::Value> read = text_as_literal(a.as_string());
    return read && values_match(*read, b, false);
  }
  if (a.is_array() && b.is_string()) {
    const std::optional<json::Value> read = text_as_literal(b.as_string());
    return read && values_match(a, *read, false);
  }
  if (a.is_array() && b.is_array()) return arrays_match(a.items(), b.items());
  return json_equal(a, b);
}

bool tokens_match(std::span<const Token> a, std::span<const Token> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a pair of numbers is compared by value; a number against any other token falls to the
    // text comparison.
    const bool numbers = a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number;
    if (numbers ? !numbers_close(a[i].value, b[i].value, kTokenTolerance) : a[i].text != b[i].text)
      return false;
  }
  return true;
}

bool looks_like_symbol(const Token& token) {
  if (token.kind != TokenKind::Word || words::is_stop_word(token.lower)) return false;
  // Counts code points, not bytes, so a Greek letter with a subscript letter is as short as "wn".
  if (text::code_point_count(token.text) < 3) return true;
  bool first = true;
  bool capital_inside = false;
  text::for_each_code_point(token.text, [&](char32_t c, std::size_t, std::size_t) {
    // The first character is left out because a capital there may only start a sentence: "Find" is
    // no symbol, "phiMax" is.
    if (!first && text::is_uppercase(c)) capital_inside = true;
    first = false;
  });
  return capital_inside;
}

// Works by code point, so white space of several bytes is removed whole.
std::string remove_white_space(std::string_view text) {
  std::string out;
  text::for_each_code_point(text, [&](char32_t c, std::size_t start, std::size_t length) {
    if (!text::is_white_space(c)) out.append(text.substr(start, length));
  });
  return out;
}

}  // namespace ob::forms
