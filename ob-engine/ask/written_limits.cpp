#include "ask/written_limits.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "ask/pack_text_words.h"
#include "ask/value_words.h"
#include "ask/written_formula_notation.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool is_zero(const Token& token) {
  return token.kind == TokenKind::Number && token.value == 0.0;
}

// Where the limit written from `t` after its arrow stands ("0" of "-> 0", "∞" of "→ ∞"), or `t`.
std::size_t arrow_limit_at(std::span<const Token> tokens, std::size_t t) {
  std::size_t p = t;
  if (p < tokens.size() && tokens[p].text == "→")
    ++p;
  else if (p + 1 < tokens.size() && tokens[p].text == "-" && tokens[p + 1].text == ">" &&
           !tokens[p + 1].space_before)
    p += 2;
  else
    return t;
  return p < tokens.size() && (is_zero(tokens[p]) || is_one_of(tokens[p].lower, {"inf", "infinity"})) ? p : t;
}

// One past the limit written from `t` after its arrow ("-> 0", "->inf", "→ ∞", "-> 0+"), or `t`.
std::size_t arrow_limit_end(std::span<const Token> tokens, std::size_t t) {
  std::size_t p = arrow_limit_at(tokens, t);
  if (p == t) return t;
  ++p;
  if (p < tokens.size() && is_one_of(tokens[p].text, {"+", "-"}) && !tokens[p].space_before) ++p;
  return p;
}

// "s -> 0", "lim t->inf", "lim_{s->0}": the variable, its limit and the "lim" written before it.
std::pair<std::size_t, std::size_t> variable_limit(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].kind != TokenKind::Word || !is_one_of(tokens[t].lower, {"s", "t", "z", "k", "n", "w", "ω"}))
    return {t, t};
  const std::size_t end = arrow_limit_end(tokens, t + 1);
  if (end == t + 1) return {t, t};
  std::size_t first = t;
  if (first > 0 && tokens[first - 1].text == "{") --first;
  if (first > 0 && is_one_of(tokens[first - 1].lower, {"lim", "lim_"})) --first;
  return {first, end < tokens.size() && tokens[end].text == "}" && tokens[first].text != "{" ? end + 1 : end};
}

// "0+" of "slope at 0+": the instant just after the start, with nothing after its sign.
std::size_t start_instant_end(std::span<const Token> tokens, std::size_t t) {
  if (!is_zero(tokens[t]) || t + 1 >= tokens.size() || !is_one_of(tokens[t + 1].text, {"+", "-"}) ||
      tokens[t + 1].space_before)
    return t;
  const bool alone = t + 2 == tokens.size() || tokens[t + 2].space_before ||
                     is_one_of(tokens[t + 2].text, {",", ")", "?", ";"});
  return alone ? t + 2 : t;
}

// "[∞]", "[inf]": the sample at the end, written against a sampled signal.
bool is_last_sample(const Token& token) {
  if (token.kind != TokenKind::Group || !token.text.starts_with('[') || token.space_before) return false;
  const std::vector<Token> inside = words::tokenize_text(token.text.substr(1, token.text.size() - 2));
  return inside.size() == 1 && is_one_of(inside.front().lower, {"inf", "infinity"});
}

// "y(0+)", "y'(0+)", "y(0-)", "y(∞)", "y[∞]": a value at the start or at the end.
std::size_t value_at_limit_end(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].kind != TokenKind::Word) return start_instant_end(tokens, t);
  std::size_t p = t + 1;
  if (p < tokens.size() && is_last_sample(tokens[p])) return p + 1;
  if (p < tokens.size() && tokens[p].text == "'") ++p;
  if (p + 3 < tokens.size() && tokens[p].text == "(" && is_zero(tokens[p + 1]) &&
      is_one_of(tokens[p + 2].text, {"+", "-"}) && tokens[p + 3].text == ")")
    return p + 4;
  if (p + 2 < tokens.size() && tokens[p].text == "(" && is_one_of(tokens[p + 1].lower, {"inf", "infinity"}) &&
      tokens[p + 2].text == ")")
    return p + 3;
  return t;
}

