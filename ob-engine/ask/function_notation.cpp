#include "ask/function_notation.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxArgumentTokens = 3;

bool is_one_letter(const Token& token) {
  return token.kind == TokenKind::Word && text::code_point_count(token.text) == 1;
}

// A name written with its subscript mark before braces ("x_" of "x_{k+1}").
bool is_subscript_name(const Token& token) {
  return token.kind == TokenKind::Word && token.text.size() >= 2 && token.text.back() == '_' &&
         text::code_point_count(token.text) == 2;
}

// A signal's increment written with its name ("Δu" of "Δu[k]").
bool is_increment(const Token& token) {
  return token.kind == TokenKind::Word && token.text.starts_with("\u0394") &&
         text::code_point_count(token.text) == 2;
}

// A coefficient's symbol, a letter and its index ("q0", "a1").
bool is_indexed_symbol(const Token& token) {
  return token.kind == TokenKind::Word && token.text.size() >= 2 &&
         std::isalpha(static_cast<unsigned char>(token.text.front())) &&
         std::all_of(token.text.begin() + 1, token.text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The tokens of a function's argument: one variable, maybe shifted by a number ("s", "k+1").
bool is_argument(std::span<const Token> tokens) {
  if (tokens.empty() || !is_one_letter(tokens[0])) return false;
  return tokens.size() == 1 || (tokens.size() == 3 && (tokens[1].text == "+" || tokens[1].text == "-") &&
                                tokens[2].kind == TokenKind::Number);
}

bool is_variable(const Token& token) {
  return token.kind == TokenKind::Word && (token.lower == "s" || token.lower == "z");
}

// The argument's tokens of the function at `t` and one past its last token; nothing when no
// function starts at `t`.
std::optional<std::pair<std::vector<Token>, std::size_t>> function_at(std::span<const Token> tokens,
                                                                      std::size_t t) {
  if (t + 1 >= tokens.size() || tokens[t + 1].space_before) return std::nullopt;
  const bool subscript = is_subscript_name(tokens[t]);
  if (!subscript && !is_increment(tokens[t]) && (!is_one_letter(tokens[t]) || is_variable(tokens[t])))
    return std::nullopt;
  const Token& open = tokens[t + 1];
  if (open.kind == TokenKind::Group && !subscript) {
    const std::string_view inner = std::string_view(open.text).substr(1, open.text.size() - 2);
    std::vector<Token> argument = words::tokenize_text(inner);
    if (!is_argument(argument)) return std::nullopt;
    return std::pair{std::move(argument), t + 2};
  }
  const std::string_view close_text = subscript ? "}" : ")";
  if (open.text != (subscript ? "{" : "(")) return std::nullopt;
  for (std::size_t close = t + 2; close < tokens.size() && close <= t + 2 + kMaxArgumentTokens; ++close)
    if (tokens[close].text == close_text) {
      const std::span<const Token> argument = tokens.subspan(t + 2, close - t - 2);
      if (!is_argument(argument)) return std::nullopt;
      return std::pair{std::vector<Token>(argument.begin(), argument.end()), close + 1};
    }
  return std::nullopt;
}

// "k" and "n" count samples; "t" does only when shifted by a whole step ("x(t+1)"), since "x(t)"
// alone is a signal of continuous time.
bool is_sample_index(const std::vector<Token>& argument) {
  const std::string& index = argument.front().lower;
  return index == "k" || index == "n" || (index == "t" && argument.size() == 3);
}

// One past a signal written in samples at `t` ("x[k]", "u(k)", "x_{k+1}", and inside an equation
// "x_k"), or `t`. Inside an equation whose first signal steps in `index`, a signal at that index
// unshifted counts too ("x(t)" beside "x(t+1)").
std::size_t sample_signal_end(std::span<const Token> tokens, std::size_t t, std::string_view index = {}) {
  if (t >= tokens.size()) return t;
  if (const auto function = function_at(tokens, t);
      function && (is_sample_index(function->first) || function->first.front().lower == index))
    return function->second;
  const std::string& word = tokens[t].lower;
  const bool subscripted = tokens[t].kind == TokenKind::Word && word.size() == 3 && word[1] == '_' &&
                           word[2] == 'k' && text::code_point_count(word) == 3;
  return subscripted ? t + 1 : t;
}

bool is_equation_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "=" || token.text == "+" || token.text == "-");
}

}  // namespace

std::size_t function_notation_end(std::span<const Token> tokens, std::size_t t) {
  const auto function = function_at(tokens, t);
  return function ? function->second : t;
}

std::optional<std::string> sample_index_notation(std::span<const Token> tokens, std::size_t t) {
  const auto function = function_at(tokens, t);
  if (!function) return std::nullopt;
  if (!is_sample_index(function->first)) return std::nullopt;
  std::string written;
  for (std::size_t k = t; k < function->second; ++k) written += tokens[k].text;
  return written;
}

std::size_t sample_equation_end(std::span<const Token> tokens, std::size_t t) {
  const auto head = function_at(tokens, t);
  if (!head || !is_sample_index(head->first)) return t;
  const std::string index = head->first.front().lower;
  std::size_t last = t;
  bool equation = false;
  for (std::size_t k = t; k < tokens.size();) {
    if (const std::size_t end = sample_signal_end(tokens, k, index); end != k) {
      k = last = end;
    } else if (is_equation_mark(tokens[k])) {
      equation = equation || tokens[k].text == "=";
      ++k;
    } else if ((tokens[k].kind == TokenKind::Number || is_one_letter(tokens[k]) ||
                is_indexed_symbol(tokens[k])) &&
               sample_signal_end(tokens, k + 1, index) != k + 1) {
      ++k;  // a coefficient or a matrix before its signal
    } else {
      // The right side "= 0" of a difference equation.
      if (tokens[k].kind == TokenKind::Number && tokens[k - 1].text == "=") last = k + 1;
      break;
    }
  }
  return equation ? last : t;
}

}  // namespace ob::ask
