#include "ask/written_number.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/digit_groups.h"
#include "core/request_guard.h"
#include "core/typeset_numbers.h"
#include "forms/question_values.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool is_three_digits(const Token& token) {
  return token.kind == TokenKind::Number && token.text.size() == 3 && text::is_ascii_digit_run(token.text);
}

// The last thousands group may carry the number's fraction ("1 000.5").
bool is_last_thousands_group(const Token& token) {
  return token.kind == TokenKind::Number && token.text.size() > 4 && token.text[3] == '.' &&
         text::is_ascii_digit_run(std::string_view(token.text).substr(0, 3));
}

bool at(std::span<const Token> tokens, std::size_t p, std::string_view text) {
  return p < tokens.size() && tokens[p].text == text;
}

bool glued(std::span<const Token> tokens, std::size_t p) {
  return p < tokens.size() && !tokens[p].space_before;
}

// How many tokens after `last` continue the number as a thousands group written after a blank or
// a comma (where the core's digit groups accept it); 0 when none does.
std::size_t thousands_group(std::span<const Token> tokens, std::size_t last, const std::string& text) {
  const std::size_t next = last + 1;
  if (next < tokens.size() && tokens[next].space_before &&
      (is_three_digits(tokens[next]) || is_last_thousands_group(tokens[next])) &&
      core::blanks_group_thousands(text + " " + tokens[next].text))
    return 1;
  if (at(tokens, next, ",") && glued(tokens, next) && glued(tokens, next + 1) &&
      is_three_digits(tokens[next + 1]) && core::commas_group_thousands(text + "," + tokens[next + 1].text))
    return 2;
  return 0;
}

char32_t first_code_point(const Token& token) {
  std::size_t length = 0;
  return text::decode_code_point(token.text, 0, &length);
}

// A superscript digit or sign, a fraction, a fraction's slash or another numeric character
// written against the number ("10²", "10⁻³", "1½", "1¹⁄₂"): part of the number, never dropped.
bool is_number_mark(const Token& token) {
  if (token.kind != TokenKind::Symbol) return false;
  const char32_t c = first_code_point(token);
  return text::is_numeric(c) || c == U'\u207B' || c == U'\u207A' || (c != U'/' && core::is_fraction_slash(c));
}

// A vulgar fraction written as a number of its own starts at `p`: "½", or superscript digits
// against a fraction's slash ("¹⁄₂").
bool starts_typeset_fraction(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size() || tokens[p].kind != TokenKind::Symbol) return false;
  if (core::is_vulgar_fraction(first_code_point(tokens[p]))) return true;
  std::size_t q = p;
  while (q < tokens.size() && (q == p || glued(tokens, q)) && tokens[q].kind == TokenKind::Symbol &&
         core::superscript_digit(first_code_point(tokens[q])) >= 0)
    ++q;
  return q > p && glued(tokens, q) && core::is_fraction_slash(first_code_point(tokens[q]));
}

bool is_root_sign(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text == "\u221A";
}

bool is_sign(std::span<const Token> tokens, std::size_t p) {
  return at(tokens, p, "-") || at(tokens, p, "+");
}

// The number token that the root sign at `p`, or the sign written against one there, is written
// against ("√2", "-√2", "√-4"); nothing when none.
std::optional<std::size_t> rooted_number(std::span<const Token> tokens, std::size_t p) {
  std::size_t q = p;
  if (is_sign(tokens, q) && glued(tokens, q + 1)) ++q;
  if (q >= tokens.size() || !is_root_sign(tokens[q])) return std::nullopt;
  ++q;
  if (is_sign(tokens, q) && glued(tokens, q)) ++q;
  if (!glued(tokens, q) || tokens[q].kind != TokenKind::Number) return std::nullopt;
  return q;
}

