#include "ask/written_formula_notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "ask/pack_text_words.h"
#include "ask/shortened_words.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_keywords.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// A product written as one word is short ("ζωn", "sY", "sI"); past this it is a word.
constexpr std::size_t kMaxProductBytes = 16;

bool is_symbol(const Token& token, std::initializer_list<std::string_view> texts) {
  return token.kind == TokenKind::Symbol && is_one_of(token.text, texts);
}

bool is_arithmetic(const Token& token) {
  return is_symbol(token, {"+", "-", "*", "/", "^", "|"});
}

bool is_bracket(const Token& token) {
  return is_symbol(token, {"(", ")", "{", "}"});
}

enum class Name { None, Variable, Result, Input, Function };

// The names engineers give a system's transfer functions and signals, and I of an identity.
bool is_function_name(std::string_view text) {
  return !text.empty() && text.size() <= 3 &&
         is_one_of(text.substr(0, 1), {"G", "H", "L", "S", "T", "C", "Y", "U", "I"}) &&
         std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool names_one_of(std::string_view lower, const auto& specs) {
  return std::any_of(specs.begin(), specs.end(),
                     [&](const auto& spec) { return names_symbol(spec.symbol, std::string(lower)); });
}

// What the written text names: the transform variable, a result or an input of the capability, or
// a function. Within a product a lone Latin letter other than s is no name ("at" is no a times t).
Name name_of(const core::ProcedureSpec& procedure, std::string_view text, bool in_product) {
  if (is_function_name(text)) return Name::Function;
  const std::string lower = text::to_lower_full(text);
  if (is_one_of(lower, {"s", "z", "jω", "jw"})) return Name::Variable;
  if (in_product && lower.size() == 1) return Name::None;
  if (names_one_of(lower, procedure.inputs)) return Name::Input;
  if (names_one_of(lower, procedure.outputs)) return Name::Result;
  return Name::None;
}

// The names a word writes: one, or a product written without blanks ("ζωn" of zeta and wn, "sY"
// of s and Y). The variable leads a product: "Hz" and "Ts" are units and symbols, no H times z.
bool split_names(const core::ProcedureSpec& procedure, std::string_view text, std::vector<Name>& names) {
  if (text.empty()) return true;
  std::vector<std::size_t> ends;
  text::for_each_code_point(
      text, [&](char32_t, std::size_t at, std::size_t length) { ends.push_back(at + length); });
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    const Name name = name_of(procedure, text.substr(0, *end), true);
    if (name == Name::None || (name == Name::Variable && !names.empty())) continue;
    names.push_back(name);
    if (split_names(procedure, text.substr(*end), names)) return true;
    names.pop_back();
  }
  return false;
}

std::vector<Name> names_written(const core::ProcedureSpec& procedure, const Token& token) {
  if (token.kind != TokenKind::Word) return {};
  if (const Name name = name_of(procedure, token.text, false); name != Name::None) return {name};
  // An engineer's abbreviation is its words, no product of functions ("CL" is closed loop).
  if (!shortened_words(token.lower).empty()) return {};
  std::vector<Name> names;
  if (token.text.size() > kMaxProductBytes || !split_names(procedure, token.text, names)) return {};
  return names;
}

// "_inf" of "||G||_inf", "∞" of "||G||∞" (read as "inf").
bool is_norm_index(std::span<const Token> tokens, std::size_t t) {
  return t > 0 && tokens[t - 1].text == "|" && is_one_of(tokens[t].lower, {"_inf", "inf", "_2", "infinity"});
}

// "max" and "sup" of "max|S|".
bool is_peak_of_bars(std::span<const Token> tokens, std::size_t t) {
  return t + 1 < tokens.size() && tokens[t + 1].text == "|" && is_one_of(tokens[t].lower, {"max", "sup"});
}

