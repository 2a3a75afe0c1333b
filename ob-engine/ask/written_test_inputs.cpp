#include "ask/written_test_inputs.h"

#include <algorithm>

#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_number.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// One past "r(t) = 2t" (or "2 t", "2*t", u(t) for r) from `t`, or a parabola written as the
// standard A t^2/2 ("r(t) = 5t^2/2"), with its size's token and the input it is; nothing when no
// such input is written there. "r(t) = 5t^2" leaves open whether its size is 5 or 10.
struct WrittenTestInput {
  std::size_t size;
  std::size_t end;
  std::string_view choice;  // "ramp" or "parabola"
};

// One past the "^2/2" of a parabola written from `p`; `p` when it is not written there.
std::size_t half_square_end(std::span<const Token> tokens, std::size_t p) {
  const auto number_at = [&](std::size_t k, double value) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k].value == value;
  };
  if (p + 3 < tokens.size() && tokens[p].text == "^" && number_at(p + 1, 2) && tokens[p + 2].text == "/" &&
      number_at(p + 3, 2))
    return p + 4;
  return p;
}

std::optional<WrittenTestInput> test_input_at(std::span<const Token> tokens, std::size_t t) {
  if (t + 6 >= tokens.size() || !is_one_of(tokens[t].lower, {"r", "u"}) || tokens[t + 1].text != "(" ||
      tokens[t + 2].lower != "t" || tokens[t + 3].text != ")" || tokens[t + 4].text != "=" ||
      tokens[t + 5].kind != TokenKind::Number)
    return std::nullopt;
  std::size_t p = t + 6;
  if (tokens[p].text == "*" && p + 1 < tokens.size()) ++p;
  if (tokens[p].lower != "t") return std::nullopt;
  const std::size_t end = half_square_end(tokens, p + 1);
  const bool alone = end == tokens.size() || !is_one_of(tokens[end].text, {"^", "*", "/", "+", "-", "("});
  if (!alone) return std::nullopt;
  return WrittenTestInput{t + 5, end, end == p + 1 ? "ramp" : "parabola"};
}

const core::InputSpec* input_where(const core::ProcedureSpec& procedure, auto fits) {
  const auto found = std::find_if(procedure.inputs.begin(), procedure.inputs.end(), fits);
  return found == procedure.inputs.end() ? nullptr : &*found;
}

// The question names the test input and none of the input's other choices ("parabolic" names the
// parabola).
bool names_only(const Binding& b, const core::InputSpec& choice, std::string_view name) {
  return std::count(choice.choices.begin(), choice.choices.end(), name) == 1 &&
         std::all_of(choice.choices.begin(), choice.choices.end(), [&](const std::string& c) {
           const bool named = std::any_of(b.question_words.begin(), b.question_words.end(),
                                          [&](const std::string& word) { return writes_choice(word, c); });
           return named == (c == name);
         });
}

// One past the plain number written after the test input's name at `t`, "of" and maybe "input"
// between ("step input of 5", "a ramp of 2"), with the number's token; nothing when no such number
// is written there, or one with a unit or more after it.
std::optional<WrittenTestInput> size_after_name(const Binding& b, const core::InputSpec& choice,
                                                std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  const std::string word = words::normalise_word(tokens[t].lower);
  const auto named = std::find_if(choice.choices.begin(), choice.choices.end(),
                                  [&](const std::string& c) { return writes_choice(word, c); });
  if (tokens[t].kind != TokenKind::Word || named == choice.choices.end()) return std::nullopt;
  std::size_t k = t + 1;
  if (k < tokens.size() && tokens[k].lower == "input") ++k;
  if (k + 1 >= tokens.size() || tokens[k].lower != "of" || b.used[k + 1] ||
      tokens[k + 1].kind != TokenKind::Number || !starts_written_number(tokens, k + 1))
    return std::nullopt;
  const WrittenNumber number = read_written_number(tokens, k + 1);
  if (!number.value || !number.single_token(k + 1) || fraction_mark_after(tokens, number.end - 1) ||
      unit_after(b, number.end - 1) || value_changed_after(b, number.end))
    return std::nullopt;
  if (number.end < tokens.size() && is_one_of(tokens[number.end].text, {"^", "*", "/", "+", "-", "("}))
    return std::nullopt;
  return WrittenTestInput{k + 1, number.end, *named};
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
    const std::optional<WrittenTestInput> written = test_input_at(b.tokens, t);
    if (!written || b.used[written->size] || !names_only(b, *choice, written->choice)) continue;
    b.bind(size->symbol, core::InputValue::floating(b.tokens[written->size].value));
    b.bind(choice->symbol, core::InputValue::text(std::string(written->choice)));
    b.take(t, written->end);
  }
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const std::optional<WrittenTestInput> written = size_after_name(b, *choice, t);
    if (!written || !names_only(b, *choice, written->choice) || b.bound.contains(size->symbol)) continue;
    b.bind(size->symbol, core::InputValue::floating(*read_written_number(b.tokens, written->size).value));
    b.take(t + 1, written->end);
  }
}

}  // namespace ob::ask