// The vulgar fraction that starts at `p`, or after a sign written against it there ("½", "-½").
std::optional<std::size_t> signed_fraction(std::span<const Token> tokens, std::size_t p) {
  const std::size_t q = is_sign(tokens, p) && glued(tokens, p + 1) ? p + 1 : p;
  if (!starts_typeset_fraction(tokens, q)) return std::nullopt;
  return q;
}

// A times sign ("×", "·" and "*" alike) written against the number at `p + 1`: with nothing
// before it to multiply ("= ×10³"), the two are one value the number reading refuses.
std::optional<std::size_t> times_sign_first(std::span<const Token> tokens, std::size_t p) {
  if (!at(tokens, p, "*") || !glued(tokens, p + 1) || tokens[p + 1].kind != TokenKind::Number)
    return std::nullopt;
  return p + 1;
}

// The token at `q` ends an operand, so that a sign after it is an operator ("5 - 2", "4s - 2").
bool ends_operand(std::span<const Token> tokens, std::size_t q) {
  const Token& token = tokens[q];
  if (token.kind == TokenKind::Word)
    return q > 0 && glued(tokens, q) && tokens[q - 1].kind == TokenKind::Number;
  return token.kind == TokenKind::Number || token.kind == TokenKind::Group || token.text == ")" ||
         token.text == "]" || is_number_mark(token);
}

// The number that the sign at `p` is written apart from ("s_re = - 2", "pole at - 2"): the sign
// goes with the number and is never dropped. After an operand, or against a word, it is an
// operator instead.
std::optional<std::size_t> detached_sign(std::span<const Token> tokens, std::size_t p) {
  if (!is_sign(tokens, p) || p + 1 >= tokens.size() || tokens[p + 1].kind != TokenKind::Number ||
      !tokens[p + 1].space_before)
    return std::nullopt;
  if (p > 0 && (ends_operand(tokens, p - 1) || (tokens[p - 1].kind == TokenKind::Word && glued(tokens, p))))
    return std::nullopt;
  return p + 1;
}

// A sign written apart from both the word before it and the number after it ("s_re - 2",
// "pole at - 2") may be a dash as well as a minus: the value is not read, and the doubt shows it.
bool dash_or_sign(std::span<const Token> tokens, std::size_t p) {
  return p > 0 && tokens[p - 1].kind == TokenKind::Word && detached_sign(tokens, p).has_value();
}

// Where the number's own digits start when a root sign, a sign, a fraction or a times sign
// starts it at `p`.
// The replacement character written against the number after it ("\uFFFD5", a character lost
// on the way): the number is read with it, and so reads as nothing, never as the digits alone.
std::optional<std::size_t> after_lost_character(std::span<const Token> tokens, std::size_t p) {
  if (tokens[p].text != "\uFFFD" || p + 1 >= tokens.size() || tokens[p + 1].space_before ||
      tokens[p + 1].kind != TokenKind::Number)
    return std::nullopt;
  return p + 1;
}

std::optional<std::size_t> number_body(std::span<const Token> tokens, std::size_t p) {
  if (const std::optional<std::size_t> lost = after_lost_character(tokens, p)) return lost;
  if (const std::optional<std::size_t> rooted = rooted_number(tokens, p)) return rooted;
  if (const std::optional<std::size_t> times = times_sign_first(tokens, p)) return times;
  if (const std::optional<std::size_t> signed_number = detached_sign(tokens, p)) return signed_number;
  return signed_fraction(tokens, p);
}

// A times sign with a blank on one side only, before the number it multiplies by ("2.5 ×10³",
// "2.5× 10³"): part of the value, as with blanks on both sides or none.
bool lopsided_times_sign(std::span<const Token> tokens, std::size_t p) {
  return at(tokens, p, "*") && p + 1 < tokens.size() && tokens[p + 1].kind == TokenKind::Number &&
         tokens[p].space_before != tokens[p + 1].space_before;
}