// "P > 0", "P>0", "P ≻ 0": the sign asked of one of the capability's symbols.
std::size_t sign_asked_end(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  if (t + 2 >= tokens.size() || !is_formula_name(b.procedure, tokens[t])) return t;
  std::size_t p = t + 1;
  if (!is_one_of(tokens[p].text, {">", "≻", "<", "≺", "≥", "≤"})) return t;
  if (tokens[p + 1].text == "=" && !tokens[p + 1].space_before) ++p;
  return p + 1 < tokens.size() && is_zero(tokens[p + 1]) ? p + 2 : t;
}

bool gives_a_bandwidth(const core::ProcedureSpec& procedure) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [](const core::OutputSpec& output) {
    return output.meaning.find("bandwidth") != std::string::npos;
  });
}

// "-3dB", "- 3 dB", "3 dB below", "3 dB point": the level a bandwidth is measured at, never a
// value written after a name ("K = 3 dB").
std::size_t bandwidth_level_end(std::span<const Token> tokens, std::size_t t) {
  if (t > 0 && is_one_of(tokens[t - 1].text, {"=", ":"})) return t;
  std::size_t p = t;
  if (tokens[p].text == "-" && p + 1 < tokens.size()) ++p;
  if (tokens[p].kind != TokenKind::Number || std::abs(tokens[p].value) != 3.0) return t;
  if (p + 1 >= tokens.size() || tokens[p + 1].lower != "db") return t;
  const bool below = tokens[p].value < 0 || p > t ||
                     (p + 2 < tokens.size() &&
                      is_one_of(tokens[p + 2].lower, {"below", "down", "point", "bandwidth", "bw"}));
  return below ? p + 2 : t;
}

// The capability's matrices and vectors written in an integrand, maybe transposed and times t
// ("B", "B'", "C'C", "At" and "A't" of "e^{A't}").
bool is_integrand_word(const core::ProcedureSpec& procedure, const Token& token) {
  std::string word;
  for (const char c : token.text)
    if (c != '\'') word += c;
  if (word == "e" || word == "t") return true;
  if (word.size() > 1 && word.back() == 't') word.pop_back();
  std::string_view rest = word;
  while (!rest.empty()) {
    const auto symbol =
        std::find_if(procedure.inputs.begin(), procedure.inputs.end(), [&](const auto& input) {
          return (input.type == "matrix" || input.type == "vector") && !input.symbol.empty() &&
                 rest.starts_with(input.symbol);
        });
    if (symbol == procedure.inputs.end()) return false;
    rest.remove_prefix(symbol->symbol.size());
  }
  return !word.empty();
}

// One past the integral from 0 to infinity written from `t` in the capability's matrices ("integral
// from 0 to infinity of e^{At} B B' e^{A't} dt", a Gramian's definition), or `t`; an integral over
// another span is no definition of the capability's result and keeps its numbers.
std::size_t integral_end(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  const auto word_at = [&](std::size_t p, std::initializer_list<std::string_view> words) {
    return p < tokens.size() && is_one_of(tokens[p].lower, words);
  };
  if (!word_at(t, {"integral", "\u222b"})) return t;
  std::size_t p = t + 1 + static_cast<std::size_t>(word_at(t + 1, {"from"}));
  if (p + 2 >= tokens.size() || !is_zero(tokens[p]) || !word_at(p + 1, {"to"}) ||
      !word_at(p + 2, {"inf", "infinity"}))
    return t;
  p += 3 + static_cast<std::size_t>(word_at(p + 3, {"of"}));
  for (; p < tokens.size() && tokens[p].lower != "dt"; ++p) {
    const bool mark = is_one_of(tokens[p].text, {"^", "{", "}", "(", ")", "'"});
    if (!mark && !is_integrand_word(b.procedure, tokens[p])) return t;
  }
  return p < tokens.size() ? p + 1 : t;
}

// The end of a response a limit or a value at a limit names: its start ("t -> 0", "s -> ∞",
// "y(0+)") or its end ("t -> ∞", "s -> 0", "y(∞)", "y[∞]").
enum class ResponseEnd { None, Start, End };

