#pragma once
// The vocabulary words that a typed, unfinished or misspelt query word may mean: exact words,
// words it begins, and words within one or two edits, each with how sure the match is.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ob::search {

inline constexpr std::size_t kMaxWordMatches = 40;
inline constexpr float kExactWeight = 1.0F;
inline constexpr float kFinishedPrefixWeight = 0.7F;  // a word that a finished query word begins

struct WordMatch {
  std::string text;  // the vocabulary word
  float weight;      // 1.0 exact, 0.85 or 0.7 prefix, 0.65 or 0.5 near miss
};

// `word` is normalised; `typing` marks the word the user is still typing. At most 40 matches,
// by weight (larger first), then by text in byte order.
std::vector<WordMatch> fuzzy_match(std::span<const std::string> vocabulary, std::string_view word,
                                   bool typing);

// Whether `candidate` is a near miss of `word`: the word has four characters or more and the two
// are within one edit below seven characters, two from seven.
bool within_edit_reach(std::string_view word, std::string_view candidate);

}  // namespace ob::search