// An operand after an operator: a number, a word ("pi", "sqrt"), an opening parenthesis, a
// root sign or a numeric mark ("1/½", which is then no number as a whole).
bool is_operand(const Token& token) {
  return token.kind == TokenKind::Number || token.kind == TokenKind::Word || token.text == "(" ||
         is_root_sign(token) || is_number_mark(token);
}

// Written with blanks around it between two operands: "3 / 5", "5 x 10^3", "2 * pi".
bool spaced_operator(const Token& token) {
  return token.text == "*" || token.text == "/" || token.text == "^" || token.lower == "x";
}

// A point written against the number at `p` that its digits do not continue ("0.q7", "0..5",
// "0.°5", "0. 5"): what follows it is part of the number, which then reads as nothing, never as
// the digits before the point. A point that ends a sentence is followed by a blank and a word,
// a mark that ends the value, or nothing.
bool continues_after_point(std::span<const Token> tokens, std::size_t p) {
  static constexpr std::array<std::string_view, 9> kEnds = {",", ";", ":", "?", "!", ")", "]", "}", "="};
  if (!at(tokens, p, ".") || p + 1 >= tokens.size()) return false;
  const Token& after = tokens[p + 1];
  if (after.space_before) return after.kind == TokenKind::Number;
  return after.kind != TokenKind::Symbol || std::find(kEnds.begin(), kEnds.end(), after.text) == kEnds.end();
}

// How many tokens after `last` the written value goes on over: what is written against it
// ("5e", "0,6", "1'000", "2*pi*50", "0.4-0.6", "sqrt(2)") or an operator between blanks
// followed by its operand ("5 x 10^3"). A unit after the number ends it; `open` counts the
// parentheses the value has opened, so that a closing one it did not open is not its own.
std::size_t continuation(std::span<const Token> tokens, std::size_t last, std::size_t& open) {
  const std::size_t next = last + 1;
  if (next >= tokens.size()) return 0;
  const Token& token = tokens[next];
  if (open == 0 && tokens[last].kind == TokenKind::Number && token.kind != TokenKind::Symbol &&
      forms::read_unit_after(tokens, last))
    return 0;
  if (lopsided_times_sign(tokens, next)) return 2;
  // "1 ½" is one value the number reading refuses, as "1 2" is; never 1 and a stray ½.
  if (token.space_before && tokens[last].kind == TokenKind::Number && starts_typeset_fraction(tokens, next))
    return 1;
  if (!token.space_before) {
    if (token.kind == TokenKind::Word || token.kind == TokenKind::Number || token.text == "(") {
      open += token.text == "(";
      return 1;
    }
    if (token.text == ")" && open > 0) {
      --open;
      return 1;
    }
    if (is_number_mark(token)) return 1;
    if (continues_after_point(tokens, next)) return 2;
    const bool joins = is_arithmetic_operator(token) || token.text == "," || token.text == "'";
    // The operand may carry its own sign ("10^-3").
    std::size_t operand = next + 1;
    if (operand + 1 < tokens.size() && (tokens[operand].text == "-" || tokens[operand].text == "+"))
      ++operand;
    if (!joins || !glued(tokens, next + 1) || !glued(tokens, operand) || !is_operand(tokens[operand]))
      return 0;
    // A comma or an apostrophe joins digits ("0,6", "1'000"); before a word it ends the value
    // ("wn=10,zeta=0.5").
    if (!is_arithmetic_operator(token) && tokens[operand].kind != TokenKind::Number) return 0;
    open += tokens[operand].text == "(";
    return operand - last;
  }
  if (spaced_operator(token) && next + 1 < tokens.size() && tokens[next + 1].space_before &&
      (tokens[next + 1].kind == TokenKind::Number || tokens[next + 1].kind == TokenKind::Word))
    return 2;
  return 0;
}

void append_token(std::string& text, const Token& token) {
  if (token.space_before) text += ' ';
  text += token.text;
}

