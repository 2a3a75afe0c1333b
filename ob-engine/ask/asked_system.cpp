#include "ask/asked_system.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question_words.h"
#include "ask/shortened_words.h"
#include "ask/value_context.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// "closed-loop", "closed loop" or "closed - loop" at `i`; the index past it, or `i`.
std::size_t past_closed_loop(std::span<const Token> tokens, std::size_t i) {
  if (tokens[i].lower == "closed-loop") return i + 1;
  if (tokens[i].lower != "closed") return i;
  if (token_written_as(tokens, i + 1, "loop")) return i + 2;
  if (token_written_as(tokens, i + 1, "-") && i + 2 < tokens.size() && tokens[i + 2].lower == "loop")
    return i + 3;
  return i;
}

// A loop's letters, "G", "L", "GH", "KG", "GC": no variable of a ratio in s ("1/(1+s)") and no time
// constant ("1/(1+Ts)").
bool names_loop_letters(const Token& token) {
  return token.kind == TokenKind::Word && std::all_of(token.text.begin(), token.text.end(), [](char c) {
           return std::string_view("GLHKCP").find(c) != std::string_view::npos;
         });
}

// A loop written in letters, "G/(1+G)", "1/(1+L)", "G/(1+GH)": the closed loop or sensitivity of a
// loop whose open loop the question writes elsewhere.
bool writes_loop_formula(std::span<const Token> tokens) {
  for (std::size_t i = 2; i + 2 < tokens.size(); ++i)
    if (tokens[i].text == "1" && tokens[i - 1].text == "(" && tokens[i - 2].text == "/" &&
        tokens[i + 1].text == "+" && names_loop_letters(tokens[i + 2]))
      return true;
  return false;
}

// "unity feedback", "unity-feedback" or "feedback loop": the loop closed around what is written.
bool writes_feedback_loop(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& word = tokens[i].lower;
    if (word == "unity-feedback") return true;
    if (word == "unity" &&
        (token_written_as(tokens, i + 1, "feedback") || token_written_as(tokens, i + 1, "fb")))
      return true;
    if (word == "feedback" && token_written_as(tokens, i + 1, "loop")) return true;
  }
  return false;
}

// The written transfer function is named as an open loop: "L(s) =", "L =", "open-loop", "open loop".
bool names_open_loop(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].lower == "open-loop" ||
        (tokens[i].lower == "open" && token_written_as(tokens, i + 1, "loop")))
      return true;
    if (tokens[i].text != "L") continue;
    if (token_written_as(tokens, i + 1, "=")) return true;
    if (token_written_as(tokens, i + 1, "(") && token_written_as(tokens, i + 3, ")") &&
        token_written_as(tokens, i + 4, "="))
      return true;
  }
  return false;
}

// "T(jw)", "T(jω)" or "|T": the closed loop's frequency response by its letter.
bool writes_closed_loop_letter(std::span<const Token> tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].text != "T") continue;
    if (i > 0 && tokens[i - 1].text == "|") return true;
    if (tokens[i + 1].text == "(" && i + 2 < tokens.size() &&
        is_one_of(tokens[i + 2].lower, {"jw", "jω", "j"}))
      return true;
  }
  return false;
}

// Where the question writes "closed-loop": of what ("the closed loop of 10/(...)") or describing
// which result ("poles" of "closed-loop poles").
struct ClosedLoopPhrase {
  bool written = false;
  bool of_written = false;         // "the closed loop of 10/(...)", "closed loop around G"
  std::vector<std::size_t> nouns;  // the words "closed-loop" describes
};

// The word before "of" ahead of the closed loop ("poles" of "poles of the unity-feedback closed
// loop"), past the words that describe the loop; `start` when none is written.
std::size_t noun_before_closed_loop(std::span<const Token> tokens, std::size_t start) {
  std::size_t j = start;
  while (j > 0 && is_one_of(tokens[j - 1].lower,
                            {"the", "a", "unity-feedback", "unity", "feedback", "fb", "negative"}))
    --j;
  if (j >= 2 && tokens[j - 1].lower == "of" && tokens[j - 2].kind == TokenKind::Word) return j - 2;
  return start;
}

// The closed loop at `start` is what a verb is said of ("is the closed loop stable"): the word after
// it says what it is, not which result is asked.
bool is_subject(std::span<const Token> tokens, std::size_t start) {
  std::size_t j = start;
  if (j > 0 && tokens[j - 1].lower == "the") --j;
  return j > 0 && is_one_of(tokens[j - 1].lower, {"is", "are", "was", "stays", "remains"});
}

ClosedLoopPhrase read_closed_loop_phrases(std::span<const Token> tokens) {
  ClosedLoopPhrase phrase;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t next = past_closed_loop(tokens, i);
    if (next == i) continue;
    phrase.written = true;
    if (const std::size_t noun = noun_before_closed_loop(tokens, i); noun != i) phrase.nouns.push_back(noun);
    if (next >= tokens.size()) continue;
    if (is_one_of(tokens[next].lower, {"of", "around"}))
      phrase.of_written = true;
    else if (tokens[next].kind == TokenKind::Word && !is_subject(tokens, i))
      phrase.nouns.push_back(next);
  }
  return phrase;
}

