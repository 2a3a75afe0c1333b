#include "ask/written_test_inputs.h"

#include <algorithm>

#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// One past "r(t) = 2t" (or "2 t", "2*t", u(t) for r) from `t`, with the slope's token; nothing
// when no ramp is written there.
struct WrittenRamp {
  std::size_t slope;
  std::size_t end;
};

std::optional<WrittenRamp> ramp_at(std::span<const Token> tokens, std::size_t t) {
  if (t + 6 >= tokens.size() || !is_one_of(tokens[t].lower, {"r", "u"}) || tokens[t + 1].text != "(" ||
      tokens[t + 2].lower != "t" || tokens[t + 3].text != ")" || tokens[t + 4].text != "=" ||
      tokens[t + 5].kind != TokenKind::Number)
    return std::nullopt;
  std::size_t p = t + 6;
  if (tokens[p].text == "*" && p + 1 < tokens.size()) ++p;
  if (tokens[p].lower != "t") return std::nullopt;
  const bool alone = p + 1 == tokens.size() || !is_one_of(tokens[p + 1].text, {"^", "*", "/", "+", "-", "("});
  return alone ? std::optional<WrittenRamp>({t + 5, p + 1}) : std::nullopt;
}

const core::InputSpec* input_where(const core::ProcedureSpec& procedure, auto fits) {
  const auto found = std::find_if(procedure.inputs.begin(), procedure.inputs.end(), fits);
  return found == procedure.inputs.end() ? nullptr : &*found;
}

// The question names the ramp and none of the input's other choices.
bool names_only_the_ramp(const Binding& b, const core::InputSpec& choice) {
  return std::all_of(choice.choices.begin(), choice.choices.end(), [&](const std::string& c) {
    return b.question_words.contains(words::normalise_word(c)) == (c == "ramp");
  });
}

}  // namespace

void bind_written_test_input(Binding& b) {
  const core::InputSpec* choice = input_where(b.procedure, [](const core::InputSpec& input) {
    return input.type == "choice" && std::count(input.choices.begin(), input.choices.end(), "ramp") == 1;
  });
  const core::InputSpec* size = input_where(b.procedure, [](const core::InputSpec& input) {
    return input.type == "number" && input.meaning.starts_with("input size");
  });
  if (choice == nullptr || size == nullptr) return;
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const std::optional<WrittenRamp> ramp = ramp_at(b.tokens, t);
    if (!ramp || b.used[ramp->slope] || !names_only_the_ramp(b, *choice)) continue;
    b.bind(size->symbol, core::InputValue::floating(b.tokens[ramp->slope].value));
    b.bind(choice->symbol, core::InputValue::text("ramp"));
    b.take(t, ramp->end);
  }
}

}  // namespace ob::ask
