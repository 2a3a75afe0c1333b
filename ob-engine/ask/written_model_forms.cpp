#include "ask/written_model_forms.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/polynomial_ratio.h"
#include "ask/symbol_spelling.h"
#include "ask/written_number.h"
#include "runtime/convert.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The inputs a form's numbers go to; null where the capability takes no such input.
struct FormInputs {
  const core::InputSpec* gain;   // "K", a DC, process or plant gain
  const core::InputSpec* lag;    // the model's time constant
  const core::InputSpec* delay;  // its dead time
  const core::InputSpec* zero;   // a compensator's zero corner
  const core::InputSpec* pole;   // its pole corner
};

bool meaning_has(const core::InputSpec& input, std::string_view words) {
  return input.meaning.find(words) != std::string::npos;
}

FormInputs form_inputs(const core::ProcedureSpec& procedure) {
  return {
      model_gain_input(procedure),
      // A desired closed-loop time constant is a design target, not the model's.
      sole_number_input(
          procedure,
          [](const auto& i) { return meaning_has(i, "time constant") && !meaning_has(i, "desired"); }),
      sole_number_input(
          procedure,
          [](const auto& i) { return meaning_has(i, "dead time") || meaning_has(i, "time delay"); }),
      sole_number_input(procedure, [](const auto& i) { return i.meaning.starts_with("zero"); }),
      sole_number_input(procedure, [](const auto& i) { return i.meaning.starts_with("pole"); }),
  };
}

// A polynomial in s written between the brackets opened at `open`, highest power first.
std::optional<std::vector<rt::Rational>> bracketed_polynomial(std::span<const Token> tokens, std::size_t open,
                                                              std::size_t close) {
  const std::optional<PolynomialRatio> read =
      read_polynomial_ratio(tokens.subspan(open + 1, close - open - 1));
  if (!read || read->written_as_ratio || read->variable != 's') return std::nullopt;
  return read->num;
}

// The first coefficient of a polynomial written "c s + 1" (c > 0), the only form whose numbers
// engineers read as a time constant.
std::optional<rt::Rational> lag_of(const std::vector<rt::Rational>& polynomial) {
  if (polynomial.size() != 2 || polynomial[1] != 1 || polynomial[0] <= 0) return std::nullopt;
  return polynomial[0];
}

// The constant of a polynomial written "s + c" (c > 0).
std::optional<rt::Rational> corner_of(const std::vector<rt::Rational>& polynomial) {
  if (polynomial.size() != 2 || polynomial[0] != 1 || polynomial[1] <= 0) return std::nullopt;
  return polynomial[1];
}

struct ReadForm {
  std::optional<rt::Rational> gain{}, lag{}, delay{}, zero{}, pole{};
  std::size_t end = 0;  // one past its last token
};

// "e^{-3s}", "e^(-3s)", "exp(-0.5s)": the dead time is the number before s, written negative.
std::optional<ReadForm> dead_time_at(std::span<const Token> tokens, std::size_t t) {
  std::size_t open = t + 1;
  if (tokens[t].lower == "e" && open < tokens.size() && tokens[open].text == "^")
    ++open;
  else if (tokens[t].lower != "exp")
    return std::nullopt;
  const std::optional<std::size_t> close = closing_bracket(tokens, open);
  if (!close) return std::nullopt;
  const std::optional<std::vector<rt::Rational>> exponent = bracketed_polynomial(tokens, open, *close);
  if (!exponent || exponent->size() != 2 || (*exponent)[1] != 0 || (*exponent)[0] >= 0) return std::nullopt;
  return ReadForm{.delay = -(*exponent)[0], .end = *close + 1};
}

// "2/(5s + 1)", "2e^{-3s}/(10s+1)", "1.5 exp(-2s)/(8s + 1)".
std::optional<ReadForm> first_order_at(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].kind != TokenKind::Number || tokens[t].value <= 0) return std::nullopt;
  const std::optional<PolynomialRatio> gain = read_polynomial_ratio(tokens.subspan(t, 1));
  if (!gain) return std::nullopt;
  ReadForm form{.gain = gain->num.front(), .end = t + 1};
  if (form.end < tokens.size())
    if (const std::optional<ReadForm> dead_time = dead_time_at(tokens, form.end)) {
      form.delay = dead_time->delay;
      form.end = dead_time->end;
    }
  if (form.end + 1 >= tokens.size() || tokens[form.end].text != "/") return std::nullopt;
  const std::optional<std::size_t> close = closing_bracket(tokens, form.end + 1);
  if (!close) return std::nullopt;
  const std::optional<std::vector<rt::Rational>> den = bracketed_polynomial(tokens, form.end + 1, *close);
  form.lag = den ? lag_of(*den) : std::nullopt;
  if (!form.lag) return std::nullopt;
  form.end = *close + 1;
  // A dead time written after the lag ("2/(10s + 1) e^{-3s}") is the model's as well.
  if (const std::optional<ReadForm> dead_time =
          form.end < tokens.size() ? dead_time_at(tokens, form.end) : std::nullopt) {
    if (form.delay) return std::nullopt;
    form.delay = dead_time->delay;
    form.end = dead_time->end;
  }
  return form;
}