// The question asks about the closed loop around the transfer function it writes, not about that
// transfer function: a loop formula in letters, a closed loop "of" or "around" it, or a closed loop
// or its letter T with the written one named as the open loop or closed in a feedback loop. A
// closed loop written as "T(s) = <ratio>" is the ratio itself.
bool asks_closed_loop_of_written(std::span<const Token> tokens, const ClosedLoopPhrase& phrase) {
  if (writes_loop_formula(tokens)) return true;
  const bool closed = phrase.written || writes_closed_loop_letter(tokens);
  return closed && (phrase.of_written || names_open_loop(tokens) || writes_feedback_loop(tokens));
}

// The words a page writes for what it gives: its name, its results' meanings and its keywords.
WordSet given_words(const core::ProcedureSpec& procedure) {
  WordSet words = label_word_set(procedure.name);
  for (const core::OutputSpec& output : procedure.outputs)
    for (const std::string& w : label_word_set(output.meaning)) words.insert(w);
  for (const std::string& keyword : procedure.keywords)
    for (const std::string& w : label_word_set(keyword)) words.insert(w);
  return words;
}

// The page writes the word, or every word it shortens ("TF" of a transfer function).
bool gives_word(const WordSet& given, const std::string& w) {
  const std::vector<std::string_view> shortened = shortened_words(w);
  return given.contains(w) ||
         (!shortened.empty() && std::all_of(shortened.begin(), shortened.end(), [&](std::string_view s) {
           return given.contains(std::string(s));
         }));
}

// The closed-loop result asked for that the loop page does not give ("closed-loop poles" of a page
// that gives the closed loop's numerator and denominator), or the closed loop's letter T on a page
// whose keywords never write it (|T(jw)| asked of the sensitivity peak).
std::optional<std::string> closed_loop_result_not_given(std::span<const Token> tokens,
                                                        const core::ProcedureSpec& procedure,
                                                        const ClosedLoopPhrase& phrase) {
  const WordSet given = given_words(procedure);
  for (const std::size_t noun : phrase.nouns) {
    const std::string w = words::normalise_word(tokens[noun].lower);
    if (!words::is_stop_word(w) && !gives_word(given, w)) return tokens[noun].text;
  }
  const bool writes_t =
      std::any_of(procedure.keywords.begin(), procedure.keywords.end(),
                  [](const std::string& keyword) { return keyword.find("T(") != std::string::npos; });
  if (writes_closed_loop_letter(tokens) && !writes_t) return std::string("T");
  return std::nullopt;
}

// A page given a transfer function's numerator ("num", "num_g"): a closed loop asked of a page given
// a damping ratio and a natural frequency is the system those describe.
bool takes_transfer_function(const core::ProcedureSpec& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [](const core::InputSpec& input) { return input.symbol.starts_with("num"); });
}

// "step response of" a written ratio on a page whose inputs are the response's transform Y(s).
bool asks_step_response_of_written_g(std::span<const Token> tokens, const core::ProcedureSpec& procedure) {
  const bool takes_y = std::any_of(
      procedure.inputs.begin(), procedure.inputs.end(),
      [](const core::InputSpec& input) { return input.meaning.find("Y(s)") != std::string::npos; });
  if (!takes_y) return false;
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    if (tokens[i].lower == "step" && tokens[i + 1].lower == "response" && tokens[i + 2].lower == "of")
      return true;
  return false;
}

}  // namespace

bool closes_the_loop(const core::ProcedureSpec& procedure) {
  const auto of_a_loop = [](const WordSet& words) {
    return words.contains("loop") || words.contains("feedback");
  };
  return of_a_loop(label_word_set(procedure.name)) ||
         std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return of_a_loop(input_words(input)); });
}

void check_asked_system(Binding& b) {
  if (asks_step_response_of_written_g(b.tokens, b.procedure)) {
    b.doubt(
        "the question asks about the step response of the written transfer function; this capability "
        "takes the response's own transform Y(s) (the step's 1/s included)");
    return;
  }
  if (!takes_transfer_function(b.procedure)) return;
  const ClosedLoopPhrase phrase = read_closed_loop_phrases(b.tokens);
  if (!asks_closed_loop_of_written(b.tokens, phrase)) return;
  if (!closes_the_loop(b.procedure)) {
    b.doubt(
        "the question asks about the closed loop around the written transfer function; this "
        "capability computes on the transfer function as written");
    return;
  }
  if (const std::optional<std::string> asked = closed_loop_result_not_given(b.tokens, b.procedure, phrase))
    b.doubt(
        fill("the question asks for the closed loop's '{}', which this capability does not give", {*asked}));
}

}  // namespace ob::ask