// A gain written as a function's factor ("K·G(s)", "k*L(s)").
bool is_gain_of_function(std::span<const Token> tokens, std::size_t t) {
  return tokens[t].kind == TokenKind::Word && tokens[t].text.size() == 1 && t + 3 < tokens.size() &&
         is_symbol(tokens[t + 1], {"*"}) && is_function_name(tokens[t + 2].text) && tokens[t + 3].text == "(";
}

// A name followed by "=" or ":" names the value after it ("expm(A*t) A=[...]"): no formula goes on
// through it.
bool names_a_value(std::span<const Token> tokens, std::size_t t) {
  return t + 1 < tokens.size() && (tokens[t + 1].text == "=" || tokens[t + 1].text == ":");
}

bool in_formula(const Binding& b, std::size_t t) {
  const Token& token = b.tokens[t];
  return is_arithmetic(token) || is_bracket(token) || token.text == "'" || token.kind == TokenKind::Number ||
         (!names_written(b.procedure, token).empty() && !names_a_value(b.tokens, t)) ||
         is_gain_of_function(b.tokens, t) || is_norm_index(b.tokens, t) || is_peak_of_bars(b.tokens, t);
}

// The transform variable written alone ("tau s + 1"), not as a function's argument ("G(s)").
bool variable_alone(std::span<const Token> tokens, std::size_t t) {
  return is_one_of(tokens[t].text, {"s", "z"}) &&
         !(t >= 2 && tokens[t - 1].text == "(" && is_function_name(tokens[t - 2].text));
}

// A value written after an input's name and "=" ("T = tau/(2 zeta)") is that input's value.
bool written_as_a_value(const Binding& b, std::size_t start) {
  if (start < 2 || (b.tokens[start - 1].text != "=" && b.tokens[start - 1].text != ":")) return false;
  return name_of(b.procedure, b.tokens[start - 2].text, false) == Name::Input;
}

// The run is the argument of a function written by its name ("expm(A*t)").
bool argument_of_call(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  return start > 0 && tokens[start].text == "(" && !tokens[start].space_before &&
         tokens[start - 1].kind == TokenKind::Word && tokens[end - 1].text == ")";
}

// The run [start, end) of formula tokens is notation when it holds a mark or a product and is
// written as engineers write a system's formulas: with a function ("T(s) = G/(1+G)", "Y(s)/U(s)"),
// between bars ("|G(jω)|", "max|S|"), with a product led by the transform variable ("sI", "sY(s)")
// or as a function's argument ("expm(A*t)"), naming an input or a function beside a second name
// (bars need only the function). Inputs and numbers alone ("zeta wn / 2") are arithmetic unless the
// capability's own texts write them. With the transform variable written alone it is notation only
// when its other names are results and it writes no number ("b/(z - a)"): one with inputs is left
// to the capability's own formulas and models, and one with numbers is a transfer function's
// coefficients ("1/(z^2 - 0.5z) stable" is no formula of the result "stable").
bool is_notation(const Binding& b, std::size_t start, std::size_t end) {
  bool mark = false;
  bool bars = false;
  bool variable = false;
  bool numbers = false;
  bool system = false;
  std::size_t names = 0;
  std::size_t results = 0;
  std::size_t variables = 0;
  for (std::size_t t = start; t < end; ++t) {
    const Token& token = b.tokens[t];
    variable = variable || variable_alone(b.tokens, t);
    bars = bars || token.text == "|";
    numbers = numbers || token.kind == TokenKind::Number;
    const std::vector<Name> written = names_written(b.procedure, token);
    mark = mark || is_arithmetic(token) || written.size() > 1;
    system = system || std::count(written.begin(), written.end(), Name::Function) > 0 ||
             (written.size() > 1 && written.front() == Name::Variable);
    names += written.size();
    results += static_cast<std::size_t>(std::count(written.begin(), written.end(), Name::Result));
    variables += static_cast<std::size_t>(std::count(written.begin(), written.end(), Name::Variable));
  }
  if (!mark || written_as_a_value(b, start)) return false;
  if (variable) return !numbers && results >= 1 && results + variables == names;
  if (!system && !bars && !argument_of_call(b.tokens, start, end)) return false;
  return names > results && (names >= 2 || bars);
}

