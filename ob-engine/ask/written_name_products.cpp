/*
 * Finds products by trying each token as the second name: one four-token "X(s)" must end right at
 * it and another start there, in the same variable.
 */
#include "ask/written_name_products.h"

#include "ask/binding_state.h"
#include "ask/polynomial_ratio.h"

namespace ob::ask {
namespace {

using words::Token;

// One past "X(s)" written from `t` with nothing between its pieces, or `t`.
std::size_t named_function_end(std::span<const Token> tokens, std::size_t t) {
  if (t + 3 >= tokens.size() || !is_function_name(tokens[t].text)) return t;
  const bool call = tokens[t + 1].text == "(" && !tokens[t + 1].space_before &&
                    is_polynomial_variable(tokens[t + 2]) && tokens[t + 3].text == ")";
  return call ? t + 4 : t;
}

}  // namespace

std::optional<NameProduct> product_ending_with(std::span<const Token> tokens, std::size_t second) {
  // An index under 4 leaves no room for a first "X(s)", and the subtraction below would wrap.
  if (second < 4 || tokens[second].space_before) return std::nullopt;
  const std::size_t first = second - 4;
  const std::size_t end = named_function_end(tokens, second);
  // In "G(s)H(s)" with `second` 4, the first call returns 4 and `end` is 8; a failed match returns
  // its own start.
  if (named_function_end(tokens, first) != second || end == second ||
      tokens[first + 2].lower != tokens[second + 2].lower)
    return std::nullopt;
  return NameProduct{tokens[first].text, tokens[second].text, first, end};
}

std::vector<NameProduct> written_name_products(std::span<const Token> tokens) {
  std::vector<NameProduct> products;
  // Three factors in a row, "C(s)P(s)H(s)", give two overlapping products, found at 4 and 8.
  for (std::size_t t = 4; t < tokens.size(); ++t)
    if (std::optional<NameProduct> product = product_ending_with(tokens, t)) products.push_back(*product);
  return products;
}

}  // namespace ob::ask
