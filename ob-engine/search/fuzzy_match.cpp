/*
 * Weighs how likely a query word means each vocabulary word. Every vocabulary word is tried as an
 * exact match, then as a word the query word begins, then as a near miss, and the first case that
 * applies sets its weight. Near misses go through a length check before the edit distance, which
 * works on decoded characters rather than bytes, so an accented letter counts as one edit.
 */
#include "search/fuzzy_match.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "text/utf8.h"

namespace ob::search {
namespace {

constexpr std::size_t kCompared = 40;  // characters of each word that the edit distance sees
constexpr std::size_t kShortestNearMiss = 4;
constexpr std::size_t kLongerWord = 7;  // from here two edits reach a word, below one
constexpr float kTypedPrefix = 0.85F;
constexpr float kOneEdit = 0.65F;
constexpr float kTwoEdits = 0.5F;

struct Prefix {
  std::array<char32_t, kCompared> chars{};
  std::size_t size = 0;
};

Prefix first_chars(std::string_view word) {
  Prefix prefix;
  // The loop has no step of its own, since next_code_point moves `i` past each character it reads.
  for (std::size_t i = 0; i < word.size() && prefix.size < kCompared;)
    prefix.chars[prefix.size++] = text::next_code_point(word, i);
  return prefix;
}

// The Levenshtein distance when it is at most `limit`; limit + 1 otherwise. Stops at the first
// row whose every entry exceeds the limit.
std::size_t bounded_distance(const Prefix& a, const Prefix& b, std::size_t limit) {
  std::array<std::size_t, kCompared + 1> row{};
  std::array<std::size_t, kCompared + 1> next{};
  for (std::size_t j = 0; j <= b.size; ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size; ++i) {
    next[0] = i;
    std::size_t row_min = next[0];
    for (std::size_t j = 1; j <= b.size; ++j) {
      const std::size_t substitution = row[j - 1] + (a.chars[i - 1] == b.chars[j - 1] ? 0 : 1);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, substitution});
      row_min = std::min(row_min, next[j]);
    }
    // Row minima never fall from one row to the next, so no later row can come back within the
    // limit.
    if (row_min > limit) return limit + 1;
    row = next;
  }
  return row[b.size];
}

float near_miss_weight(const Prefix& word, std::string_view candidate, std::size_t limit) {
  const std::size_t candidate_size = std::min(text::code_point_count(candidate), kCompared);
  const std::size_t gap =
      word.size > candidate_size ? word.size - candidate_size : candidate_size - word.size;
  // Each insertion or deletion changes the length by one, so a larger gap already rules the word
  // out.
  if (gap > limit) return 0.0F;
  const std::size_t distance = bounded_distance(word, first_chars(candidate), limit);
  if (distance > limit) return 0.0F;
  // Distance 0 arises for words that differ only after their first 40 characters.
  return distance <= 1 ? kOneEdit : kTwoEdits;
}

// A swap of neighbours costs two edits: "dampign" (7) reaches "damping" at 0.5, while "gian" (4)
// misses "gain".
std::size_t edit_limit(std::size_t characters) {
  return characters < kLongerWord ? 1 : 2;
}

}  // namespace

bool within_edit_reach(std::string_view word, std::string_view candidate) {
  const std::size_t n = text::code_point_count(word);
  return n >= kShortestNearMiss && near_miss_weight(first_chars(word), candidate, edit_limit(n)) > 0.0F;
}

std::vector<WordMatch> fuzzy_match(std::span<const std::string> vocabulary, std::string_view word,
                                   bool typing) {
  std::vector<WordMatch> matches;
  const std::size_t n = text::code_point_count(word);
  const float prefix_weight = typing ? kTypedPrefix : kFinishedPrefixWeight;
  const std::size_t limit = edit_limit(n);
  const Prefix compared = first_chars(word);
  for (const std::string& v : vocabulary) {
    float weight = 0.0F;
    if (v == word) {
      // Two characters count as a beginning only while typing: "st" then finds "step", but a
      // finished "st" does not.
      weight = kExactWeight;
    } else if (n >= 2 && v.starts_with(word) && (n >= 3 || typing)) {
      weight = prefix_weight;
    } else if (n >= kShortestNearMiss) {
      weight = near_miss_weight(compared, v, limit);
    }
    if (weight > 0.0F) matches.push_back(WordMatch{v, weight});
  }
  std::stable_sort(matches.begin(), matches.end(), [](const WordMatch& a, const WordMatch& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.text < b.text;
  });
  // Cutting after the sort keeps the strongest matches.
  if (matches.size() > kMaxWordMatches) matches.resize(kMaxWordMatches);
  return matches;
}

}  // namespace ob::search
