#include "ask/written_loop_gain.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ask/pack_text_words.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool writes_gain_symbol(const std::string& text) {
  const SharedTokens tokens = text_tokens(text);
  return std::any_of(tokens->begin(), tokens->end(), [](const Token& token) { return token.text == "K"; });
}

// A root-locus page draws the roots of 1 + K G(s) = 0 for every K, whether or not its texts write K.
bool draws_a_locus(const std::string& keyword) {
  const SharedTokens tokens = text_tokens(keyword);
  return std::any_of(tokens->begin(), tokens->end(),
                     [](const Token& token) { return token.lower == "locus"; });
}

// Where the name written before "=" and the expression at `start` ends: before its "(s)" if it
// has one ("KG(s) =", "L ="); nothing when no "=" is written there.
std::optional<std::size_t> name_end_before(std::span<const Token> tokens, std::size_t start) {
  if (start == 0 || tokens[start - 1].text != "=") return std::nullopt;
  std::size_t p = start - 1;
  if (p >= 3 && tokens[p - 1].text == ")" && tokens[p - 2].lower == "s" && tokens[p - 3].text == "(") p -= 3;
  return p;
}

// The expression at `t` is named as the gain times the open loop: "KG(s) =", "K G =", or the loop
// L itself ("L(s) = K(s+2)/(...)"), which is the open loop with its gain.
bool named_with_its_gain(std::span<const Token> tokens, std::size_t t) {
  if (loop_gain_name_start(tokens, t) != t) return true;
  const std::optional<std::size_t> end = name_end_before(tokens, t);
  return end && *end >= 1 && tokens[*end - 1].text == "L";
}

// A page given K (Nyquist's loop gain) reads "KG(s) = K/(...)" and "L(s) = K/(...)" as that gain
// times the open loop G where the question gives K its value ("with K = 20"): the open loop is the
// rest. Named G ("G = K/(s+2)", whose K may be another gain than the page's), unnamed, or without
// K's value, the K stays unread.
bool multiplies_given_gain(const core::ProcedureSpec& procedure, std::span<const Token> tokens,
                           std::size_t t) {
  const bool takes_gain = std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                                      [](const core::InputSpec& input) { return input.symbol == "K"; });
  if (!takes_gain || !named_with_its_gain(tokens, t)) return false;
  for (std::size_t k = 0; k + 2 < tokens.size(); ++k)
    if (tokens[k].text == "K" && tokens[k + 1].text == "=" && tokens[k + 2].kind == TokenKind::Number)
      return true;
  return false;
}

}  // namespace

bool sweeps_loop_gain(const core::ProcedureSpec& procedure) {
  const auto takes = [&](std::string_view symbol) {
    return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                       [&](const core::InputSpec& input) { return input.symbol == symbol; });
  };
  if (takes("K") || !takes("num") || !takes("den")) return false;
  return writes_gain_symbol(procedure.method) ||
         std::any_of(procedure.keywords.begin(), procedure.keywords.end(), writes_gain_symbol) ||
         std::any_of(procedure.keywords.begin(), procedure.keywords.end(), draws_a_locus) ||
         std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [](const core::OutputSpec& output) { return writes_gain_symbol(output.meaning); });
}

bool names_swept_loop(const core::ProcedureSpec& procedure, std::string_view word) {
  return word == "kg" && sweeps_loop_gain(procedure);
}

bool is_swept_loop_gain(const core::ProcedureSpec& procedure, std::span<const Token> tokens, std::size_t t) {
  if (t + 1 >= tokens.size() || tokens[t].text != "K" ||
      (tokens[t + 1].text != "/" && tokens[t + 1].text != "("))
    return false;
  return sweeps_loop_gain(procedure) || multiplies_given_gain(procedure, tokens, t);
}

std::size_t loop_gain_name_start(std::span<const Token> tokens, std::size_t start) {
  const std::optional<std::size_t> end = name_end_before(tokens, start);
  if (!end) return start;
  const std::size_t p = *end;
  if (p >= 1 && tokens[p - 1].text == "KG") return p - 1;
  if (p >= 2 && tokens[p - 1].text == "G" && tokens[p - 2].text == "K") return p - 2;
  return start;
}

std::vector<Token> without_loop_gain(std::span<const Token> tokens, std::size_t t) {
  std::vector<Token> read(tokens.begin(), tokens.end());
  read[t] = Token{"1", "1", 1.0, read[t].space_before, TokenKind::Number};
  return read;
}

}  // namespace ob::ask
