// Transfer functions and polynomials written in s or z ("G(s) = 10/(s + 10)", "characteristic
// polynomial s^3 + 2s^2 + 3s + 1") read as the coefficient lists of the inputs they are written
// for: a ratio gives a numerator and a denominator, a lone polynomial the capability's one
// polynomial. Where it is not clear which inputs an expression is written for, it is doubted.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "ask/asked_result.h"
#include "ask/binding_state.h"
#include "ask/polynomial_ratio.h"
#include "ask/time_domains.h"
#include "ask/value_words.h"
#include "ask/written_loop_gain.h"
#include "ask/written_name_products.h"
#include "core/request_guard.h"
#include "forms/input_json.h"
#include "forms/question_values.h"
#include "runtime/convert.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// A numerator and a denominator the capability takes together (num and den, num_g and den_g,
// num1 and den1), or a denominator with a numerator constant (den and K); `name` is the letter
// their meanings give the function ("G", "L(s)" is "L", "G1"), empty when they give none.
struct TransferFunctionInputs {
  const core::InputSpec* num;
  const core::InputSpec* den;
  bool constant_numerator;
  std::string name;
};

std::string function_name_in(const std::string& meaning) {
  for (const Token& token : words::tokenize_text(meaning))
    if (token.kind == TokenKind::Word && is_function_name(token.text)) return token.text;
  return {};
}

const core::InputSpec* input_with_symbol(const core::ProcedureSpec& procedure, const std::string& symbol) {
  for (const core::InputSpec& input : procedure.inputs)
    if (input.symbol == symbol) return &input;
  return nullptr;
}

std::vector<TransferFunctionInputs> transfer_function_inputs(const core::ProcedureSpec& procedure) {
  std::vector<TransferFunctionInputs> found;
  for (const core::InputSpec& den : procedure.inputs) {
    if (den.type != "vector" || !den.symbol.starts_with("den")) continue;
    const core::InputSpec* num = input_with_symbol(procedure, "num" + den.symbol.substr(3));
    if (num != nullptr && num->type == "vector") {
      found.push_back({num, &den, false, function_name_in(num->meaning + " " + den.meaning)});
      continue;
    }
    for (const core::InputSpec& input : procedure.inputs)
      if (input.type == "number" && input.meaning.starts_with("numerator"))
        found.push_back({&input, &den, true, function_name_in(den.meaning)});
  }
  return found;
}

// The input a lone polynomial is written for: the one whose meaning names a polynomial (the
// Routh and Jury coefficients, Ackermann's alpha), else a denominator taken with a numerator
// constant (a second-order denominator).
const core::InputSpec* polynomial_input(const core::ProcedureSpec& procedure,
                                        const std::vector<TransferFunctionInputs>& functions) {
  const core::InputSpec* named = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (input.type != "vector" || input.meaning.find("polynomial") == std::string::npos) continue;
    if (named != nullptr) return nullptr;
    named = &input;
  }
  if (named != nullptr) return named;
  if (functions.size() == 1 && functions.front().constant_numerator) return functions.front().den;
  return nullptr;
}

bool is_mark(const Token& token) {
  static constexpr std::array<std::string_view, 7> kMarks = {"+", "-", "*", "/", "^", "(", ")"};
  return token.kind == TokenKind::Symbol &&
         std::find(kMarks.begin(), kMarks.end(), token.text) != kMarks.end();
}

// A scalar symbol of any capability ("tau", "K", "wn"), the article "a" apart: written right before
// the expression it is a coefficient of it ("K s + 1"). A list's symbol names what the expression is
// written for ("den s^2 + 4s + 25").
bool is_value_symbol(const core::Pack& pack, const Token& token) {
  if (token.kind != TokenKind::Word || token.lower == "a") return false;
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::InputSpec& input : procedure.inputs)
      if (input.type != "vector" && input.type != "matrix" &&
          text::to_lower_full(input.symbol) == token.lower)
        return true;
  return false;
}