void take(WrittenNumber& number, std::span<const Token> tokens, std::size_t count) {
  for (std::size_t i = number.end; i < number.end + count; ++i) append_token(number.text, tokens[i]);
  number.end += count;
}

}  // namespace

bool is_arithmetic_operator(const Token& token) {
  static constexpr std::array<std::string_view, 5> kOperators = {"*", "/", "^", "-", "+"};
  return token.kind == TokenKind::Symbol &&
         std::find(kOperators.begin(), kOperators.end(), token.text) != kOperators.end();
}

bool starts_written_expression(std::span<const Token> tokens, std::size_t p) {
  if (tokens[p].kind != TokenKind::Word || !glued(tokens, p + 1)) return false;
  if (tokens[p + 1].text == "(") return true;
  return (tokens[p].lower == "pi" || tokens[p].lower == "\u03C0") && is_arithmetic_operator(tokens[p + 1]);
}

WrittenNumber read_number_entry(std::span<const Token> tokens, std::size_t start) {
  WrittenNumber number{start + 1, tokens[start].text, tokens[start].value};
  for (std::size_t taken; (taken = thousands_group(tokens, number.end - 1, number.text)) != 0;)
    take(number, tokens, taken);
  if (!number.single_token(start))
    number.value = core::read_plain_number(core::InputValue::text(number.text));
  return number;
}

bool starts_written_number(std::span<const Token> tokens, std::size_t p) {
  const std::optional<std::size_t> body = number_body(tokens, p);
  if (!body && tokens[p].kind != TokenKind::Number) return false;
  // The "½" of "1½", the "²⁄₃" of "¹²⁄₃" and the "×10" of "2×10" are part of the number they
  // are written against.
  if (!rooted_number(tokens, p) && body && p > 0 && glued(tokens, p) &&
      (tokens[p - 1].kind != TokenKind::Symbol || is_number_mark(tokens[p - 1])))
    return false;
  // "-√2" is read from its sign, and the "2" of "√2" and of "√-2" from its root sign.
  const std::size_t number = body.value_or(p);
  for (std::size_t back = 1; back <= 3 && back <= p; ++back)
    if (number_body(tokens, p - back) == number) return false;
  return true;
}

WrittenNumber read_written_number(std::span<const Token> tokens, std::size_t start) {
  const std::size_t first = number_body(tokens, start).value_or(start);
  const bool digits_first = tokens[first].kind == TokenKind::Number;
  WrittenNumber number = digits_first ? read_number_entry(tokens, first)
                                      : WrittenNumber{first + 1, tokens[first].text, std::nullopt};
  const bool dash = dash_or_sign(tokens, start);
  for (std::size_t p = first; p > start; --p) number.text.insert(0, tokens[p - 1].text + (dash ? " " : ""));
  std::size_t open = 0;
  const std::size_t entry_end = number.end;
  for (std::size_t taken; (taken = continuation(tokens, number.end - 1, open)) != 0;)
    take(number, tokens, taken);
  if (number.end == entry_end && first == start && digits_first) return number;
  // Only a number reads: a word first ("sqrt(2)") or against it ("5e") makes no number.
  number.value = tokens[start].kind != TokenKind::Word && !dash
                     ? core::read_plain_number(core::InputValue::text(number.text))
                     : std::nullopt;
  return number;
}

core::InputValue plain_number_value(const WrittenNumber& number, double value) {
  core::InputValue text = core::InputValue::text(number.text);
  if (core::range_refusal({}, text, value)) return text;
  return core::InputValue::floating(value);
}

std::optional<double> plain_number_of(const core::InputValue& value) {
  if (value.kind() == core::InputValue::Kind::Int) return static_cast<double>(value.as_int());
  if (value.kind() == core::InputValue::Kind::Float) return value.as_float();
  return std::nullopt;
}

bool same_plain_number(const core::InputValue& value, double number) {
  const std::optional<double> given = plain_number_of(value);
  return given && *given == number;
}

}  // namespace ob::ask
