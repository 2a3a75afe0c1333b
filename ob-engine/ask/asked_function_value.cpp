#include "ask/asked_function_value.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "text/unicode_text.h"

namespace ob::ask {
namespace {

using words::Token;

std::string_view lower_at(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() ? std::string_view(tokens[i].lower) : std::string_view();
}

// What "value of" or "magnitude of" (also "magnitude and angle of", "magnitude and phase of") at
// `i` asks of the function named after it; in a page's own words the function may be "a transfer
// function" or "the transfer function".
FunctionQuantity quantity_at(std::span<const Token> tokens, std::size_t i, bool in_words) {
  const std::string_view noun = lower_at(tokens, i);
  if (noun != "value" && noun != "magnitude") return FunctionQuantity::None;
  std::size_t of = i + 1;
  if (noun == "magnitude" && lower_at(tokens, of) == "and" &&
      (lower_at(tokens, of + 1) == "angle" || lower_at(tokens, of + 1) == "phase"))
    of += 2;
  if (lower_at(tokens, of) != "of" || of + 1 >= tokens.size()) return FunctionQuantity::None;
  const bool named = is_function_name(tokens[of + 1].text) ||
                     (in_words && (lower_at(tokens, of + 1) == "a" || lower_at(tokens, of + 1) == "the") &&
                      lower_at(tokens, of + 2) == "transfer");
  if (!named) return FunctionQuantity::None;
  return noun == "value" ? FunctionQuantity::Value : FunctionQuantity::Magnitude;
}

bool writes_quantity(const std::string& text, FunctionQuantity quantity) {
  const SharedTokens tokens = text_tokens(text);
  for (std::size_t i = 0; i < tokens->size(); ++i)
    if (quantity_at(*tokens, i, true) == quantity) return true;
  return false;
}

// The text writes a function's magnitude between bars ("|G(s0)|", "gain |G(jw)|").
bool writes_magnitude_between_bars(const std::string& text) {
  const SharedTokens tokens = text_tokens(text);
  for (std::size_t i = 0; i + 1 < tokens->size(); ++i)
    if ((*tokens)[i].text == "|" && is_function_name((*tokens)[i + 1].text)) return true;
  return false;
}

}  // namespace

FunctionQuantity asked_function_quantity(const Binding& b) {
  // The noun heads the asked phrase, or the phrase reader passed over it as the filler "value of":
  // "at what frequency does the magnitude of G fall 3 dB" asks for a frequency.
  const std::vector<std::string> head = asked_noun_phrase(b.tokens, b.used).head;
  const auto heads = [&](const std::string& noun) {
    return head.empty() || std::any_of(head.begin(), head.end(),
                                       [&](const std::string& w) { return text::to_lower_full(w) == noun; });
  };
  const auto [start, end] = find_intent_span(b.tokens, b.used);
  for (std::size_t i = start; i < end; ++i)
    if (const FunctionQuantity quantity = quantity_at(b.tokens, i, false);
        quantity != FunctionQuantity::None && heads(b.tokens[i].lower))
      return quantity;
  return FunctionQuantity::None;
}

bool gives_function_quantity(const core::ProcedureSpec& procedure, FunctionQuantity quantity) {
  std::vector<std::string> texts = {procedure.name};
  texts.insert(texts.end(), procedure.keywords.begin(), procedure.keywords.end());
  for (const core::OutputSpec& output : procedure.outputs) texts.push_back(output.meaning);
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return writes_quantity(text, quantity) ||
           (quantity == FunctionQuantity::Magnitude && writes_magnitude_between_bars(text));
  });
}

void check_asked_function_value(Binding& b) {
  const FunctionQuantity quantity = asked_function_quantity(b);
  if (quantity != FunctionQuantity::None && !gives_function_quantity(b.procedure, quantity))
    b.doubt(quantity == FunctionQuantity::Value
                ? "the value of a transfer function is asked, which this capability does not give"
                : "the magnitude of a transfer function is asked, which this capability does not give");
}

}  // namespace ob::ask