// A signal's transform named by one capital letter, Greek ones too ("Ω(s)", "Θ(s)").
bool is_signal_name(const Token& token) {
  bool capital = false;
  std::size_t letters = 0;
  text::for_each_code_point(token.text, [&](char32_t c, std::size_t, std::size_t) {
    capital = text::is_uppercase(c);
    ++letters;
  });
  return token.kind == TokenKind::Word && letters == 1 && capital;
}

// Where the name of a function ends at `end`, written alone or against its argument ("G", "G(s)",
// "Y (s)"): its token. A signal's name stands against its argument ("Ω(s)").
std::optional<std::size_t> function_name_before(std::span<const Token> tokens, std::size_t end,
                                                bool signal = false) {
  const bool argument = end >= 4 && tokens[end - 1].text == ")" && is_polynomial_variable(tokens[end - 2]) &&
                        tokens[end - 3].text == "(";
  if (argument) end -= 3;
  if (end == 0 || tokens[end - 1].kind != TokenKind::Word) return std::nullopt;
  if (!is_function_name(tokens[end - 1].text) && !(signal && argument && is_signal_name(tokens[end - 1])))
    return std::nullopt;
  return end - 1;
}

// A transfer function named by its output's transform over its input's ("Y(s)/U(s) =", "V(s)/I(s)
// ="): a system's own, which is no function a page names apart from its others; the output over
// the reference R is the closed loop T ("C(s)/R(s)", "Y(s)/R(s)"). Any other ratio over the
// reference, a disturbance or a noise ("E(s)/R(s)", "Y(s)/D(s)") is a path no page takes whole,
// and keeps its written name, which fits no page.
std::string signal_ratio_name(const std::string& output, const std::string& input) {
  if (input == "R") return output == "Y" || output == "C" ? "T" : output + "/" + input;
  if (input == "D" || input == "N" || input == "W") return output + "/" + input;
  return {};
}

// What follows the expression at `t` starts something else: an arrow to what is asked of it ("s^2 +
// 2s + 5 -> stable?"), a dash ("2s^3 + 4s + 12 -- how many roots", "... + 0.1 — stable?"), words in
// brackets ("8/(s+1)^3 (find Ku, Pu)").
bool starts_something_else(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  if (t + 1 >= tokens.size()) return false;
  const Token& next = tokens[t + 1];
  if (is_dash_before_words(tokens, t) && !is_value_symbol(b.pack, next)) return true;
  if (tokens[t].text == "-") return (next.text == ">" || next.text == "-") && !next.space_before;
  return tokens[t].text == "(" && tokens[t].space_before && next.kind == TokenKind::Word &&
         !is_polynomial_variable(next);
}

// The expression is all that is written there, not a piece of a longer one ("(tau s + 1)",
// "e^(-2s)", "s = (z - 1)/T", "s^3 + a1 s + 10").
bool stands_alone(const Binding& b, const WrittenPolynomial& written) {
  if (written.start > 0 && !is_dash_before_expression(b, written.start - 1)) {
    const Token& before = b.tokens[written.start - 1];
    if (is_mark(before) || before.kind == TokenKind::Number || is_value_symbol(b.pack, before)) return false;
    // A word after a mark is a coefficient of a longer sum ("+ a1 s + 10"); a closing bracket
    // ends what came before it ("(s = (z - 1)/T) of 2/(s + 1)").
    if (written.start > 1 && before.kind == TokenKind::Word) {
      const Token& mark = b.tokens[written.start - 2];
      if (is_mark(mark) && mark.text != ")") return false;
    }
  }
  if (written.end < b.tokens.size()) {
    const Token& after = b.tokens[written.end];
    if (is_mark(after) && !starts_something_else(b, written.end)) return false;
  }
  return true;
}

