#include "ask/courtesy_words.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "ask/binding_state.h"
#include "ask/word_tables.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// Politeness written anywhere in a question.
constexpr std::array<std::string_view, 6> kPoliteWords = {"pls", "plz", "thx", "thanks", "cheers", "tia"};
// Words that greet, opening the question before whom they greet.
constexpr std::array<std::string_view, 4> kGreetings = {"hi", "hey", "hello", "dear"};
// Whom a greeting greets besides a name, and the titles written before a name ("Prof. Okafor").
constexpr std::array<std::string_view, 6> kGreeted = {"all", "everyone", "team", "folks", "guys", "there"};
constexpr std::array<std::string_view, 5> kTitles = {"prof", "dr", "mr", "ms", "mrs"};
// Words that close a question before the name signed.
constexpr std::array<std::string_view, 6> kSignOffs = {"cheers", "thanks", "thx", "regards", "best", "ta"};
// A heading of filler the question opens with holds these words, and one of the anchors or a
// polite word ("quick q:", "anyone:", "Sanity check please:").
constexpr std::array<std::string_view, 7> kFillerWords = {"quick",  "q",     "question", "one",
                                                          "sanity", "check", "please"};
constexpr std::array<std::string_view, 4> kFillerAnchors = {"quick", "sanity", "anyone", "someone"};
// Two words that are filler together wherever they stand ("dlqr vs lqr sanity check - ...").
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kFillerPairs = {
    {{"sanity", "check"}, {"quick", "q"}, {"quick", "question"}, {"quick", "one"}}};
// The asker as the subject of a clause of what they do ("before I flash ...", "so we can ...").
constexpr std::array<std::string_view, 2> kAskers = {"i", "we"};
// What closes a greeting or a heading; a hyphen only when set apart.
constexpr std::array<std::string_view, 5> kClosingMarks = {":", ",", "—", "–", "!"};
constexpr std::size_t kMostNameTokens = 4;

std::string_view word_at(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() ? std::string_view(tokens[i].lower) : std::string_view();
}

bool closes_a_heading(std::span<const Token> tokens, std::size_t i) {
  if (i >= tokens.size()) return false;
  if (tokens[i].text == "-")
    return tokens[i].space_before && i + 1 < tokens.size() && tokens[i + 1].space_before;
  return in_table(kClosingMarks, tokens[i].text);
}

bool is_polite(std::string_view word) {
  return in_table(kPoliteWords, word);
}

// A name as written: a word with a capital first letter and no other capital ("Dana", not "PID").
bool is_written_name(const Token& token) {
  if (token.kind != TokenKind::Word || token.text.size() < 2) return false;
  const std::string_view text = token.text;
  return text.front() >= 'A' && text.front() <= 'Z' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// One past the greeting that opens the question with its closing mark ("Hi Dana,", "Hi Prof.
// Okafor,", "hey,"); 0 when it opens with none.
std::size_t greeting_end(std::span<const Token> tokens) {
  if (!in_table(kGreetings, word_at(tokens, 0))) return 0;
  std::size_t k = 1;
  for (; k < tokens.size() && k <= kMostNameTokens; ++k) {
    const bool title_point = tokens[k].text == "." && in_table(kTitles, word_at(tokens, k - 1));
    if (!title_point && !is_written_name(tokens[k]) && !in_table(kGreeted, tokens[k].lower) &&
        !in_table(kTitles, tokens[k].lower))
      break;
  }
  return closes_a_heading(tokens, k) ? k + 1 : 0;
}

// One past the clause of what the asker does at `i` ("before I flash the firmware", "so that we
// can compare"), up to its closing mark, or up to the word that ties it to the values written after
// it ("before I build the observer | for A = [...]"); `i` when none starts there.
std::size_t asker_clause_end(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 5> kTies = {"for", "with", "of", "given", "on"};
  std::size_t subject = i + 1;
  if (word_at(tokens, i) == "so" && word_at(tokens, subject) == "that") ++subject;
  if ((word_at(tokens, i) != "before" && word_at(tokens, i) != "so") ||
      !in_table(kAskers, word_at(tokens, subject)))
    return i;
  std::size_t tie = i;
  for (std::size_t k = subject + 1; k < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group || tokens[k].text == "=")
      return tie;
    if (is_one_of(tokens[k].text, {",", ":", ".", "?", "!", ";", "—", "–"})) return k;
    if (tie == i && in_table(kTies, tokens[k].lower)) tie = k;
  }
  return tokens.size();
}