// "(s + 0.5)/(s + 4)": a zero and a pole, both in the left half-plane.
std::optional<ReadForm> compensator_at(std::span<const Token> tokens, std::size_t t) {
  const std::optional<std::size_t> num_close = closing_bracket(tokens, t);
  if (!num_close || *num_close + 2 >= tokens.size() || tokens[*num_close + 1].text != "/")
    return std::nullopt;
  const std::optional<std::size_t> den_close = closing_bracket(tokens, *num_close + 2);
  if (!den_close) return std::nullopt;
  const std::optional<std::vector<rt::Rational>> num = bracketed_polynomial(tokens, t, *num_close);
  const std::optional<std::vector<rt::Rational>> den =
      bracketed_polynomial(tokens, *num_close + 2, *den_close);
  if (!num || !den) return std::nullopt;
  ReadForm form{.zero = corner_of(*num), .pole = corner_of(*den), .end = *den_close + 1};
  if (!form.zero || !form.pole) return std::nullopt;
  return form;
}

// Every number the form writes has an input to go to, and every input it needs is there.
bool fits(const ReadForm& form, const FormInputs& inputs) {
  const auto placed = [](const std::optional<rt::Rational>& value, const core::InputSpec* input) {
    return !value || input != nullptr;
  };
  return placed(form.gain, inputs.gain) && placed(form.lag, inputs.lag) && placed(form.delay, inputs.delay) &&
         placed(form.zero, inputs.zero) && placed(form.pole, inputs.pole);
}

void bind_value(Binding& b, const core::InputSpec* input, const std::optional<rt::Rational>& value) {
  if (value) b.bind(input->symbol, core::InputValue::floating(rt::rational_to_double_nearest(*value)));
}

std::optional<ReadForm> form_at(std::span<const Token> tokens, std::size_t t) {
  for (const auto read : {first_order_at, compensator_at, dead_time_at})
    if (std::optional<ReadForm> form = read(tokens, t)) return form;
  return std::nullopt;
}

// Numbers no question writes, one for each input of a form, that stand for the inputs' symbols
// so that a form written in them ("K/(tau s + 1)", "K e^{-theta s}/(tau s + 1)") reads as the
// numbers do.
constexpr std::array<int, 5> kPlaceholders = {1000003, 1000033, 1000037, 1000039, 1000081};

std::array<const core::InputSpec*, 5> roles(const FormInputs& inputs) {
  return {inputs.gain, inputs.lag, inputs.delay, inputs.zero, inputs.pole};
}

// The question with each input's symbol replaced by its placeholder, a symbol written against the
// transform variable ("τs", "taus") split into the two ("τ s"); `origin` holds the question's token
// each of them comes from, `at` where each of the question's tokens starts among them.
struct InSymbols {
  std::vector<Token> tokens;
  std::vector<std::size_t> origin;
  std::vector<std::size_t> at;
};

std::optional<std::size_t> placeholder_of(const FormInputs& inputs, const std::string& lower) {
  for (std::size_t r = 0; r < kPlaceholders.size(); ++r)
    if (const core::InputSpec* input = roles(inputs)[r];
        input != nullptr && names_symbol(input->symbol, lower))
      return r;
  return std::nullopt;
}

Token placeholder_token(std::size_t role, bool space_before) {
  const std::string digits = std::to_string(kPlaceholders[role]);
  return Token{digits, digits, static_cast<double>(kPlaceholders[role]), space_before, TokenKind::Number};
}