// Which variable the input's coefficients are in: its meaning's ("numerator in z"), else the
// capability's domain; nothing for a conversion that names neither.
std::optional<char> variable_of(const core::ProcedureSpec& procedure, const core::InputSpec& input) {
  const std::vector<Token> meaning = words::tokenize_text(input.meaning);
  for (std::size_t k = 1; k < meaning.size(); ++k)
    if ((meaning[k - 1].lower == "in" || meaning[k - 1].lower == "of") &&
        (meaning[k].lower == "s" || meaning[k].lower == "z"))
      return meaning[k].lower.front();
  switch (capability_domain(procedure)) {
    case TimeDomain::Discrete: return 'z';
    case TimeDomain::Continuous: return 's';
    case TimeDomain::Either: return std::nullopt;
  }
  return std::nullopt;
}

json::Value coefficient_json(const rt::Rational& c) {
  if (c.get_den() == 1 && c.get_num().fits_slong_p())
    return json::Value::number(std::int64_t{c.get_num().get_si()});
  return forms::json_number(rt::rational_to_double_nearest(c));
}

json::Value list_json(const std::vector<rt::Rational>& coefficients) {
  json::Value list = json::Value::array();
  for (const rt::Rational& c : coefficients) list.push_back(coefficient_json(c));
  return list;
}

// Binds the value the expression gives the input; one already written for the input (a list
// under its name) must be the same.
bool bind_written(Binding& b, const WrittenPolynomial& written, const core::InputSpec& input,
                  const json::Value& value) {
  if (const auto bound = b.bound.find(input.symbol); bound != b.bound.end()) {
    if (forms::literals_close(forms::input_value_to_json(bound->second), value)) return true;
    b.doubt(fill("'{}' and the value written for {} differ", {written.text, input.symbol}));
    return false;
  }
  b.bind(input.symbol, core::json_to_input_value(value));
  return true;
}

// Binds the coefficients to the input, or names why not: another variable, or more coefficients
// than the input takes (never cut short).
bool bind_coefficients(Binding& b, const WrittenPolynomial& written, const PolynomialRatio& ratio,
                       const core::InputSpec& input, const std::vector<rt::Rational>& coefficients) {
  const std::optional<char> variable = variable_of(b.procedure, input);
  if (ratio.variable != '\0' && variable != ratio.variable) {
    b.doubt(fill("'{}' is written in {}, and {} is not",
                 {written.text, std::string(1, ratio.variable), input.symbol}));
    return false;
  }
  if (input.max_length && coefficients.size() > *input.max_length) {
    b.doubt(fill("'{}' has {} coefficients, more than {} takes",
                 {written.text, std::to_string(coefficients.size()), input.symbol}));
    return false;
  }
  return bind_written(b, written, input, list_json(coefficients));
}

// The name written for the function says which inputs it is: G and L are both the open loop a
// page of G(s) or L(s) takes; a page whose meanings name no function takes an unnamed one, the
// usual names of a system, or a controller or compensator, C(s) or D(s), where no plant is taken
// beside it.
bool name_fits(const std::string& written, const TransferFunctionInputs& function) {
  const std::string& name = function.name;
  if (written.empty()) return true;
  if (name.empty())
    return written == "G" || written == "H" || written == "P" || written == "L" || written == "T" ||
           ((written == "C" || written == "D") && !function.num->meaning.starts_with("plant"));
  const auto open_loop = [](const std::string& n) { return n == "G" || n == "L"; };
  return written == name || (open_loop(written) && open_loop(name));
}

// The inputs the ratio is written for: by its name where the capability takes several transfer
// functions, else the one pair whose name it fits.
const TransferFunctionInputs* written_for(const std::vector<TransferFunctionInputs>& functions,
                                          const std::string& name) {
  if (functions.size() == 1) return name_fits(name, functions.front()) ? &functions.front() : nullptr;
  for (const TransferFunctionInputs& function : functions)
    if (!name.empty() && function.name == name) return &function;
  return nullptr;
}

