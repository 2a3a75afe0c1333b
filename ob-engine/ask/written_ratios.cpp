// A ratio input written as where the quantity it divides lies: the lag's "w_c / zero" written as
// "zero a factor 20 below w_c", "its zero at wc/5" or "its zero at one fifth of the crossover" is 20
// or 5.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ask/binding_state.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "ask/written_number.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// An input whose meaning is "<another input's symbol> / <quantity>" ("w_c / zero (default 10)").
struct RatioInput {
  const core::InputSpec* input;
  const core::InputSpec* over;  // the input the ratio's numerator is
  std::string under;            // the quantity it divides, "zero"
};

std::optional<RatioInput> ratio_input(const core::ProcedureSpec& procedure) {
  constexpr std::string_view kOver = " / ";
  for (const core::InputSpec& input : procedure.inputs) {
    const std::size_t slash = input.meaning.find(kOver);
    if (slash == std::string::npos || input.type != "number") continue;
    const std::string numerator = input.meaning.substr(0, slash);
    const std::string rest = input.meaning.substr(slash + kOver.size());
    const std::string under = rest.substr(0, rest.find(' '));
    for (const core::InputSpec& over : procedure.inputs)
      if (&over != &input && over.symbol == numerator && !under.empty())
        return RatioInput{&input, &over, under};
  }
  return std::nullopt;
}

bool word_is(std::span<const Token> t, std::size_t k, std::string_view word) {
  return k < t.size() && t[k].lower == word;
}

struct RatioValue {
  double value;
  std::size_t end;  // one past what writes it
};

// "a factor 20 below w_c", "a factor of 20 under wc", from `k`.
std::optional<RatioValue> factor_below(const Binding& b, const RatioInput& ratio, std::size_t k) {
  const std::span<const Token> t = b.tokens;
  if (word_is(t, k, "a")) ++k;
  if (!word_is(t, k++, "factor")) return std::nullopt;
  if (word_is(t, k, "of")) ++k;
  if (k + 2 >= t.size() || t[k].kind != TokenKind::Number ||
      (!word_is(t, k + 1, "below") && !word_is(t, k + 1, "under")))
    return std::nullopt;
  if (t[k + 2].kind != TokenKind::Word || !names_symbol(ratio.over->symbol, t[k + 2].lower))
    return std::nullopt;
  return RatioValue{t[k].value, k + 3};
}

// "at wc/5", "= w_c/5", "placed at wc/5", "goes at wc/5", from `k`.
std::optional<RatioValue> placed_at_quotient(const Binding& b, const RatioInput& ratio, std::size_t k) {
  const std::span<const Token> t = b.tokens;
  if (word_is(t, k, "placed") || word_is(t, k, "is") || word_is(t, k, "goes") || word_is(t, k, "sits")) ++k;
  if (!word_is(t, k, "at") && !word_is(t, k, "=")) return std::nullopt;
  if (k + 1 >= t.size()) return std::nullopt;
  const std::optional<WrittenProduct> product = product_written_at(b, k + 1);
  if (!product || !product->divides || product->of != ratio.over) return std::nullopt;
  return RatioValue{product->number, product->end};
}

// The fractions engineers spell out, by their denominators ("one tenth").
constexpr std::pair<std::string_view, double> kSpelledFractions[] = {
    {"half", 2},  {"third", 3},  {"quarter", 4}, {"fourth", 4},    {"fifth", 5},
    {"sixth", 6}, {"eighth", 8}, {"tenth", 10},  {"twentieth", 20}};

std::optional<double> spelled_denominator(std::string_view word) {
  for (const auto& [fraction, denominator] : kSpelledFractions)
    if (word == fraction) return denominator;
  return std::nullopt;
}

// The word names the input the ratio's numerator is, by its symbol or a word of its meaning that
// no other input's meaning writes ("crossover" of the gain-crossover frequency).
bool names_the_numerator(const Binding& b, const RatioInput& ratio, const std::string& lower) {
  if (names_symbol(ratio.over->symbol, lower)) return true;
  const std::string word = words::normalise_word(lower);
  if (!input_words(*ratio.over).contains(word)) return false;
  return std::none_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                      [&](const core::InputSpec& other) {
                        return &other != ratio.over && input_words(other).contains(word);
                      });
}

// "at one tenth of the crossover frequency", "placed at a fifth of wc", from `k`.
std::optional<RatioValue> placed_at_fraction(const Binding& b, const RatioInput& ratio, std::size_t k) {
  const std::span<const Token> t = b.tokens;
  if (word_is(t, k, "placed") || word_is(t, k, "is") || word_is(t, k, "goes") || word_is(t, k, "sits")) ++k;
  if (!word_is(t, k++, "at")) return std::nullopt;
  if (word_is(t, k, "one") || word_is(t, k, "a")) ++k;
  const std::optional<double> denominator = k < t.size() ? spelled_denominator(t[k].lower) : std::nullopt;
  if (!denominator || !word_is(t, ++k, "of")) return std::nullopt;
  if (word_is(t, ++k, "the")) ++k;
  if (k >= t.size() || t[k].kind != TokenKind::Word || !names_the_numerator(b, ratio, t[k].lower))
    return std::nullopt;
  const std::size_t end = word_is(t, k + 1, "frequency") ? k + 2 : k + 1;
  return RatioValue{*denominator, end};
}

}  // namespace

void bind_written_ratios(Binding& b) {
  const std::optional<RatioInput> ratio = ratio_input(b.procedure);
  if (!ratio) return;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (b.used[i] || words::normalise_word(b.tokens[i].lower) != ratio->under) continue;
    std::optional<RatioValue> value = factor_below(b, *ratio, i + 1);
    if (!value) value = placed_at_quotient(b, *ratio, i + 1);
    if (!value) value = placed_at_fraction(b, *ratio, i + 1);
    if (!value || !std::isfinite(value->value)) continue;
    b.bind(ratio->input->symbol, core::InputValue::floating(value->value));
    b.take(i, value->end);
    return;
  }
}

}  // namespace ob::ask
