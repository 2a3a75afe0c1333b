/*
 * Finds costs written as an integral of weighted x and u squares and hands their two numbers to
 * the inputs of a capability that takes both as numbers. The token list is scanned once; at each
 * position a strict left-to-right match either yields both weights and an end index or nothing.
 * Tokens already used by another reader block a match.
 */
#include "ask/written_costs.h"

#include <algorithm>

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The first match in input order wins; the pointer refers into `procedure.inputs`, so it must not
// outlive the procedure.
const core::InputSpec* weight_input(const core::ProcedureSpec& procedure, std::string_view meaning) {
  const auto found = std::find_if(
      procedure.inputs.begin(), procedure.inputs.end(),
      [&](const core::InputSpec& i) { return i.type == "number" && i.meaning.starts_with(meaning); });
  return found == procedure.inputs.end() ? nullptr : &*found;
}

// One term "4x²", "x^2", "2 u²" of the signal `signal` from `p`: its weight (1 where none is
// written) and one past it; nothing when the term is written otherwise.
struct Term {
  double weight;
  std::size_t end;
};

std::optional<Term> squared_term(std::span<const Token> tokens, std::size_t p, std::string_view signal) {
  double weight = 1.0;
  if (p < tokens.size() && tokens[p].kind == TokenKind::Number) {
    // A zero or negative weight rejects the whole cost, not just this term.
    if (tokens[p].value <= 0.0) return std::nullopt;
    weight = tokens[p++].value;
  }
  if (p >= tokens.size()) return std::nullopt;
  if (tokens[p].lower == std::string(signal) + "\u00b2") return Term{weight, p + 1};
  if (tokens[p].lower == signal && p + 2 < tokens.size() && tokens[p + 1].text == "^" &&
      tokens[p + 2].text == "2")
    return Term{weight, p + 3};
  return std::nullopt;
}

struct WrittenCost {
  double state_weight;
  double input_weight;
  std::size_t end;
};

// "∫(4x² + 2u²) dt" from `t`.
std::optional<WrittenCost> cost_at(std::span<const Token> tokens, std::size_t t) {
  // The order is fixed: brackets, x before u, and a closing "dt" are all required.
  if (t + 1 >= tokens.size() || tokens[t].text != "\u222b" || tokens[t + 1].text != "(") return std::nullopt;
  const std::optional<Term> state = squared_term(tokens, t + 2, "x");
  if (!state || state->end >= tokens.size() || tokens[state->end].text != "+") return std::nullopt;
  const std::optional<Term> input = squared_term(tokens, state->end + 1, "u");
  if (!input || input->end + 1 >= tokens.size() || tokens[input->end].text != ")" ||
      tokens[input->end + 1].lower != "dt")
    return std::nullopt;
  // With "J = ∫(4x² + 2u²) dt" split into 11 tokens, t is 2, the "+" is at 6, ")" at 9 and "dt" at
  // 10, so the end is 11.
  return WrittenCost{state->weight, input->weight, input->end + 2};
}

}  // namespace

void bind_written_costs(Binding& b) {
  const core::InputSpec* state = weight_input(b.procedure, "state weight");
  const core::InputSpec* input = weight_input(b.procedure, "input weight");
  // Both inputs must exist, otherwise nothing is bound or taken.
  if (state == nullptr || input == nullptr) return;
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const std::optional<WrittenCost> cost = cost_at(b.tokens, t);
    if (!cost ||
        std::any_of(b.used.begin() + static_cast<std::ptrdiff_t>(t),
                    b.used.begin() + static_cast<std::ptrdiff_t>(cost->end), [](bool u) { return u; }))
      continue;
    b.bind(state->symbol, core::InputValue::floating(cost->state_weight));
    b.bind(input->symbol, core::InputValue::floating(cost->input_weight));
    // "J =" names the cost, no value of an input.
    const bool named = t >= 2 && b.tokens[t - 1].text == "=" && b.tokens[t - 2].kind == TokenKind::Word;
    b.take(named ? t - 2 : t, cost->end);
  }
}

}  // namespace ob::ask
