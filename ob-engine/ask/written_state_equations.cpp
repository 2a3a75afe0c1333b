#include "ask/written_state_equations.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/binding_state.h"
#include "ask/time_domains.h"
#include "ask/value_words.h"
#include "ask/written_scalar_state_equations.h"
#include "forms/form_matching.h"
#include "forms/question_values.h"

namespace ob::ask {
// Named rather than anonymous: the sources compile in batches, where short helper names meet.
namespace state_equation_reading {
namespace {

using words::Token;
using words::TokenKind;

bool is_text(std::span<const Token> tokens, std::size_t t, std::string_view text) {
  return t < tokens.size() && tokens[t].lower == text;
}

bool is_word(std::span<const Token> tokens, std::size_t t, std::string_view word) {
  return is_text(tokens, t, word) && tokens[t].kind == TokenKind::Word;
}

// The index written against a signal: none ("x"), the time ("x(t)"), a sample ("x[k]", "u(k)")
// or the next sample ("x[k+1]", "x(n+1)").
enum class Index { None, Time, Sample, Next };

struct Signal {
  std::size_t end;
  Index index;
};

Index bracketed_index(std::string text) {
  std::erase(text, ' ');
  if (text == "[k]" || text == "[n]") return Index::Sample;
  if (text == "[k+1]" || text == "[n+1]") return Index::Next;
  return Index::None;
}

// "(t)", "(k)", "(k+1)", "(k +1)" written as separate tokens from `t`.
std::optional<Signal> parenthesised_index(std::span<const Token> tokens, std::size_t t) {
  if (!is_text(tokens, t, "(")) return std::nullopt;
  if (is_text(tokens, t + 2, ")")) {
    if (is_word(tokens, t + 1, "t")) return Signal{t + 3, Index::Time};
    if (is_word(tokens, t + 1, "k") || is_word(tokens, t + 1, "n")) return Signal{t + 3, Index::Sample};
    return std::nullopt;
  }
  if (!is_word(tokens, t + 1, "k") && !is_word(tokens, t + 1, "n")) return std::nullopt;
  std::size_t p = t + 2;
  if (is_text(tokens, p, "+")) ++p;
  const bool one = p < tokens.size() && tokens[p].kind == TokenKind::Number && tokens[p].value == 1.0 &&
                   (p > t + 2 || tokens[p].text.starts_with('+'));
  if (!one || !is_text(tokens, p + 1, ")")) return std::nullopt;
  return Signal{p + 2, Index::Next};
}

// The signal named `name` at `t` with its index written against it.
std::optional<Signal> signal_at(std::span<const Token> tokens, std::size_t t, std::string_view name) {
  if (!is_word(tokens, t, name)) return std::nullopt;
  const std::size_t next = t + 1;
  if (next >= tokens.size() || tokens[next].space_before) return Signal{next, Index::None};
  if (tokens[next].kind == TokenKind::Group) {
    const Index index = bracketed_index(tokens[next].text);
    return index == Index::None ? std::nullopt : std::optional(Signal{next + 1, index});
  }
  if (tokens[next].text == "(") return parenthesised_index(tokens, next);
  return Signal{next, Index::None};
}

bool is_discrete(Index index) {
  return index == Index::Sample || index == Index::Next;
}

// The time derivative of the state as written from `t` ("dx/dt", "x'", "xdot", "x_dot", "ẋ"),
// maybe against "(t)": one past it.
std::optional<std::size_t> state_derivative_end(std::span<const Token> tokens, std::size_t t) {
  std::size_t end = t;
  if (is_word(tokens, t, "dx") && is_text(tokens, t + 1, "/") && is_word(tokens, t + 2, "dt")) {
    end = t + 3;
  } else if (is_word(tokens, t, "x") && t + 1 < tokens.size() && !tokens[t + 1].space_before &&
             (tokens[t + 1].text == "'" || tokens[t + 1].text == "\u0307")) {
    end = t + 2;
  } else if (is_word(tokens, t, "xdot") || is_word(tokens, t, "x_dot") || is_word(tokens, t, "\u1E8B")) {
    end = t + 1;
  } else {
    return std::nullopt;
  }
  if (end < tokens.size() && !tokens[end].space_before)
    if (const std::optional<Signal> time = parenthesised_index(tokens, end);
        time && time->index == Index::Time)
      end = time->end;
  return end;
}

enum class Role { StateMatrix, InputMatrix, OutputMatrix, Feedthrough, InitialState, Time, Noise };

// A matrix or coefficient and the signal it multiplies, as written.
struct Term {
  Role role;
  json::Value value;  // a number, or a list as written
  std::size_t first;
  std::size_t end;
};

struct WrittenEquation {
  std::size_t start;
  std::size_t end;
  TimeDomain domain;
  std::string left;  // its left side as written ("dx/dt", "x[k+1]", "y")
  std::vector<Term> terms;
  std::string unread = {};  // why its values are not read, where they are not
};

// The coefficient at `p`, negated after a minus: a list (maybe transposed, "[0 1]^T", "[0 1]ᵀ"), a number,
// or 1 where none is written. Nothing for a list that does not read or is negated.
std::optional<json::Value> written_coefficient(std::span<const Token> tokens, std::size_t& p, bool negated) {
  if (p < tokens.size() && tokens[p].kind == TokenKind::Group) {
    std::optional<json::Value> list = forms::read_question_list(tokens[p].text);
    if (!list || negated) return std::nullopt;
    ++p;
    if (is_text(tokens, p, "^") && is_word(tokens, p + 1, "t")) {
      p += 2;
    } else if ((is_text(tokens, p, "'") || is_text(tokens, p, "\u1D40")) && !tokens[p].space_before) {
      ++p;
    }
    return list;
  }
  if (p < tokens.size() && tokens[p].kind == TokenKind::Number) {
    std::string digits = tokens[p].text;
    if (digits.starts_with('+') || digits.starts_with('-')) digits.erase(0, 1);
    const bool negative = negated != (tokens[p].value < 0.0);
    const double magnitude = tokens[p].value < 0.0 ? -tokens[p].value : tokens[p].value;
    ++p;
    return forms::list_entry_json((negative ? "-" : "") + digits, negative ? -magnitude : magnitude);
  }
  return json::Value::number(negated ? -1 : 1);
}

// The coefficient at `p` with the "*" that may join it to its signal ("2*x", "[0; 1]*u"). `p`
// moves past them.
std::optional<json::Value> coefficient_at(std::span<const Token> tokens, std::size_t& p, bool negated) {
  const std::size_t start = p;
  std::optional<json::Value> value = written_coefficient(tokens, p, negated);
  if (value && p > start && is_text(tokens, p, "*")) ++p;
  return value;
}

// The roles the signals of one side play: the state's and the input's coefficients, and the
// noise, which holds none.
struct SideRoles {
  Role state;
  Role input;
  std::string_view noise;
};

// The term at `p`, negated after a minus: its coefficient and the signal it multiplies, in
// samples in a discrete equation and without them elsewhere; a noise signal has no coefficient and
// may be written without its samples.
std::optional<Term> term_at(std::span<const Token> tokens, std::size_t p, bool negated, bool discrete,
                            const SideRoles& roles) {
  const std::size_t start = p;
  std::optional<json::Value> value = coefficient_at(tokens, p, negated);
  if (!value) return std::nullopt;
  for (const auto& [name, role] :
       {std::pair{std::string_view("x"), roles.state}, std::pair{std::string_view("u"), roles.input},
        std::pair{roles.noise, Role::Noise}}) {
    const std::optional<Signal> signal = signal_at(tokens, p, name);
    if (!signal) continue;
    const bool indexed = is_discrete(signal->index) ? discrete : !discrete || role == Role::Noise;
    const bool bare_noise = p == start && !negated;
    if (!indexed || signal->index == Index::Next || (role == Role::Noise && !bare_noise)) return std::nullopt;
    return Term{role, std::move(*value), start, signal->end};
  }
  return std::nullopt;
}

struct Sign {
  std::size_t next;  // where the term after it starts
  bool negated;
};

// The sign before the term at `p`: the first term needs none, a later one "+", "-" or a signed
// number; nothing where no further term starts.
std::optional<Sign> sign_at(std::span<const Token> tokens, std::size_t p, bool first) {
  if (is_text(tokens, p, "-")) return Sign{p + 1, true};
  if (!first && is_text(tokens, p, "+")) return Sign{p + 1, false};
  const bool signed_number = p < tokens.size() && tokens[p].kind == TokenKind::Number &&
                             (tokens[p].text.starts_with('-') || tokens[p].text.starts_with('+'));
  if (first || signed_number) return Sign{p, false};
  return std::nullopt;
}

bool has_role(const std::vector<Term>& terms, Role role) {
  return std::any_of(terms.begin(), terms.end(), [&](const Term& term) { return term.role == role; });
}

// A list, a number or a mark that goes on with the expression after its last term.
bool expression_goes_on(std::span<const Token> tokens, std::size_t p) {
  if (p >= tokens.size()) return false;
  const Token& token = tokens[p];
  return token.kind == TokenKind::Group || token.kind == TokenKind::Number || token.text == "*" ||
         token.text == "/" || token.text == "^";
}

// The right side of an equation from `p`: a sum of terms, each signal once, the state's among
// them. Nothing when anything else is written in it.
std::optional<std::vector<Term>> right_side_at(std::span<const Token> tokens, std::size_t p, bool discrete,
                                               const SideRoles& roles) {
  std::vector<Term> terms;
  for (std::optional<Sign> sign = sign_at(tokens, p, true); sign; sign = sign_at(tokens, p, false)) {
    std::optional<Term> term = term_at(tokens, sign->next, sign->negated, discrete, roles);
    if (!term || has_role(terms, term->role)) return std::nullopt;
    p = term->end;
    terms.push_back(std::move(*term));
  }
  if (expression_goes_on(tokens, p) || !has_role(terms, roles.state)) return std::nullopt;
  return terms;
}

// The number written as the argument of "x(...)" from `t`.
std::optional<std::size_t> state_argument_at(std::span<const Token> tokens, std::size_t t) {
  if (!is_word(tokens, t, "x") || !is_text(tokens, t + 1, "(") || tokens[t + 1].space_before)
    return std::nullopt;
  if (t + 2 >= tokens.size() || tokens[t + 2].kind != TokenKind::Number) return std::nullopt;
  return t + 2;
}

// "x(0) = [1; 0]" or "x_0 = [1; 0]": the initial state.
std::optional<WrittenEquation> initial_state_at(std::span<const Token> tokens, std::size_t t) {
  const std::optional<std::size_t> zero = state_argument_at(tokens, t);
  std::size_t left_end = t + 1;
  if (zero && tokens[*zero].value == 0.0 && is_text(tokens, *zero + 1, ")")) {
    left_end = *zero + 2;
  } else if (!is_word(tokens, t, "x_0")) {
    return std::nullopt;
  }
  if (!is_text(tokens, left_end, "=") || left_end + 1 >= tokens.size() ||
      tokens[left_end + 1].kind != TokenKind::Group)
    return std::nullopt;
  std::optional<json::Value> value = forms::read_question_list(tokens[left_end + 1].text);
  if (!value) return std::nullopt;
  const std::size_t end = left_end + 2;
  return WrittenEquation{t,
                         end,
                         TimeDomain::Either,
                         written_text(tokens, t, left_end),
                         {Term{Role::InitialState, std::move(*value), left_end + 1, end}}};
}

// "x(2 s)", the state at a time in seconds: the time asked. Without its unit "x(2)" may as well
// be the second state.
std::optional<WrittenEquation> state_at_time(std::span<const Token> tokens, std::size_t t) {
  const std::optional<std::size_t> time = state_argument_at(tokens, t);
  if (!time || tokens[*time].value < 0.0 || !is_text(tokens, *time + 2, ")") ||
      is_text(tokens, *time + 3, "="))
    return std::nullopt;
  const std::string& unit = tokens[*time + 1].lower;
  if (unit != "s" && unit != "sec" && unit != "second" && unit != "seconds") return std::nullopt;
  const std::size_t end = *time + 3;
  return WrittenEquation{
      t,
      end,
      TimeDomain::Either,
      written_text(tokens, t, end),
      {Term{Role::Time, forms::list_entry_json(tokens[*time].text, tokens[*time].value), t, end}}};
}

std::optional<WrittenEquation> equation_with_left(std::span<const Token> tokens, std::size_t t,
                                                  std::size_t left_end, TimeDomain domain,
                                                  const SideRoles& roles) {
  if (!is_text(tokens, left_end, "=")) return std::nullopt;
  std::optional<std::vector<Term>> terms =
      right_side_at(tokens, left_end + 1, domain == TimeDomain::Discrete, roles);
  if (!terms) return std::nullopt;
  const std::size_t end = terms->back().end;
  return WrittenEquation{t, end, domain, written_text(tokens, t, left_end), std::move(*terms)};
}

constexpr SideRoles kStateRoles{Role::StateMatrix, Role::InputMatrix, "w"};
constexpr SideRoles kOutputRoles{Role::OutputMatrix, Role::Feedthrough, "v"};

// "dx/dt = ...", "x[k+1] = ...", "y = ...", "y[k] = ...", "z[k] = ...".
std::optional<WrittenEquation> equation_at(std::span<const Token> tokens, std::size_t t) {
  if (const std::optional<std::size_t> end = state_derivative_end(tokens, t))
    return equation_with_left(tokens, t, *end, TimeDomain::Continuous, kStateRoles);
  if (const std::optional<Signal> next = signal_at(tokens, t, "x"); next && next->index == Index::Next)
    return equation_with_left(tokens, t, next->end, TimeDomain::Discrete, kStateRoles);
  for (const std::string_view output : {"y", "z"}) {
    const std::optional<Signal> left = signal_at(tokens, t, output);
    // A "z" alone is the variable of a transfer function.
    if (!left || left->index == Index::Next || (output == "z" && left->index == Index::None)) continue;
    const TimeDomain domain = is_discrete(left->index)     ? TimeDomain::Discrete
                              : left->index == Index::Time ? TimeDomain::Continuous
                                                           : TimeDomain::Either;
    return equation_with_left(tokens, t, left->end, domain, kOutputRoles);
  }
  if (std::optional<WrittenEquation> initial = initial_state_at(tokens, t)) return initial;
  return state_at_time(tokens, t);
}

// The equations of a model written one per state ("x1' = x2, x2' = -4x1 - 5x2 + u", "y = x1"),
// whose matrices are the coefficients; without an equation for every state they give none.
void add_scalar_equations(std::span<const Token> tokens, std::vector<WrittenEquation>& equations) {
  const std::optional<ScalarStateModel> model = written_scalar_state_model(tokens);
  if (!model) return;
  WrittenEquation states{model->start, model->end, TimeDomain::Continuous, "dx/dt", {}};
  if (!model->every_state) {
    states.unread = fill("'{}' does not write an equation for every state",
                         {written_text(tokens, model->start, model->end)});
  } else {
    states.terms.push_back(Term{Role::StateMatrix, model->a, model->start, model->end});
    if (model->b) states.terms.push_back(Term{Role::InputMatrix, *model->b, model->start, model->end});
  }
  equations.push_back(std::move(states));
  if (!model->output) return;
  const auto [first, end] = *model->output;
  WrittenEquation output{first, end, TimeDomain::Either, "y", {}};
  if (model->every_state) {
    output.terms.push_back(Term{Role::OutputMatrix, *model->c, first, end});
    if (model->d) output.terms.push_back(Term{Role::Feedthrough, *model->d, first, end});
  }
  equations.push_back(std::move(output));
}

std::vector<WrittenEquation> written_equations(std::span<const Token> tokens) {
  std::vector<WrittenEquation> equations;
  for (std::size_t t = 0; t < tokens.size(); ++t)
    if (std::optional<WrittenEquation> equation = equation_at(tokens, t)) {
      t = equation->end - 1;
      equations.push_back(std::move(*equation));
    }
  add_scalar_equations(tokens, equations);
  return equations;
}

// A vector as a list of entries, a column of single entries or a single row; nothing otherwise.
std::optional<json::Value> as_vector(const json::Value& list) {
  if (forms::literal_depth(list) == 1) return list;
  const json::Array& rows = list.items();
  if (rows.size() == 1) return rows.front();
  json::Value column = json::Value::array();
  for (const json::Value& row : rows) {
    if (!row.is_array() || row.items().size() != 1) return std::nullopt;
    column.push_back(row.items().front());
  }
  return column;
}

// The value as its role takes it: the state matrix square, every other list a vector.
std::optional<json::Value> role_value(Role role, const json::Value& value) {
  if (!value.is_array()) return value;
  if (role != Role::StateMatrix) return as_vector(value);
  if (forms::literal_depth(value) != 2) return std::nullopt;
  const std::size_t n = value.items().size();
  const bool square = std::all_of(value.items().begin(), value.items().end(), [&](const json::Value& row) {
    return row.is_array() && row.items().size() == n;
  });
  return square ? std::optional(value) : std::nullopt;
}

// The number of states: the rows of the first state matrix written, in an equation or under its
// name; nothing when none is written.
std::optional<std::size_t> written_state_count(const std::vector<WrittenEquation>& equations,
                                               const Binding& b) {
  for (const WrittenEquation& equation : equations)
    for (const Term& term : equation.terms)
      if (term.role == Role::StateMatrix && term.value.is_array()) return term.value.items().size();
  const auto bound = b.bound.find("A");
  if (bound != b.bound.end() && bound->second.kind() == core::InputValue::Kind::Array)
    return bound->second.as_array().size();
  return std::nullopt;
}

// Each list of the equation has the shape of its role and counts the states, or, where their
// number is not known, as many entries as the others.
bool sizes_agree(const WrittenEquation& equation, std::optional<std::size_t> states) {
  for (const Term& term : equation.terms) {
    if (!term.value.is_array()) continue;
    const std::optional<json::Value> value = role_value(term.role, term.value);
    if (!value || (states && *states != value->items().size())) return false;
    states = value->items().size();
  }
  return true;
}

std::size_t lists_of(const WrittenEquation& equation) {
  return static_cast<std::size_t>(std::count_if(equation.terms.begin(), equation.terms.end(),
                                                [](const Term& term) { return term.value.is_array(); }));
}

struct RoleInput {
  std::string_view symbol;
  std::string_view type;
  std::string_view name;  // for the doubt of a capability without it
};

RoleInput role_input(Role role, bool list) {
  switch (role) {
    case Role::StateMatrix:
      return list ? RoleInput{"A", "matrix", "state matrix"} : RoleInput{"a", "number", "state coefficient"};
    case Role::InputMatrix:
      return list ? RoleInput{"B", "vector", "input matrix"} : RoleInput{"b", "number", "input coefficient"};
    case Role::OutputMatrix:
      return list ? RoleInput{"C", "vector", "output matrix"}
                  : RoleInput{"c", "number", "output coefficient"};
    case Role::Feedthrough:
      return list ? RoleInput{"", "", "feedthrough matrix"} : RoleInput{"D", "number", "feedthrough"};
    case Role::InitialState:
      return list ? RoleInput{"x0", "vector", "initial state"} : RoleInput{"", "", "initial state"};
    case Role::Time: return list ? RoleInput{"", "", "time"} : RoleInput{"t", "number", "time"};
    case Role::Noise: break;
  }
  return RoleInput{};
}

const core::InputSpec* find_input(const core::ProcedureSpec& procedure, const RoleInput& role) {
  const auto found = std::find_if(
      procedure.inputs.begin(), procedure.inputs.end(),
      [&](const core::InputSpec& input) { return input.symbol == role.symbol && input.type == role.type; });
  return found == procedure.inputs.end() ? nullptr : &*found;
}

// The value bound under the input's name is the one the equation writes: the same list, or the same
// number in seconds where a unit is written with it (only the time asked is written in "x(2 s)").
bool same_value(const core::InputValue& bound, const json::Value& value) {
  if (bound.kind() == core::InputValue::Kind::Array)
    return forms::literals_close(json::Value::array(bound.as_array()), value);
  const auto quantity = core::read_input_quantity(bound, "s");
  return quantity && quantity->second == "s" && value.is_number() &&
         forms::numbers_close(quantity->first, *value.to_double(), 1e-9);
}

void place_term(Binding& b, const Term& term) {
  const RoleInput role = role_input(term.role, term.value.is_array());
  const core::InputSpec* input = find_input(b.procedure, role);
  if (input == nullptr) {
    b.doubt(fill("'{}' is not read: this capability takes no {}",
                 {written_text(b.tokens, term.first, term.end), role.name}));
    ++b.reading.unread;
    return;
  }
  const json::Value value = *role_value(term.role, term.value);
  if (const auto bound = b.bound.find(input->symbol); bound != b.bound.end()) {
    if (!same_value(bound->second, value)) b.doubt(fill("{} is given twice", {input->symbol}));
    return;
  }
  b.bind(input->symbol, core::json_to_input_value(value));
}

void take_equations(Binding& b) {
  for (const WrittenEquation& equation : written_equations(b.tokens)) b.take(equation.start, equation.end);
}

void place_equations(Binding& b) {
  const TimeDomain works_in = capability_domain(b.procedure);
  const std::vector<WrittenEquation> equations = written_equations(b.tokens);
  const std::optional<std::size_t> states = written_state_count(equations, b);
  for (const WrittenEquation& equation : equations) {
    // Its values are still placed, for the page the doubt opens.
    if (equation.domain != TimeDomain::Either && works_in != TimeDomain::Either &&
        equation.domain != works_in)
      b.doubt(other_domain_doubt(NamedDomain{equation.domain, equation.left}));
    if (!equation.unread.empty()) {
      b.doubt(equation.unread);
      ++b.reading.unread;
      continue;
    }
    if (!sizes_agree(equation, states)) {
      b.doubt(fill("the sizes of the matrices in '{}' do not agree",
                   {written_text(b.tokens, equation.start, equation.end)}));
      b.reading.unread += lists_of(equation);
      continue;
    }
    for (const Term& term : equation.terms)
      if (term.role != Role::Noise) place_term(b, term);
  }
}

}  // namespace
}  // namespace state_equation_reading

void take_written_state_equations(Binding& b) {
  state_equation_reading::take_equations(b);
}

void place_written_state_equations(Binding& b) {
  state_equation_reading::place_equations(b);
}

}  // namespace ob::ask
