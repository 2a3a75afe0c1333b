/*
 * Finds phrases in a question that rule out a different page, such as "not the Jury table", and
 * takes their tokens for the procedure already bound. Each unused token is tried as the start of a
 * phrase: one function marks out its extent from the words alone, a second weighs those words
 * against the index entries, and only a phrase that passes both is taken.
 */
#include "ask/negated_pages.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ask/question_words.h"
#include "ask/value_context.h"
#include "ask/word_tables.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The words negated are at most this many: a longer clause says more than which page is not meant.
constexpr std::size_t kMaxNegatedWords = 4;

constexpr std::array<std::string_view, 5> kNegations = {"no", "not", "without", "rather", "instead"};
// Written between a negation and what it negates ("rather than just", "instead of the").
constexpr std::array<std::string_view, 8> kFillers = {"than", "of", "just", "simply",
                                                      "the",  "a",  "an",   "any"};
constexpr std::array<std::string_view, 6> kClauseEnds = {",", ".", ";", ":", "?", "!"};

bool is_word(std::span<const Token> tokens, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

}  // namespace

// Returns a half-open range that starts at the negation itself and ends before the clause end. For
// "not the Jury table ?" with i = 0, the filler moves first to 2 and the result is {0, 4}.
std::optional<std::pair<std::size_t, std::size_t>> negated_words_at(std::span<const Token> tokens,
                                                                    std::size_t i) {
  if (!is_word(tokens, i) || !in_table(kNegations, tokens[i].lower)) return std::nullopt;
  std::size_t k = i + 1;
  // On its own "rather" or "instead" negates nothing here; the "than" or "of" must follow
  // directly, and the filler loop then skips it.
  if (tokens[i].lower == "rather" && !(is_word(tokens, k) && tokens[k].lower == "than")) return std::nullopt;
  if (tokens[i].lower == "instead" && !(is_word(tokens, k) && tokens[k].lower == "of")) return std::nullopt;
  while (is_word(tokens, k) && in_table(kFillers, tokens[k].lower)) ++k;
  const std::size_t first = k;
  // The clause end is tested before the count, so four words and then a comma pass, while a fifth
  // word rejects the whole phrase instead of cutting it short. Any other non-word token rejects it
  // too.
  for (; k < tokens.size() && !in_table(kClauseEnds, tokens[k].text); ++k)
    if (!is_word(tokens, k) || k - first == kMaxNegatedWords) return std::nullopt;
  if (k == first) return std::nullopt;
  return std::pair{i, k};
}

// The entry must be an element of index.entries, not a copy, because siblings are told apart from
// it by address.
bool negates_another_page(const search::ReadingIndex& index, const search::CapabilityEntry& entry,
                          std::span<const Token> tokens, std::size_t i) {
  const std::optional<std::pair<std::size_t, std::size_t>> run = negated_words_at(tokens, i);
  if (!run) return false;
  const auto sibling_writes = [&](const std::string& w) {
    return std::any_of(index.entries.begin(), index.entries.end(), [&](const search::CapabilityEntry& other) {
      return &other != &entry && other.topic == entry.topic && capability_has_term(other, w);
    });
  };
  bool sibling = false;
  for (const std::string& piece : word_pieces(tokens.subspan(run->first + 1, run->second - run->first - 1))) {
    const std::string w = words::normalise_word(piece);
    if (words::is_stop_word(w) || in_table(kFillers, w)) continue;
    // A single word that this page also uses vetoes the phrase, even if a sibling on the same
    // topic has been matched already.
    if (capability_has_term(entry, w)) return false;
    sibling = sibling || sibling_writes(w);
  }
  // "X rather than Y", "X instead of Y": X is this page's own ("the Jury table rather than just
  // factoring").
  if (tokens[i].lower == "rather" || tokens[i].lower == "instead")
    return i > 0 && tokens[i - 1].kind == TokenKind::Word &&
           capability_has_term(entry, words::normalise_word(tokens[i - 1].lower));
  return sibling;
}

void take_negated_pages(Binding& b) {
  const auto own =
      std::find_if(b.index.entries.begin(), b.index.entries.end(),
                   [&](const search::CapabilityEntry& entry) { return entry.key == b.procedure.key; });
  if (own == b.index.entries.end()) return;
  for (std::size_t i = 0; i < b.tokens.size(); ++i)
    if (!b.used[i] && negates_another_page(b.index, *own, b.tokens, i))
      b.take(i, negated_words_at(b.tokens, i)->second);
}

}  // namespace ob::ask