// The "=" after a result's name written before the formula ("Ms = max|S|"): the formula says what
// the result is, no value of it, and the name stays to say what is asked.
std::size_t result_named_before(const Binding& b, std::size_t first) {
  if (first < 2 || b.tokens[first - 1].text != "=" || b.tokens[first - 2].kind != TokenKind::Word)
    return first;
  return name_of(b.procedure, b.tokens[first - 2].text, false) == Name::Result ? first - 1 : first;
}

// The run's ends without a number written apart from its marks ("(Hz) 5", "wn 2"), nor a mark
// that joins it to what is outside ("= -Q").
std::pair<std::size_t, std::size_t> trimmed(std::span<const Token> tokens, std::size_t start,
                                            std::size_t end) {
  const auto open_mark = [](const Token& token) { return is_symbol(token, {"+", "-", "*", "/", "^"}); };
  while (start < end &&
         ((tokens[start].kind == TokenKind::Number &&
           (start + 1 == end || !(is_arithmetic(tokens[start + 1]) || tokens[start + 1].text == "("))) ||
          open_mark(tokens[start])))
    ++start;
  while (end > start && ((tokens[end - 1].kind == TokenKind::Number &&
                          (end - 1 == start || !is_arithmetic(tokens[end - 2]))) ||
                         open_mark(tokens[end - 1])))
    --end;
  return {start, end};
}

// One past the run's longest start whose brackets all close within it ("||G||_inf (peak" ends
// before its "(").
std::size_t balanced_end(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  std::vector<std::size_t> open;
  for (std::size_t t = start; t < end; ++t) {
    if (is_symbol(tokens[t], {"(", "{"})) open.push_back(t);
    if (!is_symbol(tokens[t], {")", "}"})) continue;
    if (open.empty()) return t;
    open.pop_back();
  }
  return open.empty() ? end : open.front();
}

void take_symbol_formulas(Binding& b) {
  for (std::size_t start = 0; start < b.tokens.size();) {
    std::size_t end = start;
    while (end < b.tokens.size() && in_formula(b, end)) ++end;
    if (end == start) {
      ++start;
      continue;
    }
    const auto [first, last] = trimmed(b.tokens, start, balanced_end(b.tokens, start, end));
    if (first < last && is_notation(b, first, last)) b.take(result_named_before(b, first), last);
    start = end;
  }
}

// A mark between names, one of them the capability's own ("K/(tau s + 1)"; not "s^2 +" of "s^2 + a s").
bool writes_a_formula(const core::ProcedureSpec& procedure, std::span<const Token> tokens) {
  std::size_t names = 0;
  bool own = false;
  for (const Token& token : tokens) {
    const Name name = token.kind == TokenKind::Word ? name_of(procedure, token.text, false) : Name::None;
    names += name != Name::None;
    own = own || (name != Name::None && name != Name::Variable);
  }
  return own && names >= 2 && std::any_of(tokens.begin(), tokens.end(), is_arithmetic);
}

// The formulas the capability's own texts write with its symbols and a mark ("K/(tau s + 1)" of
// "magnitude of K/(tau s + 1)").
std::vector<std::string> own_formulas(const core::ProcedureSpec& procedure) {
  std::vector<std::string> texts = procedure.keywords;
  texts.push_back(procedure.name);
  texts.push_back(procedure.method);
  for (const core::OutputSpec& output : procedure.outputs) texts.push_back(output.meaning);
  std::vector<std::string> formulas;
  for (const std::string& text : texts) {
    const SharedTokens tokens = text_tokens(text);
    const std::span<const Token> all = *tokens;
    for (std::size_t start = 0; start < all.size();) {
      std::size_t end = start;
      const auto formula_token = [&](const Token& t) {
        return is_arithmetic(t) || is_bracket(t) || t.kind == TokenKind::Number ||
               name_of(procedure, t.text, false) != Name::None;
      };
      while (end < all.size() && formula_token(all[end])) ++end;
      const auto [first, last] = trimmed(all, start, end);
      if (writes_a_formula(procedure, all.subspan(first, last - first)))
        formulas.push_back(written_text(all, first, last));
      start = std::max(end, start + 1);
    }
  }
  return formulas;
}