InSymbols symbols_replaced(std::span<const Token> tokens, const FormInputs& inputs) {
  InSymbols out;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    out.at.push_back(out.tokens.size());
    const std::optional<std::size_t> whole =
        token.kind == TokenKind::Word ? placeholder_of(inputs, token.lower) : std::nullopt;
    const std::optional<std::size_t> before_s =
        !whole && token.kind == TokenKind::Word && token.lower.size() > 1 && token.lower.ends_with('s')
            ? placeholder_of(inputs, token.lower.substr(0, token.lower.size() - 1))
            : std::nullopt;
    if (whole) {
      out.tokens.push_back(placeholder_token(*whole, token.space_before));
    } else if (before_s) {
      out.tokens.push_back(placeholder_token(*before_s, token.space_before));
      out.tokens.push_back(Token{"s", "s", std::numeric_limits<double>::quiet_NaN(), false, TokenKind::Word});
      out.origin.push_back(t);
    } else {
      out.tokens.push_back(token);
    }
    out.origin.push_back(t);
  }
  return out;
}

// Every value of the form is the symbol of its input: the capability's own model, written as
// notation ("2/(tau s + 1)", which mixes the two, is neither).
bool written_in_symbols(const ReadForm& form) {
  const std::array<const std::optional<rt::Rational>*, 5> values = {&form.gain, &form.lag, &form.delay,
                                                                    &form.zero, &form.pole};
  for (std::size_t r = 0; r < values.size(); ++r)
    if (*values[r] && **values[r] != kPlaceholders[r]) return false;
  return true;
}

bool all_unused(const Binding& b, std::size_t start, std::size_t end) {
  return std::none_of(b.used.begin() + static_cast<std::ptrdiff_t>(start),
                      b.used.begin() + static_cast<std::ptrdiff_t>(end), [](bool used) { return used; });
}

// The form written with numbers from `t` binds its inputs; one written in their symbols is taken
// as notation. One past its tokens, or `t` when neither is written there.
std::size_t take_form_at(Binding& b, const FormInputs& inputs, const InSymbols& in_symbols, std::size_t t) {
  const auto taken = [&](const std::optional<ReadForm>& form, std::size_t end) {
    return form && fits(*form, inputs) && form_stands_alone(b.tokens, t, end) && all_unused(b, t, end);
  };
  if (const std::optional<ReadForm> form = form_at(b.tokens, t); form && taken(form, form->end)) {
    for (std::size_t r = 0; r < kPlaceholders.size(); ++r)
      bind_value(b, roles(inputs)[r],
                 std::array{form->gain, form->lag, form->delay, form->zero, form->pole}[r]);
    // The function's name written for it ("C = (s + 2)/(s + 8)") names the model, no symbol asked.
    b.take(written_name(b.tokens, t).start, form->end);
    return form->end;
  }
  const std::optional<ReadForm> form = form_at(in_symbols.tokens, in_symbols.at[t]);
  const std::size_t end = form ? in_symbols.origin[form->end - 1] + 1 : t;
  if (taken(form, end) && written_in_symbols(*form)) {
    b.take(t, end);
    return end;
  }
  return t;
}

}  // namespace

const core::InputSpec* model_gain_input(const core::ProcedureSpec& procedure) {
  return sole_number_input(procedure,
                           [](const auto& i) { return i.symbol == "K" && meaning_has(i, "gain"); });
}

bool form_stands_alone(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  if (start > 0 &&
      (is_arithmetic_operator(tokens[start - 1]) || tokens[start - 1].kind == TokenKind::Number ||
       tokens[start - 1].text == ")" || tokens[start - 1].text == "}"))
    return false;
  return end == tokens.size() || (!is_arithmetic_operator(tokens[end]) && tokens[end].text != "(");
}

std::optional<std::size_t> closing_bracket(std::span<const Token> tokens, std::size_t open) {
  if (open >= tokens.size() || (tokens[open].text != "(" && tokens[open].text != "{")) return std::nullopt;
  const std::string_view close = tokens[open].text == "(" ? ")" : "}";
  std::size_t depth = 0;
  for (std::size_t k = open; k < tokens.size(); ++k) {
    depth += tokens[k].text == tokens[open].text;
    if (tokens[k].text == close && --depth == 0) return k;
  }
  return std::nullopt;
}

void take_written_model_forms(Binding& b) {
  const FormInputs inputs = form_inputs(b.procedure);
  if (inputs.lag == nullptr && inputs.delay == nullptr && inputs.zero == nullptr) return;
  const InSymbols in_symbols = symbols_replaced(b.tokens, inputs);
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    if (const std::size_t end = b.used[t] ? t : take_form_at(b, inputs, in_symbols, t); end > t) t = end - 1;
}

}  // namespace ob::ask