// Every number of the question is written inside one of its expressions in s or z.
bool numbers_only_in_expressions(const Binding& b) {
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const bool inside = std::any_of(b.polynomials.begin(), b.polynomials.end(),
                                    [&](const WrittenPolynomial& p) { return p.start <= t && t < p.end; });
    if (b.tokens[t].kind == TokenKind::Number && !inside) return false;
  }
  return true;
}

// Under unity feedback the feedback path is 1, which the capability takes by default: an unnamed
// ratio is the forward path, the one function whose inputs are required ("unity feedback around
// (s+3)/(s^2+2s)"), when nothing else is written into the loop (a controller's gains around the
// plant make the forward path more than the plant).
const TransferFunctionInputs* unity_feedback_forward_path(
    const Binding& b, const std::vector<TransferFunctionInputs>& functions) {
  if (!b.question_words.contains("unity") || !b.question_words.contains("feedback") ||
      !numbers_only_in_expressions(b))
    return nullptr;
  const TransferFunctionInputs* required = nullptr;
  for (const TransferFunctionInputs& function : functions) {
    if (!function.num->required) continue;
    if (required != nullptr) return nullptr;
    required = &function;
  }
  return required != nullptr && functions.size() == 2 ? required : nullptr;
}

void place_ratio(Binding& b, const WrittenPolynomial& written, const PolynomialRatio& ratio,
                 const TransferFunctionInputs& function) {
  if (function.constant_numerator) {
    if (ratio.num.size() != 1) {
      b.doubt(fill("'{}' is not read as a value of {}", {written.text, function.den->symbol}));
      return;
    }
    if (bind_coefficients(b, written, ratio, *function.den, ratio.den))
      bind_written(b, written, *function.num, coefficient_json(ratio.num.front()));
    return;
  }
  if (bind_coefficients(b, written, ratio, *function.num, ratio.num))
    bind_coefficients(b, written, ratio, *function.den, ratio.den);
}

// The page's one transfer function is an open loop: named L, called open-loop, or the loop whose
// gain the page sweeps (a root locus).
bool takes_an_open_loop(const core::ProcedureSpec& procedure, const TransferFunctionInputs& function) {
  const std::string meaning = function.num->meaning + " " + function.den->meaning;
  return function.name == "L" || meaning.find("open-loop") != std::string::npos ||
         meaning.find("open loop") != std::string::npos || sweeps_loop_gain(procedure);
}

// A ratio written for a product of two functions ("G(s)H(s) = K(s+3)/(s(s+1))") is the loop's
// open loop, which a page of one open loop takes, or one system a page of one unnamed function
// takes; where the page takes the two functions apart (the feedback loop's G and H) it is neither.
void place_product(Binding& b, const WrittenPolynomial& written, const PolynomialRatio& ratio,
                   const NameProduct& product, const std::vector<TransferFunctionInputs>& functions) {
  const bool one_system = functions.size() == 1 && (functions.front().name.empty() ||
                                                    takes_an_open_loop(b.procedure, functions.front()));
  if (!one_system) {
    b.doubt(fill("'{}' is written for the product {}{}", {written.text, product.first, product.second}));
    return;
  }
  place_ratio(b, written, ratio, functions.front());
}

// The page's result is its two functions joined as `joint` writes them: " " of the product
// ("numerator of G1 G2"), " + " of the sum ("numerator of G1 + G2").
bool gives_the_combination(const core::ProcedureSpec& procedure,
                           const std::vector<TransferFunctionInputs>& functions, std::string_view joint) {
  if (functions.size() != 2) return false;
  const std::string combination = functions[0].name + std::string(joint) + functions[1].name;
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const core::OutputSpec& output) {
    return output.meaning.ends_with(" " + combination);
  });
}

bool gives_the_product(const core::ProcedureSpec& procedure,
                       const std::vector<TransferFunctionInputs>& functions) {
  return gives_the_combination(procedure, functions, " ");
}

