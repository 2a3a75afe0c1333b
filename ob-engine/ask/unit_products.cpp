// A unit written as engineers write a product of units, with blanks between its factors: "kg m^2",
// "N m s", "N m/A", "N s/m". The factors read as one product only where the whole product is a
// unit, and a word that names an input ("K = 2 s K 3") is that input, no factor.

#include <algorithm>
#include <optional>
#include <string>

#include "ask/binding_state.h"
#include "ask/symbol_spelling.h"
#include "core/unit_text.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::TokenKind;

// Unit symbols are short; a longer word, or a short word of the sentence that a unit reading
// would take ("as", "at": atto-units), goes on with the sentence.
constexpr std::size_t kLongestFactorWord = 3;

// The word at `p` starts a factor of a unit product rather than the sentence's next word or the
// name of an input of the capability.
bool may_start_factor(const Binding& b, std::size_t p) {
  const words::Token& token = b.tokens[p];
  if (token.kind != TokenKind::Word || !token.space_before || token.text.size() > kLongestFactorWord ||
      words::is_stop_word(token.lower) || names_next_input(b, p))
    return false;
  return std::none_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                      [&](const core::InputSpec& input) { return names_symbol(input.symbol, token.lower); });
}

}  // namespace

forms::UnitReading with_spaced_factors(const Binding& b, forms::UnitReading unit, std::size_t last) {
  std::size_t end = last + 1 + unit.span;  // one past the unit read so far
  while (end < b.tokens.size() && may_start_factor(b, end)) {
    const std::optional<forms::UnitReading> factor = forms::read_unit_after(b.tokens, end - 1);
    if (!factor) break;
    const std::size_t after = end + factor->span;
    if (after < b.tokens.size() && (b.tokens[after].text == "=" || b.tokens[after].text == ":")) break;
    const std::string product = unit.unit + "*" + factor->unit;
    const std::optional<core::Unit> parsed = core::parse_unit(product);
    if (!parsed) break;
    unit = forms::UnitReading{product, unit.span + factor->span, *parsed};
    end = after;
  }
  return unit;
}

}  // namespace ob::ask