// Nothing written against the formula makes it part of a longer one ("K/(tau s + 1)^2").
bool stands_alone(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  return (start == 0 || !is_arithmetic(tokens[start - 1])) &&
         (end == tokens.size() || !is_arithmetic(tokens[end]));
}

void take_own_formulas(Binding& b) {
  for (const auto& [first, last] : written_texts(own_formulas(b.procedure), b.tokens))
    if (stands_alone(b.tokens, first, last)) b.take(first, last);
}

// The word is a product of the capability's matrices and vectors ("AB", "CA", "B").
bool is_list_symbol_product(const core::ProcedureSpec& procedure, std::string_view word) {
  while (!word.empty()) {
    const auto symbol =
        std::find_if(procedure.inputs.begin(), procedure.inputs.end(), [&](const auto& input) {
          return in_family(input, TypeFamily::List) && !input.symbol.empty() &&
                 word.starts_with(input.symbol);
        });
    if (symbol == procedure.inputs.end()) return false;
    word.remove_prefix(symbol->symbol.size());
  }
  return true;
}

// A bracket whose entries are products of the capability's matrices and vectors, maybe with
// powers ("[B AB]", "[C; CA]", "[B AB A^2B]"), writes the matrix the capability builds from them:
// a formula, no list of numbers.
bool is_bracket_of_products(const core::ProcedureSpec& procedure, const Token& group) {
  if (group.kind != TokenKind::Group || !group.text.starts_with("[")) return false;
  const std::vector<Token> inner =
      words::tokenize_text(std::string_view(group.text).substr(1, group.text.size() - 2));
  std::size_t products = 0;
  for (std::size_t k = 0; k < inner.size(); ++k) {
    const Token& token = inner[k];
    const bool power = k > 0 && inner[k - 1].text == "^" && token.kind == TokenKind::Number;
    if (token.kind == TokenKind::Word && is_list_symbol_product(procedure, token.text))
      ++products;
    else if (!power && !is_one_of(token.text, {"^", ",", ";"}))
      return false;
  }
  return products >= 2;
}

void take_brackets_of_products(Binding& b) {
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    if (is_bracket_of_products(b.procedure, b.tokens[t])) b.take(t, t + 1);
}

// A call written with the capability's input symbols as its arguments ("lqr(A,B,Q,R)",
// "lyap(A, Q)"): how the result is computed in code, no value. One past its ")", or `t`.
std::size_t call_of_inputs_end(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  if (tokens[t].kind != TokenKind::Word || t + 3 >= tokens.size() || tokens[t + 1].text != "(" ||
      tokens[t + 1].space_before)
    return t;
  for (std::size_t k = t + 2; k < tokens.size(); k += 2) {
    if (name_of(b.procedure, tokens[k].text, false) != Name::Input) return t;
    // One argument alone may be the operand of a formula ("eig(A) - BK").
    if (k + 1 < tokens.size() && tokens[k + 1].text == ")") return k > t + 2 ? k + 2 : t;
    if (k + 1 >= tokens.size() || tokens[k + 1].text != ",") return t;
  }
  return t;
}

void take_calls_of_inputs(Binding& b) {
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    if (const std::size_t end = call_of_inputs_end(b, t); end > t) {
      b.take(result_named_before(b, t), end);
      t = end - 1;
    }
}

}  // namespace

bool is_formula_name(const core::ProcedureSpec& procedure, const words::Token& token) {
  return token.kind == TokenKind::Word && name_of(procedure, token.text, false) != Name::None;
}

void take_formula_notation(Binding& b) {
  take_calls_of_inputs(b);
  take_own_formulas(b);
  take_symbol_formulas(b);
  take_brackets_of_products(b);
}

}  // namespace ob::ask