// Where the one mark outside all brackets stands in the tokens; nullopt when none or several do.
std::optional<std::size_t> single_outer_mark(std::span<const Token> tokens, std::string_view mark) {
  std::optional<std::size_t> at;
  int depth = 0;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    depth += tokens[k].text == "(" ? 1 : tokens[k].text == ")" ? -1 : 0;
    if (depth != 0 || tokens[k].text != mark) continue;
    if (at) return std::nullopt;
    at = k;
  }
  return at;
}

// Two ratios written as the sum or product the page gives ("2/(s+2) + (s+1)/(s+3)" of the parallel
// connection, "4/(s+1) * 1/(s+5)" of the series one) are its two functions in the order written.
// Any other join ("-", a sum on the series page) places nothing.
bool place_combination(Binding& b, const WrittenPolynomial& written,
                       const std::vector<TransferFunctionInputs>& functions) {
  const std::string_view mark = gives_the_combination(b.procedure, functions, " + ") ? "+"
                                : gives_the_product(b.procedure, functions)          ? "*"
                                                                                     : "";
  if (mark.empty()) return false;
  const std::span<const Token> tokens = b.tokens.subspan(written.start, written.end - written.start);
  const std::optional<std::size_t> at = single_outer_mark(tokens, mark);
  if (!at) return false;
  const std::size_t middle = written.start + *at;
  const std::array<WrittenPolynomial, 2> parts = {
      WrittenPolynomial{written_text(b.tokens, written.start, middle), written.start, middle},
      WrittenPolynomial{written_text(b.tokens, middle + 1, written.end), middle + 1, written.end}};
  std::array<std::optional<PolynomialRatio>, 2> ratios;
  for (std::size_t k = 0; k < 2; ++k) {
    ratios[k] = read_polynomial_ratio(b.tokens.subspan(parts[k].start, parts[k].end - parts[k].start));
    if (!ratios[k] || !ratios[k]->written_as_ratio) return false;
  }
  for (std::size_t k = 0; k < 2; ++k) place_ratio(b, parts[k], *ratios[k], functions[k]);
  return true;
}

// The function a ratio named `name` is where the question asks for the product of two named
// functions ("What is C(s)P(s)?") and the page's result is the product of its two: its factor's
// place in that product.
const TransferFunctionInputs* factor_of_asked_product(const Binding& b,
                                                      const std::vector<TransferFunctionInputs>& functions,
                                                      const std::string& name) {
  if (!gives_the_product(b.procedure, functions)) return nullptr;
  for (const NameProduct& product : written_name_products(b.tokens)) {
    if (product.end < b.tokens.size() && b.tokens[product.end].text == "=") continue;
    if (product.first == product.second) continue;
    if (name == product.first) return &functions[0];
    if (name == product.second) return &functions[1];
  }
  return nullptr;
}

// The function a ratio named `name` is where the page joins its two functions in order (G1 and G2
// of a series or parallel connection) and the question writes exactly two expressions, ratios
// under two other names ("C(s) = ..." and "P(s) = ..."): the one written first is G1.
const TransferFunctionInputs* in_written_order(const Binding& b,
                                               const std::vector<TransferFunctionInputs>& functions,
                                               const std::string& name) {
  if ((!gives_the_product(b.procedure, functions) && !gives_the_combination(b.procedure, functions, " + ")) ||
      b.polynomials.size() != 2)
    return nullptr;
  std::array<std::string, 2> names;
  for (std::size_t k = 0; k < 2; ++k) {
    names[k] = written_name(b.tokens, b.polynomials[k].start).name;
    if (names[k].empty() || written_for(functions, names[k]) != nullptr) return nullptr;
  }
  if (names[0] == names[1]) return nullptr;
  return name == names[0] ? &functions[0] : name == names[1] ? &functions[1] : nullptr;
}

