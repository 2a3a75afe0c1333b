#include "ask/written_number.h"

#include <cmath>

#include "core/digit_groups.h"
#include "forms/question_values.h"
#include "text/ascii.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool is_three_digits(const Token& token) {
  return token.kind == TokenKind::Number && token.text.size() == 3 && text::is_ascii_digit_run(token.text);
}

bool at(std::span<const Token> tokens, std::size_t p, std::string_view text) {
  return p < tokens.size() && tokens[p].text == text;
}

// How many tokens after `last` continue the number: a thousands group written after a blank or a
// comma (where the core's digit groups accept it) or the divisor of a ratio; 0 when none does.
std::size_t continuation(std::span<const Token> tokens, std::size_t last, const std::string& text,
                         bool& ratio) {
  const std::size_t next = last + 1;
  if (next < tokens.size() && tokens[next].space_before && is_three_digits(tokens[next]) &&
      core::blanks_group_thousands(text + " " + tokens[next].text))
    return 1;
  if (next + 1 >= tokens.size()) return 0;
  const Token& after = tokens[next + 1];
  if (at(tokens, next, ",") && !tokens[next].space_before && !after.space_before && is_three_digits(after) &&
      core::commas_group_thousands(text + "," + after.text))
    return 2;
  if (!ratio && at(tokens, next, "/") && after.kind == TokenKind::Number) {
    ratio = true;
    return 2;
  }
  return 0;
}

void append_token(std::string& text, const Token& token) {
  if (token.space_before) text += ' ';
  text += token.text;
}

}  // namespace

WrittenNumber read_written_number(std::span<const Token> tokens, std::size_t start) {
  WrittenNumber number{start + 1, tokens[start].text, tokens[start].value};
  bool ratio = false;
  for (std::size_t taken; (taken = continuation(tokens, number.end - 1, number.text, ratio)) != 0;) {
    for (std::size_t i = number.end; i < number.end + taken; ++i) append_token(number.text, tokens[i]);
    number.end += taken;
  }
  const bool glued_word = number.end < tokens.size() && tokens[number.end].kind == TokenKind::Word &&
                          !tokens[number.end].space_before && !forms::read_unit_after(tokens, number.end - 1);
  if (glued_word) {
    number.text += tokens[number.end++].text;
    number.value.reset();
  } else if (!number.single_token(start)) {
    number.value = core::read_plain_number(core::InputValue::text(number.text));
  }
  return number;
}

core::InputValue plain_number_value(const WrittenNumber& number, double value) {
  if (!std::isfinite(value)) return core::InputValue::text(number.text);
  return core::InputValue::floating(value);
}

}  // namespace ob::ask
