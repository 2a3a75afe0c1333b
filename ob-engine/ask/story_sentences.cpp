/*
 * Cuts a question's tokens into sentences and judges each one by its closing mark, its first word
 * and its intent words. Both entry points share that cut and that test: one walks forward from the
 * first sentence to find where the asking begins, the other flags story tokens anywhere in the
 * question. No state is kept between calls.
 */
#include "ask/story_sentences.h"

#include <array>
#include <string_view>
#include <vector>

#include "ask/binding_state.h"
#include "ask/word_tables.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The article or possessive a sentence's subject opens with.
constexpr std::array<std::string_view, 9> kSubjectOpeners = {"a",   "an",  "the",   "our", "my",
                                                             "its", "his", "their", "this"};

struct Sentence {
  std::size_t start;
  std::size_t end;  // its closing mark, or the question's end
};

// An index past the end of the flags counts as not taken, so `taken` may be shorter than the
// tokens.
bool is_taken(const TakenTokens& taken, std::size_t i) {
  return i < taken.size() && taken[i];
}

// The first token past the labels and the number heading the sentence ("4.2 A DC servo ...").
std::size_t first_word(std::span<const Token> tokens, const Sentence& sentence, const TakenTokens& taken) {
  std::size_t k = sentence.start;
  while (k < sentence.end && is_taken(taken, k)) ++k;
  // A number is skipped only when no label was: once a label has moved `k`, a number after it
  // stays the first word, and the sentence is no story.
  if (k == sentence.start && k < sentence.end && tokens[k].kind == TokenKind::Number) ++k;
  return k;
}

bool is_story(std::span<const Token> tokens, const Sentence& sentence, const TakenTokens& taken) {
  // A sentence that runs to the question's end has no closing mark to read, so it is no story.
  if (sentence.end >= tokens.size() || !is_one_of(tokens[sentence.end].text, {".", "!"})) return false;
  const std::size_t first = first_word(tokens, sentence, taken);
  if (first >= sentence.end || !in_table(kSubjectOpeners, tokens[first].lower)) return false;
  for (std::size_t k = first; k < sentence.end; ++k)
    if (tokens[k].kind == TokenKind::Word && is_intent_word(tokens[k].lower)) return false;
  return true;
}

std::vector<Sentence> sentences(std::span<const Token> tokens, const TakenTokens& taken) {
  std::vector<Sentence> out;
  for (std::size_t start = 0; start < tokens.size();) {
    const std::size_t end = full_sentence_end(tokens, start, taken);
    out.push_back({start, end});
    // Steps over the closing mark; with the end at token 9, the next sentence starts at 10.
    start = end + 1;
  }
  return out;
}

}  // namespace

std::size_t opening_story_end(std::span<const Token> tokens, const TakenTokens& taken) {
  const std::vector<Sentence> all = sentences(tokens, taken);
  std::size_t s = 0;
  while (s < all.size() && !is_story(tokens, all[s], taken) && is_taken(taken, all[s].start)) ++s;
  // The first sentence not skipped as a labelled heading must itself be a story.
  if (s == all.size() || !is_story(tokens, all[s], taken)) return 0;
  while (s < all.size() && is_story(tokens, all[s], taken)) ++s;
  // Past a sentence of labels and courtesy alone ("Thanks!").
  const auto holds_a_word = [&](const Sentence& sentence) {
    for (std::size_t k = sentence.start; k < sentence.end; ++k)
      if (tokens[k].kind == TokenKind::Word && !is_taken(taken, k)) return true;
    return false;
  };
  while (s < all.size() && !holds_a_word(all[s])) ++s;
  return s < all.size() ? all[s].start : 0;
}

TakenTokens story_tokens(std::span<const Token> tokens, const TakenTokens& taken) {
  TakenTokens story(tokens.size(), false);
  const auto [asked_start, asked_end] = find_intent_span(tokens, taken);
  for (const Sentence& sentence : sentences(tokens, taken)) {
    // The asked span excludes its end while a sentence includes its mark: a sentence over tokens 0
    // to 9 is clear of a span starting at 10, but not of one starting at 9.
    if (!is_story(tokens, sentence, taken) || (sentence.start < asked_end && asked_start <= sentence.end))
      continue;
    for (std::size_t k = sentence.start; k <= sentence.end && k < tokens.size(); ++k) story[k] = true;
  }
  return story;
}

}  // namespace ob::ask