std::string unplaced_doubt(const WrittenPolynomial& written, const std::string& name,
                           const std::vector<TransferFunctionInputs>& functions) {
  if (functions.size() == 1) {
    const std::string& taken = functions.front().name;
    return fill("'{}' is written for {}, and this capability takes {}",
                {written.text, name, taken.empty() ? "another function" : taken});
  }
  std::string names;
  for (std::size_t i = 0; i < functions.size(); ++i)
    names += (i == 0 ? "" : i + 1 == functions.size() ? " and " : ", ") + functions[i].name;
  return fill("'{}' does not say which of {} it is", {written.text, names});
}

// The inputs a ratio written with the name is for: by its name, as a factor of an asked product or
// in the order the page joins its functions, or, unnamed, as the forward path of a unity feedback
// loop.
const TransferFunctionInputs* ratio_inputs(const Binding& b, const std::string& name,
                                           const std::vector<TransferFunctionInputs>& functions) {
  const TransferFunctionInputs* function = written_for(functions, name);
  if (function == nullptr && !name.empty()) function = factor_of_asked_product(b, functions, name);
  if (function == nullptr && !name.empty()) function = in_written_order(b, functions, name);
  if (function == nullptr && name.empty()) function = unity_feedback_forward_path(b, functions);
  return function;
}

// A coefficient no normal double holds ("1e-400/(s + 1)", "s^2 + 1e400 s + 2") leaves the
// expression unread; it is bound as written to the input it is a coefficient of, so that the
// question is refused by naming it, as the same number in a list is.
void bind_unheld_coefficient(Binding& b, const WrittenPolynomial& written, std::span<const Token> tokens,
                             const std::vector<TransferFunctionInputs>& functions) {
  const auto unheld = std::find_if(tokens.begin(), tokens.end(), [](const Token& token) {
    return token.kind == TokenKind::Number &&
           core::range_refusal({}, core::InputValue::text(token.text), token.value).has_value();
  });
  if (unheld == tokens.end()) return;
  const bool below_the_bar =
      std::any_of(tokens.begin(), unheld, [](const Token& t) { return t.text == "/"; });
  const bool ratio = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.text == "/"; });
  const TransferFunctionInputs* function =
      ratio ? ratio_inputs(b, written_name(b.tokens, written.start).name, functions) : nullptr;
  const core::InputSpec* input = !ratio                ? polynomial_input(b.procedure, functions)
                                 : function == nullptr ? nullptr
                                 : below_the_bar       ? function->den
                                                       : function->num;
  if (input != nullptr && !b.bound.contains(input->symbol))
    b.bind(input->symbol, core::InputValue::text(unheld->text));
}

void place_expression(Binding& b, const WrittenPolynomial& written,
                      const std::vector<TransferFunctionInputs>& functions) {
  if (!stands_alone(b, written)) return;
  const std::span<const Token> tokens = b.tokens.subspan(written.start, written.end - written.start);
  const std::optional<PolynomialRatio> ratio =
      read_polynomial_ratio(is_swept_loop_gain(b.procedure, b.tokens, written.start)
                                ? without_loop_gain(tokens, 0)
                                : std::vector<Token>(tokens.begin(), tokens.end()));
  if (!ratio) {
    if (!place_combination(b, written, functions)) bind_unheld_coefficient(b, written, tokens, functions);
    return;
  }
  if (!ratio->written_as_ratio) {
    const core::InputSpec* polynomial = polynomial_input(b.procedure, functions);
    if (polynomial != nullptr) bind_coefficients(b, written, *ratio, *polynomial, ratio->num);
    return;
  }
  if (functions.empty()) return;
  const WrittenName written_as = written_name(b.tokens, written.start);
  const std::string& name = written_as.name;
  // The "/" between the signals names the function; it is no quotient asked for.
  if (written_as.of_signals) b.take(written_as.start, written.start);
  if (const std::optional<NameProduct> product =
          name.empty() ? std::nullopt : product_ending_with(b.tokens, written_as.start)) {
    place_product(b, written, *ratio, *product, functions);
    return;
  }
  const TransferFunctionInputs* function = ratio_inputs(b, name, functions);
  if (function == nullptr) {
    b.doubt(unplaced_doubt(written, name, functions));
    return;
  }
  place_ratio(b, written, *ratio, *function);
}

