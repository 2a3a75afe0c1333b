/*
 * Scans the tokens for a run of state equations and turns their coefficients into matrices. From
 * each position, equations_from pairs a left side from derivative_at with a sum from
 * right_side_at, which collects terms until no sign follows. The first run of two or more
 * equations goes to model_of, which sizes the system, fills the state matrix and input vector row
 * by row, and then searches the whole question for an output equation. State numbers count from 1
 * throughout, since 0 stands for the input u in terms and for "no match" in state_number.
 */
#include "ask/written_scalar_state_equations.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ask/binding_state.h"
#include "forms/question_values.h"
#include "text/ascii.h"

namespace ob::ask {
// Named rather than anonymous: the sources compile in batches, where short helper names meet.
namespace scalar_state_reading {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxStates = 10;

bool against(std::span<const Token> tokens, std::size_t t) {
  return t < tokens.size() && !tokens[t].space_before;
}

// The state's number written after `prefix` ("x2", "x_2"), 1 to 10; 0 for anything else.
std::size_t state_number(std::string_view word, std::string_view prefix, std::string_view suffix = "") {
  if (!word.starts_with(prefix) || !word.ends_with(suffix)) return 0;
  // The length cannot wrap below zero: none of the prefixes passed here can overlap the suffix
  // passed with it, so a matching word holds both in full.
  std::string_view digits = word.substr(prefix.size(), word.size() - prefix.size() - suffix.size());
  if (digits.starts_with('_')) digits.remove_prefix(1);
  // The two-digit limit is checked before the conversion, so std::stoul sees only a short run of
  // digits and cannot throw.
  if (digits.empty() || digits.size() > 2 || !text::is_ascii_digit_run(digits)) return 0;
  const std::size_t n = std::stoul(std::string(digits));
  return n >= 1 && n <= kMaxStates ? n : 0;
}

struct Left {
  std::size_t state;  // 1 for x1
  std::size_t equals;
};

// The derivative of a state written from `t` ("dx1/dt", "x1'", "x1dot", "x1_dot", "ẋ1") before "=".
std::optional<Left> derivative_at(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].kind != TokenKind::Word) return std::nullopt;
  const std::string& word = tokens[t].lower;
  std::size_t state = 0;
  std::size_t equals = t + 1;
  // In "dx1/dt =" the word is followed by "/" and "dt", which puts the "=" three tokens after `t`;
  // a primed state has it two after.
  if (const std::size_t n = state_number(word, "dx"); n != 0 && token_written_as(tokens, t + 1, "/") &&
                                                      t + 2 < tokens.size() && tokens[t + 2].lower == "dt") {
    state = n;
    equals = t + 3;
  } else if (const std::size_t primed = state_number(word, "x");
             primed != 0 && token_written_as(tokens, t + 1, "'") && against(tokens, t + 1)) {
    state = primed;
    equals = t + 2;
  } else {
    // A spelling that does not match yields 0, so the maximum is the one that does. For "x1_dot"
    // the suffix "dot" leaves "1_", which is no number, while "_dot" leaves "1".
    state = std::max(
        {state_number(word, "x", "dot"), state_number(word, "x", "_dot"), state_number(word, "\u1E8B")});
  }
  if (state == 0 || !token_written_as(tokens, equals, "=")) return std::nullopt;
  return Left{state, equals};
}

// A number times a state or the input, as written in a sum.
struct Term {
  std::size_t state;  // 0 for the input u
  // The coefficient's digits as the question has them, with the term's overall sign put in front;
  // `value` carries the same sign.
  std::string written;
  double value;
};

struct RightSide {
  std::vector<Term> terms;
  std::size_t end;
};

// The signal at `p`: a state ("x2", "x_2") or the input "u".
std::optional<std::size_t> signal_at(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size() || tokens[p].kind != TokenKind::Word) return std::nullopt;
  // Zero here is a found signal, unlike the 0 of state_number; callers must test whether the
  // optional holds something, not its number.
  if (tokens[p].lower == "u") return 0;
  const std::size_t n = state_number(tokens[p].lower, "x");
  return n == 0 ? std::nullopt : std::optional(n);
}