ResponseEnd response_end_at(std::span<const Token> tokens, std::size_t t) {
  if (const auto [first, end] = variable_limit(tokens, t); end > first) {
    const bool at_zero = is_zero(tokens[arrow_limit_at(tokens, t + 1)]);
    if (is_one_of(tokens[t].lower, {"t", "k", "n"})) return at_zero ? ResponseEnd::Start : ResponseEnd::End;
    if (tokens[t].lower == "s") return at_zero ? ResponseEnd::End : ResponseEnd::Start;
    return ResponseEnd::None;
  }
  if (value_at_limit_end(tokens, t) == t) return ResponseEnd::None;
  if (tokens[t].kind != TokenKind::Word) return ResponseEnd::Start;  // "0+"
  std::size_t p = t + 1;
  if (tokens[p].text == "'") ++p;
  return tokens[p].text == "(" && is_zero(tokens[p + 1]) ? ResponseEnd::Start : ResponseEnd::End;
}

// The ends of the response the capability's keywords take their limits at.
std::vector<ResponseEnd> keyword_response_ends(const core::ProcedureSpec& procedure) {
  std::vector<ResponseEnd> ends;
  for (const std::string& keyword : procedure.keywords) {
    const SharedTokens tokens = text_tokens(keyword);
    for (std::size_t t = 0; t < tokens->size(); ++t)
      if (const ResponseEnd end = response_end_at(*tokens, t); end != ResponseEnd::None) ends.push_back(end);
  }
  return ends;
}

// A limit at one end of the response asked of a capability whose own limits are all at the
// other ("lim t->inf y(t)" of the initial value theorem) asks for another value than it gives.
void doubt_limit_at_other_end(Binding& b, std::size_t first, std::size_t end, ResponseEnd written) {
  const std::vector<ResponseEnd> own = keyword_response_ends(b.procedure);
  if (written == ResponseEnd::None || own.empty() || std::find(own.begin(), own.end(), written) != own.end())
    return;
  const bool at_end = written == ResponseEnd::End;
  b.doubt(fill("'{}' is the limit at the {} of the response, and this capability gives the value at its {}",
               {written_text(b.tokens, first, end), at_end ? "end" : "start", at_end ? "start" : "end"}));
}

}  // namespace

bool writes_limit_at_own_end(const Binding& b, const core::ProcedureSpec& sibling) {
  const std::vector<ResponseEnd> own = keyword_response_ends(b.procedure);
  const std::vector<ResponseEnd> theirs = keyword_response_ends(sibling);
  const auto holds = [](const std::vector<ResponseEnd>& ends, ResponseEnd end) {
    return std::find(ends.begin(), ends.end(), end) != ends.end();
  };
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    if (const ResponseEnd end = response_end_at(b.tokens, t);
        end != ResponseEnd::None && holds(own, end) && !holds(theirs, end))
      return true;
  return false;
}

void take_written_limits(Binding& b) {
  const bool bandwidth = gives_a_bandwidth(b.procedure);
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    if (const auto [first, end] = variable_limit(b.tokens, t); end > first) {
      doubt_limit_at_other_end(b, first, end, response_end_at(b.tokens, t));
      b.take(first, end);
      continue;
    }
    if (const std::size_t end = integral_end(b, t); end > t) {
      // "Wc = integral ...": the result's name stays to say what is asked.
      const bool named =
          t >= 2 && b.tokens[t - 1].text == "=" && is_formula_name(b.procedure, b.tokens[t - 2]);
      b.take(named ? t - 1 : t, end);
      t = end - 1;
      continue;
    }
    const std::size_t value_end = value_at_limit_end(b.tokens, t);
    if (value_end > t) doubt_limit_at_other_end(b, t, value_end, response_end_at(b.tokens, t));
    const std::size_t end =
        std::max({value_end, sign_asked_end(b, t), bandwidth ? bandwidth_level_end(b.tokens, t) : t});
    b.take(t, end);
  }
}

}  // namespace ob::ask