// One past a heading of filler from `from`, with what the asker does before the answer and the
// closing mark ("quick q:", "Quick sanity check before I flash the firmware:"); `from` when none.
std::size_t filler_heading_end(std::span<const Token> tokens, std::size_t from) {
  bool anchored = false;
  std::size_t k = from;
  for (; k < tokens.size() && (in_table(kFillerWords, tokens[k].lower) ||
                               in_table(kFillerAnchors, tokens[k].lower) || is_polite(tokens[k].lower));
       ++k)
    anchored = anchored || in_table(kFillerAnchors, tokens[k].lower) || is_polite(tokens[k].lower);
  if (k == from || !anchored) return from;
  k = asker_clause_end(tokens, k);
  return closes_a_heading(tokens, k) ? k + 1 : from;
}

// Where the sign-off closing the question starts ("Cheers, Ines", "Thanks, Tom.", "Thanks!"), after
// a sentence's end; tokens.size() when it has none.
std::size_t sign_off_start(std::span<const Token> tokens) {
  std::size_t k = tokens.size();
  if (k > 0 && is_one_of(tokens[k - 1].text, {".", "!"})) --k;
  for (std::size_t names = 0; k > 0 && names < kMostNameTokens && is_written_name(tokens[k - 1]); ++names)
    --k;
  if (k > 0 && tokens[k - 1].text == ",") --k;
  if (k == 0 || !in_table(kSignOffs, tokens[k - 1].lower)) return tokens.size();
  --k;
  const bool after_sentence = k == 0 || is_one_of(tokens[k - 1].text, {".", "?", "!"});
  return after_sentence ? k : tokens.size();
}

// Where the asker's remark after the question's last "?" starts ("... with T = 0.5 s? The ZOH one I
// already have."): words of the asker's own, no number; tokens.size() when none is written.
std::size_t remark_start(std::span<const Token> tokens) {
  static constexpr std::array<std::string_view, 6> kFirstPerson = {"i", "we", "my", "our", "i'm", "i've"};
  std::size_t start = tokens.size();
  while (start > 0 && tokens[start - 1].text != "?") --start;
  if (start == 0) return tokens.size();
  bool own = false;
  for (std::size_t k = start; k < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Number || is_intent_word(tokens[k].lower) || tokens[k].lower == "need")
      return tokens.size();
    own = own || in_table(kFirstPerson, tokens[k].lower);
  }
  return own ? start : tokens.size();
}

void mark(TakenTokens& marks, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to && k < marks.size(); ++k) marks[k] = true;
}

}  // namespace

TakenTokens courtesy_tokens(std::span<const Token> tokens) {
  TakenTokens marks(tokens.size(), false);
  const std::size_t greeted = greeting_end(tokens);
  mark(marks, 0, greeted);
  mark(marks, greeted, filler_heading_end(tokens, greeted));
  mark(marks, sign_off_start(tokens), tokens.size());
  mark(marks, remark_start(tokens), tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    if (is_polite(tokens[i].lower)) marks[i] = true;
    for (const auto& [first, second] : kFillerPairs)
      if (tokens[i].lower == first && word_at(tokens, i + 1) == second) mark(marks, i, i + 2);
    if (const std::size_t end = asker_clause_end(tokens, i); end > i) {
      mark(marks, i, end);
      i = end - 1;
    }
  }
  return marks;
}

}  // namespace ob::ask