// The term at `p` after a sign: maybe a number, maybe "*", and a signal. `p` moves past it.
std::optional<Term> term_at(std::span<const Token> tokens, std::size_t& p, bool negated) {
  // A signal with no number before it has coefficient 1, so "- x2" gives "-1" and -1.0.
  std::string digits = "1";
  double value = 1.0;
  if (p < tokens.size() && tokens[p].kind == TokenKind::Number) {
    digits = tokens[p].text;
    value = tokens[p].value;
    if (digits.starts_with('+') || digits.starts_with('-')) digits.erase(0, 1);
    ++p;
    if (token_written_as(tokens, p, "*")) ++p;
  }
  // The sign can come from a separate mark, from the number token itself, or from both, and two
  // minuses cancel: "-" before a token "-4" gives "4". The digits lost their own sign above so
  // that it is not written twice.
  const bool negative = negated != (value < 0.0);
  const std::optional<std::size_t> signal = signal_at(tokens, p);
  if (!signal) return std::nullopt;
  ++p;
  return Term{*signal, (negative ? "-" : "") + digits, negative ? -std::abs(value) : std::abs(value)};
}

// A mark, number or bracket that goes on with the sum after its last term ("x1^2", "x1 x2").
bool goes_on(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size()) return false;
  const Token& token = tokens[p];
  return token.kind == TokenKind::Number || token.kind == TokenKind::Group ||
         (token.kind == TokenKind::Word && signal_at(tokens, p)) ||
         std::string_view("*/^(").find(token.text) != std::string_view::npos;
}

// The sum written from `p`: each signal once.
std::optional<RightSide> right_side_at(std::span<const Token> tokens, std::size_t p) {
  RightSide side;
  for (bool first = true;; first = false) {
    bool negated = false;
    if (token_written_as(tokens, p, "-") || token_written_as(tokens, p, "+")) {
      negated = tokens[p].text == "-";
      // Every term after the first needs a sign, either a mark of its own or one inside the number
      // token; without one the sum ends here.
      ++p;
    } else if (!first && !(p < tokens.size() && tokens[p].kind == TokenKind::Number &&
                           (tokens[p].text.starts_with('-') || tokens[p].text.starts_with('+')))) {
      break;
    }
    std::optional<Term> term = term_at(tokens, p, negated);
    // A constant has no signal after it, so "x2 + 3" rejects the whole sum rather than losing the
    // 3.
    if (!term) return std::nullopt;
    const bool again = std::any_of(side.terms.begin(), side.terms.end(),
                                   [&](const Term& other) { return other.state == term->state; });
    if (again) return std::nullopt;
    side.terms.push_back(std::move(*term));
  }
  // This also rejects "x1' = x2 x2' = ..." written without a separator, because the second "x2"
  // reads as a signal. "dx2" and "x2dot" are no signals, so those spellings may follow directly.
  if (goes_on(tokens, p)) return std::nullopt;
  side.end = p;
  return side;
}

struct StateEquation {
  std::size_t state;
  RightSide right;
};

bool is_separator(const Token& token) {
  return token.text == "," || token.text == ";" || token.lower == "and";
}

// The state equations written one after another from `t`.
std::vector<StateEquation> equations_from(std::span<const Token> tokens, std::size_t t) {
  std::vector<StateEquation> equations;
  while (t < tokens.size()) {
    const std::optional<Left> left = derivative_at(tokens, t);
    if (!left) break;
    std::optional<RightSide> right = right_side_at(tokens, left->equals + 1);
    // An equation that cannot be read ends the run but keeps those before it.
    if (!right) break;
    equations.push_back({left->state, std::move(*right)});
    t = equations.back().right.end;
    while (t < tokens.size() && is_separator(tokens[t])) ++t;
  }
  return equations;
}

json::Value coefficient(const std::vector<Term>& terms, std::size_t state) {
  for (const Term& term : terms)
    if (term.state == state) return forms::list_entry_json(term.written, term.value);
  return json::Value::number(std::int64_t{0});
}

