#include "ask/numbered_steps.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/question_words.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/word_tables.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// Words right before "step 3" that point to a step of the work ("in step 3", "see step 3").
constexpr std::array<std::string_view, 6> kPointingWords = {"in", "see", "from", "cf", "per", "recall"};
// Of those, the verbs that send the reader there: they go with the reference, not with the question.
constexpr std::array<std::string_view, 3> kSendingWords = {"see", "cf", "recall"};
// Words that place the question after a step of the work when they open its sentence ("After step
// 2, ...", "Following step 4, ..."); elsewhere "8 s after step 2" may time a step input.
constexpr std::array<std::string_view, 2> kSequenceWords = {"after", "following"};
// What a step of the work gives ("the step 2 result", "the result of step 2").
constexpr std::array<std::string_view, 5> kStepOutcomes = {"result", "results", "answer", "answers",
                                                           "solution"};
// What a sentence headed "Step 3," goes on to do, besides the words that ask ("Step 3, use ...").
constexpr std::array<std::string_view, 5> kNextActions = {"use", "now", "then", "next", "repeat"};
// The words after "of" that make "step 2 of ..." a step of something written ("of the procedure",
// "of this problem").
constexpr std::array<std::string_view, 5> kDeterminers = {"the", "this", "that", "our", "your"};

bool is_word_at(std::span<const Token> tokens, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool whole_number_at(std::span<const Token> tokens, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Number &&
         tokens[k].text.find_first_of("+-.eE") == std::string::npos;
}

bool closes_a_clause(std::span<const Token> tokens, std::size_t k) {
  return k >= tokens.size() || is_one_of(tokens[k].text, {".", ",", ";", ")", "?", "!"});
}

bool opens_a_sentence(std::span<const Token> tokens, std::size_t i) {
  return i == 0 || is_one_of(tokens[i - 1].text, {".", ";", ":", "?", "!"});
}

// "After step 2, ...": a word of sequence opening the sentence right before "step".
bool sequence_before(std::span<const Token> tokens, std::size_t i) {
  return i > 0 && in_table(kSequenceWords, tokens[i - 1].lower) && opens_a_sentence(tokens, i - 1);
}

// A dash between blanks, not the minus of an expression ("... t = 3 — step 3", "... - step 3").
bool dash_before(std::span<const Token> tokens, std::size_t i) {
  if (i == 0) return false;
  const Token& dash = tokens[i - 1];
  return is_one_of(dash.text, {"\u2014", "\u2013"}) || (dash.text == "-" && dash.space_before);
}

// "the result of step 2": what a step of the work gave.
bool outcome_of_before(std::span<const Token> tokens, std::size_t i) {
  return i >= 2 && tokens[i - 1].lower == "of" && in_table(kStepOutcomes, tokens[i - 2].lower);
}

// One past "of the procedure", "of this problem" or "of 4" after the number at `number`; 0 when the
// number is not followed by what it is a step of.
std::size_t step_of_end(std::span<const Token> tokens, std::size_t number) {
  const std::size_t of = number + 1;
  if (of >= tokens.size() || tokens[of].lower != "of") return 0;
  if (whole_number_at(tokens, of + 1)) return of + 2;
  if (!is_word_at(tokens, of + 1) || !in_table(kDeterminers, tokens[of + 1].lower)) return 0;
  return is_word_at(tokens, of + 2) ? of + 3 : of + 2;
}

// Only labels, and the "," or ":" after them, stand before `i` ("Part (b), ", "Problem 6 (10
// points): ").
bool after_labels_alone(std::span<const Token> tokens, std::size_t i, const TakenTokens& labels) {
  if (i == 0 || i > labels.size()) return false;
  for (std::size_t k = 0; k < i; ++k)
    if (!labels[k] && !is_one_of(tokens[k].text, {",", ":"})) return false;
  return true;
}

// A dash between blanks after the step's number ("Step 2 - DC gain ...").
bool dash_after(std::span<const Token> tokens, std::size_t after) {
  return after + 1 < tokens.size() && is_one_of(tokens[after].text, {"-", "\u2013", "\u2014"}) &&
         tokens[after].space_before && tokens[after + 1].space_before;
}

// "Step 3, find ...": a sentence headed by the step, going on to what to do in it; or "Step 3:" or
// "Step 3 -" heading the question after its labels ("Part (b), step 4: ...", "Problem 6 (10
// points): Step 3: ...").
bool heads_a_sentence(std::span<const Token> tokens, std::size_t i, std::size_t after,
                      const TakenTokens& labels) {
  if (after_labels_alone(tokens, i, labels) &&
      (token_written_as(tokens, after, ":") || dash_after(tokens, after)))
    return true;
  if (!opens_a_sentence(tokens, i) || !token_written_as(tokens, after, ",") || !is_word_at(tokens, after + 1))
    return false;
  const std::string_view next = tokens[after + 1].lower;
  return is_intent_word(next) || in_table(kNextActions, next);
}

}  // namespace

NumberedStepSpan numbered_step_at(std::span<const Token> tokens, std::size_t i, const TakenTokens& labels) {
  if (i >= tokens.size() || tokens[i].lower != "step" || !whole_number_at(tokens, i + 1)) return {};
  const std::size_t after = i + 2;
  const std::string_view before = i > 0 ? std::string_view(tokens[i - 1].lower) : "";
  if (in_table(kPointingWords, before) || outcome_of_before(tokens, i) || sequence_before(tokens, i)) {
    const std::size_t first = in_table(kSendingWords, before) ? i - 1 : i;
    const std::size_t of = step_of_end(tokens, i + 1);
    return {NumberedStep::kNamed, first, of > 0 ? of : after};
  }
  if (is_word_at(tokens, after) && in_table(kStepOutcomes, tokens[after].lower))
    return {NumberedStep::kNamed, i, after + 1};
  if (const std::size_t of = step_of_end(tokens, i + 1); of > 0 && before != "a")
    return {NumberedStep::kNamed, i, of};
  if ((dash_before(tokens, i) && closes_a_clause(tokens, after)) ||
      heads_a_sentence(tokens, i, after, labels))
    return {NumberedStep::kNamed, i, after};
  if (before == "(" && token_written_as(tokens, after, ")"))
    return {NumberedStep::kDoubtful, i - 1, after + 1};
  return {};
}

void doubt_numbered_steps(Binding& b) {
  const auto sized =
      std::find_if(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                   [](const core::InputSpec& input) { return input_words(input).contains("step"); });
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    const NumberedStepSpan step = numbered_step_at(b.tokens, i, b.used);
    if (step.kind != NumberedStep::kDoubtful || b.used[i + 1]) continue;
    if (sized != b.procedure.inputs.end()) {
      b.doubt(fill("'{}' may number a step of the work rather than give {}",
                   {written_text(b.tokens, i, i + 2), sized->symbol}));
      ++b.reading.unread;
    }
    b.take(step.first, step.end);
  }
}

}  // namespace ob::ask
