#include "ask/symbol_equations.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxSymbolLength = 3;

bool is_mark(std::span<const Token> tokens, std::size_t t, std::string_view mark) {
  return t < tokens.size() && tokens[t].kind == TokenKind::Symbol && tokens[t].text == mark;
}

bool is_sign(std::span<const Token> tokens, std::size_t t) {
  return is_mark(tokens, t, "+") || is_mark(tokens, t, "-");
}

// A matrix's or a signal's name ("A", "Wc", "x"): a short word, no word of the sentence ("for"); a
// signal's derivative spelled with "dot" after its letter ("xdot") is one, as "x'" is.
bool is_symbol(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  const std::size_t length = text::code_point_count(token.text);
  constexpr std::string_view kDot = "dot";
  if (length == kDot.size() + 1 && token.lower.ends_with(kDot)) return true;
  return length == 1 || (length <= kMaxSymbolLength && !words::is_stop_word(token.lower));
}

// "=" or ":" and a number or a list: the symbol before it names a value.
bool names_a_value(std::span<const Token> tokens, std::size_t t) {
  if (!is_mark(tokens, t, "=") && !is_mark(tokens, t, ":")) return false;
  std::size_t value = t + 1;
  if (is_sign(tokens, value)) ++value;
  return value < tokens.size() &&
         (tokens[value].kind == TokenKind::Number || tokens[value].kind == TokenKind::Group);
}

struct Factor {
  std::size_t symbol;  // the token of its name
  std::size_t end;
  bool transposed;
};

// The symbol at `t` with its transpose ("A'", "A^T"); nothing when no symbol is written there.
std::optional<Factor> factor_at(std::span<const Token> tokens, std::size_t t) {
  if (t >= tokens.size() || !is_symbol(tokens[t])) return std::nullopt;
  if (is_mark(tokens, t + 1, "'") && !tokens[t + 1].space_before) return Factor{t, t + 2, true};
  if (is_mark(tokens, t + 1, "^") && t + 2 < tokens.size() && tokens[t + 2].lower == "t")
    return Factor{t, t + 3, true};
  return Factor{t, t + 1, false};
}

using Product = std::vector<Factor>;

// The product of symbols at `t`, empty when none. On the right side a symbol that names a value
// ("... + B u and A = [...]") is no factor of it.
Product product_at(std::span<const Token> tokens, std::size_t t, bool right) {
  Product product;
  for (std::optional<Factor> factor = factor_at(tokens, t); factor; factor = factor_at(tokens, factor->end)) {
    if (right && names_a_value(tokens, factor->end)) break;
    product.push_back(*factor);
  }
  return product;
}

struct Side {
  std::vector<Product> terms;
  std::size_t end;
};

// A sum of products at `t`, maybe signed; without terms when none starts there.
Side side_at(std::span<const Token> tokens, std::size_t t, bool right) {
  Side side{{}, t};
  const std::size_t next = is_sign(tokens, t) ? t + 1 : t;
  for (Product product = product_at(tokens, next, right); !product.empty();) {
    side.end = product.back().end;
    side.terms.push_back(std::move(product));
    if (!is_sign(tokens, side.end)) break;
    product = product_at(tokens, side.end + 1, right);
  }
  return side;
}

struct Equation {
  std::vector<Product> terms;
  std::size_t end;
};

std::optional<Equation> equation_at(std::span<const Token> tokens, std::size_t t) {
  Side left = side_at(tokens, t, false);
  if (left.terms.empty() || !is_mark(tokens, left.end, "=")) return std::nullopt;
  const std::size_t right_start = left.end + 1;
  // The right side "= 0" of an equation whose left side is a sum.
  if (right_start < tokens.size() && tokens[right_start].kind == TokenKind::Number &&
      tokens[right_start].value == 0.0) {
    if (left.terms.size() < 2) return std::nullopt;
    return Equation{std::move(left.terms), right_start + 1};
  }
  Side right = side_at(tokens, right_start, true);
  if (right.terms.empty() || left.terms.size() + right.terms.size() < 3) return std::nullopt;
  for (Product& term : right.terms) left.terms.push_back(std::move(term));
  return Equation{std::move(left.terms), right.end};
}

bool is_sandwich(std::span<const Token> tokens, const Product& product) {
  if (product.size() < 3) return false;
  const Factor& first = product.front();
  const Factor& last = product.back();
  return tokens[first.symbol].text == tokens[last.symbol].text && first.transposed != last.transposed;
}

}  // namespace

std::size_t symbol_equation_end(std::span<const Token> tokens, std::size_t t) {
  const std::optional<Equation> equation = equation_at(tokens, t);
  return equation ? equation->end : t;
}

std::optional<std::string> discrete_time_product(std::span<const Token> tokens, std::size_t t) {
  const std::optional<Equation> equation = equation_at(tokens, t);
  if (!equation) return std::nullopt;
  const auto sandwich = std::find_if(equation->terms.begin(), equation->terms.end(),
                                     [&](const Product& product) { return is_sandwich(tokens, product); });
  if (sandwich == equation->terms.end()) return std::nullopt;
  std::string written;
  for (std::size_t k = sandwich->front().symbol; k < sandwich->back().end; ++k)
    written += (k > sandwich->front().symbol && tokens[k].space_before ? " " : "") + tokens[k].text;
  return written;
}

}  // namespace ob::ask
