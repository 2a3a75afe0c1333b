#include "ask/written_cost_integrals.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/binding_state.h"
#include "core/request_inputs.h"
#include "forms/question_values.h"
#include "json/json_value.h"

namespace ob::ask {
namespace cost_integral_reading {
namespace {

using words::Token;
using words::TokenKind;

// The signal squared at `p` ("x²", "u^2"), and where it ends.
std::optional<std::pair<char, std::size_t>> squared_signal_at(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size() || tokens[p].kind != TokenKind::Word) return std::nullopt;
  const std::string& word = tokens[p].lower;
  if (word == "x²" || word == "u²") return std::pair{word.front(), p + 1};
  const bool power = (word == "x" || word == "u") && token_written_as(tokens, p + 1, "^") &&
                     p + 2 < tokens.size() && tokens[p + 2].kind == TokenKind::Number &&
                     tokens[p + 2].text == "2";
  if (power) return std::pair{word.front(), p + 3};
  return std::nullopt;
}

struct WrittenCost {
  std::size_t start;
  std::size_t end;
  std::optional<json::Value> state_weight;  // nothing where a symbol is written for it
  std::optional<json::Value> input_weight;
};

// One weighted term at `p`: a number, a one-letter symbol or nothing (1) before the squared signal.
bool read_term(std::span<const Token> tokens, std::size_t& p, WrittenCost& cost, bool& seen_x, bool& seen_u) {
  std::optional<json::Value> weight = json::Value::number(std::int64_t{1});
  if (p < tokens.size() && tokens[p].kind == TokenKind::Number && !tokens[p].text.starts_with('-')) {
    weight = forms::list_entry_json(tokens[p].text, tokens[p].value);
    ++p;
  } else if (p < tokens.size() && tokens[p].kind == TokenKind::Word && tokens[p].lower.size() == 1 &&
             squared_signal_at(tokens, p + 1)) {
    weight = std::nullopt;
    ++p;
  }
  const auto signal = squared_signal_at(tokens, p);
  if (!signal) return false;
  bool& seen = signal->first == 'x' ? seen_x : seen_u;
  if (seen) return false;
  seen = true;
  (signal->first == 'x' ? cost.state_weight : cost.input_weight) = weight;
  p = signal->second;
  return true;
}

// Where the integrand starts after the integral written at `i`: its sign "∫" or the words
// "integral of"; 0 where none is written.
std::size_t integrand_start(std::span<const Token> tokens, std::size_t i) {
  if (token_written_as(tokens, i, "∫")) return i + 1;
  return tokens[i].lower == "integral" && i + 1 < tokens.size() && tokens[i + 1].lower == "of" ? i + 2 : 0;
}

// The cost written from the integral at `i`: its weighted squares of x and u, in brackets or not,
// and "dt" after them.
std::optional<WrittenCost> cost_at(std::span<const Token> tokens, std::size_t i) {
  std::size_t p = integrand_start(tokens, i);
  if (p == 0) return std::nullopt;
  WrittenCost cost{i, i, std::nullopt, std::nullopt};
  const bool bracketed = token_written_as(tokens, p, "(");
  if (bracketed) ++p;
  bool seen_x = false;
  bool seen_u = false;
  do {
    if (!read_term(tokens, p, cost, seen_x, seen_u)) return std::nullopt;
  } while (token_written_as(tokens, p, "+") && ++p);
  if (!seen_x || !seen_u || (bracketed && !token_written_as(tokens, p++, ")"))) return std::nullopt;
  if (p < tokens.size() && tokens[p].lower == "dt") ++p;
  cost.end = p;
  return cost;
}

// One term of a quadratic cost written in the matrices' symbols at `p` ("x'Qx", "x^T Q x", "u'Ru",
// "u^T R u", "R u^2", "Ru²"): the signal it weighs and where it ends.
std::optional<std::pair<char, std::size_t>> symbolic_term_at(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size() || tokens[p].kind != TokenKind::Word) return std::nullopt;
  const std::string& word = tokens[p].lower;
  if (word == "x'qx" || word == "u'ru") return std::pair{word.front(), p + 1};
  const auto written = [&](std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
  };
  for (const auto& [signal, weight] : {std::pair{'x', "q"}, std::pair{'u', "r"}}) {
    const std::string name(1, signal);
    if (word == name && written(p + 1, "^") && written(p + 2, "t") && written(p + 3, weight) &&
        written(p + 4, name))
      return std::pair{signal, p + 5};
  }
  if (word == "ru²") return std::pair{'u', p + 1};
  if (word == "r") {
    if (const auto squared = squared_signal_at(tokens, p + 1); squared && squared->first == 'u')
      return squared;
  }
  return std::nullopt;
}

// The cost written in the matrices' symbols from the integral at `i` ("the integral of x'Qx + R
// u^2", "∫(x^T Q x + u^T R u) dt"): notation for what the capability minimises, no value; one past
// its end, or 0.
std::size_t symbolic_cost_end(std::span<const Token> tokens, std::size_t i) {
  std::size_t p = integrand_start(tokens, i);
  if (p == 0) return 0;
  const bool bracketed = token_written_as(tokens, p, "(");
  if (bracketed) ++p;
  bool seen_x = false;
  bool seen_u = false;
  do {
    const auto term = symbolic_term_at(tokens, p);
    if (!term) return 0;
    bool& seen = term->first == 'x' ? seen_x : seen_u;
    if (seen) return 0;
    seen = true;
    p = term->second;
  } while (token_written_as(tokens, p, "+") && ++p);
  if (!seen_x || !seen_u || (bracketed && !token_written_as(tokens, p++, ")"))) return 0;
  return p < tokens.size() && tokens[p].lower == "dt" ? p + 1 : p;
}

// The capability's input of that symbol, when its meaning calls it a weight.
bool takes_weight(const core::ProcedureSpec& procedure, std::string_view symbol) {
  for (const core::InputSpec& input : procedure.inputs)
    if (input.symbol == symbol) return input.meaning.find("weight") != std::string::npos;
  return false;
}

void bind_weight(Binding& b, const std::string& symbol, const std::optional<json::Value>& weight) {
  if (weight && !b.bound.contains(symbol)) {
    b.bind(symbol, core::json_to_input_value(*weight));
    b.cost_placed = true;
  }
}

bool takes_weights(const core::ProcedureSpec& procedure) {
  return takes_weight(procedure, "q") && takes_weight(procedure, "r");
}

}  // namespace

void take_symbolic_costs(Binding& b) {
  // Only where Q and R are weights: the Kalman filters' Q and R are noise covariances.
  if (!takes_weight(b.procedure, "Q") || !takes_weight(b.procedure, "R")) return;
  for (std::size_t i = 0; i < b.tokens.size(); ++i)
    if (const std::size_t end = symbolic_cost_end(b.tokens, i)) b.take(i, end);
}

void take_costs(Binding& b) {
  if (!takes_weights(b.procedure)) return;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    const std::optional<WrittenCost> cost = cost_at(b.tokens, i);
    if (!cost) continue;
    b.take(cost->start, cost->end);
    bind_weight(b, "q", cost->state_weight);
    bind_weight(b, "r", cost->input_weight);
  }
}

}  // namespace cost_integral_reading

void take_written_cost_integrals(Binding& b) {
  cost_integral_reading::take_costs(b);
  cost_integral_reading::take_symbolic_costs(b);
}

bool sibling_lacks_placed_weights(const Binding& b, const core::ProcedureSpec& sibling) {
  return b.cost_placed && !cost_integral_reading::takes_weights(sibling);
}

}  // namespace ob::ask