// A function written equal to a number ("H(s) = 1", "H = 1" of a unity feedback path) is that
// constant ratio, read only where its name is the name of inputs the capability takes.
void place_constant_functions(Binding& b, const std::vector<TransferFunctionInputs>& functions) {
  for (std::size_t t = 2; t < b.tokens.size(); ++t) {
    const Token& number = b.tokens[t];
    if (number.kind != TokenKind::Number || b.used[t] || b.tokens[t - 1].text != "=") continue;
    // Only the number itself: "H = 0.5 + s" is no constant, "G = 20 dB" a gain in decibels; an
    // arrow after it points at the results ("H = 1 -> closed-loop TF").
    const bool arrow_after = t + 2 < b.tokens.size() && is_arrow(b.tokens, t + 2);
    if ((t + 1 < b.tokens.size() && is_mark(b.tokens[t + 1]) && !arrow_after) || unit_after(b, t) ||
        spelled_unit_after(b.tokens, t) || fraction_mark_after(b.tokens, t))
      continue;
    const WrittenName name = written_name(b.tokens, t);
    const auto named = std::find_if(functions.begin(), functions.end(), [&](const TransferFunctionInputs& f) {
      return !name.name.empty() && f.name == name.name;
    });
    const std::optional<PolynomialRatio> ratio = read_polynomial_ratio(b.tokens.subspan(t, 1));
    if (named == functions.end() || !ratio) continue;
    b.used[t] = true;
    place_ratio(b, WrittenPolynomial{written_text(b.tokens, name.start, t + 1), t, t + 1}, *ratio, *named);
  }
}

}  // namespace

bool is_dash_before_expression(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  if (t + 1 >= tokens.size() || tokens[t].text != "-" || !tokens[t + 1].space_before) return false;
  if (t == 0) return true;
  // A minus is written against what it negates ("-5/(s+1)"), or follows an equals sign, a number,
  // a variable or a symbol it subtracts from ("= - 5/(s+1)", "K - s"); a blank after a dash that
  // follows words, a colon or a comma sets the expression apart.
  const Token& before = tokens[t - 1];
  if (before.text == ":" || before.text == ",") return true;
  return before.kind == TokenKind::Word && before.text.size() > 1 && !is_polynomial_variable(before) &&
         !is_value_symbol(b.pack, before);
}

WrittenName written_name(std::span<const Token> tokens, std::size_t start) {
  std::size_t p = start;
  if (p > 0 && (tokens[p - 1].text == "=" || tokens[p - 1].text == ":")) --p;
  const std::optional<std::size_t> name = function_name_before(tokens, p);
  if (!name) return {{}, start};
  if (const std::optional<std::size_t> output = *name > 0 && tokens[*name - 1].text == "/"
                                                    ? function_name_before(tokens, *name - 1, true)
                                                    : std::nullopt)
    return {signal_ratio_name(tokens[*output].text, tokens[*name].text), *output, true};
  return {tokens[*name].text, *name};
}

bool is_function_name(const std::string& word) {
  return !word.empty() && word.size() <= 3 && std::isupper(static_cast<unsigned char>(word.front())) &&
         std::all_of(word.begin() + 1, word.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void place_written_transfer_functions(Binding& b, std::vector<const core::InputSpec*>& inputs) {
  const std::vector<TransferFunctionInputs> functions = transfer_function_inputs(b.procedure);
  for (const WrittenPolynomial& written : b.polynomials) place_expression(b, written, functions);
  place_constant_functions(b, functions);
  std::erase_if(inputs, [&](const core::InputSpec* input) { return b.bound.contains(input->symbol); });
}

}  // namespace ob::ask