// Tells a signal written with coefficient 0 from one left out, which `coefficient` alone cannot
// do.
bool writes(const std::vector<Term>& terms, std::size_t state) {
  return std::any_of(terms.begin(), terms.end(), [&](const Term& term) { return term.state == state; });
}

// "y = x1 + x2": the output equation, over the states only up to `states`.
std::optional<std::pair<std::pair<std::size_t, std::size_t>, RightSide>> output_equation(
    std::span<const Token> tokens, std::size_t states) {
  for (std::size_t t = 0; t + 2 < tokens.size(); ++t) {
    if (tokens[t].lower != "y" || tokens[t].kind != TokenKind::Word || !token_written_as(tokens, t + 1, "="))
      continue;
    std::optional<RightSide> right = right_side_at(tokens, t + 2);
    if (!right) continue;
    // The input's 0 always passes this test; a state beyond the model's last one makes the search
    // go on to a later "y =".
    const bool in_range = std::all_of(right->terms.begin(), right->terms.end(),
                                      [&](const Term& term) { return term.state <= states; });
    if (in_range) return std::pair{std::pair{t, right->end}, std::move(*right)};
  }
  return std::nullopt;
}

ScalarStateModel model_of(std::span<const Token> tokens, std::size_t start,
                          const std::vector<StateEquation>& equations) {
  // The size is the highest state number on either side of the equations: "x1' = x2, x2' = x3"
  // makes three states, with a third row of zeros and `every_state` false.
  std::size_t states = 0;
  for (const StateEquation& equation : equations) {
    states = std::max(states, equation.state);
    for (const Term& term : equation.right.terms) states = std::max(states, term.state);
  }
  // The count alone is not enough: two equations for x1 that mention x2 also number two, so the
  // loop checks that each state has its own.
  bool every_state = equations.size() == states;
  json::Value a = json::Value::array();
  json::Value b = json::Value::array();
  bool input = false;
  for (std::size_t i = 1; i <= states; ++i) {
    const auto equation = std::find_if(equations.begin(), equations.end(),
                                       [&](const StateEquation& e) { return e.state == i; });
    every_state = every_state && equation != equations.end();
    const std::vector<Term> none;
    const std::vector<Term>& terms = equation == equations.end() ? none : equation->right.terms;
    json::Value row = json::Value::array();
    for (std::size_t j = 1; j <= states; ++j) row.push_back(coefficient(terms, j));
    a.push_back(std::move(row));
    b.push_back(coefficient(terms, 0));
    input = input || writes(terms, 0);
  }
  // `equations` must not be empty. The end excludes separators after the last equation.
  ScalarStateModel model{start,        equations.back().right.end,
                         std::nullopt, every_state,
                         std::move(a), std::nullopt,
                         std::nullopt, std::nullopt};
  // Without a written u, `b` stays empty instead of becoming a vector of zeros.
  if (input) model.b = std::move(b);
  if (const auto output = output_equation(tokens, states)) {
    model.output = output->first;
    json::Value c = json::Value::array();
    for (std::size_t j = 1; j <= states; ++j) c.push_back(coefficient(output->second.terms, j));
    model.c = std::move(c);
    if (writes(output->second.terms, 0)) model.d = coefficient(output->second.terms, 0);
  }
  return model;
}

}  // namespace
}  // namespace scalar_state_reading

std::optional<ScalarStateModel> written_scalar_state_model(std::span<const words::Token> tokens) {
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::vector<scalar_state_reading::StateEquation> equations =
        scalar_state_reading::equations_from(tokens, t);
    if (equations.size() >= 2) return scalar_state_reading::model_of(tokens, t, equations);
    // A lone equation is skipped whole; the loop's own increment then lands on the token after it.
    if (!equations.empty()) t = equations.back().right.end - 1;
  }
  return std::nullopt;
}

bool writes_signal_at(const ScalarStateModel& model, std::size_t t) {
  // Both ranges are half-open and may lie apart, so words between the state equations and "y =
  // ..." belong to neither.
  return (model.start <= t && t < model.end) ||
         (model.output && model.output->first <= t && t < model.output->second);
}

}  // namespace ob::ask
