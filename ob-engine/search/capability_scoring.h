#pragma once
// Base scores of the capabilities for a query: per query word the best product of a term
// group's weight, a match's weight and the word's weight, plus the exact-name bonus.

#include <cstddef>
#include <span>
#include <vector>

#include "search/fuzzy_match.h"
#include "search/reading_index.h"

namespace ob::search {

using MatchLists = std::vector<std::vector<WordMatch>>;

struct Candidate {
  std::size_t entry;  // index into the reading index's entries
  float score;
};

// The capabilities scoring above zero, by score (larger first), then key in byte order.
std::vector<Candidate> score_capabilities(const ReadingIndex& index, const MatchLists& lists);

// Stable order by score, larger first, then by capability key in byte order.
void sort_candidates(const ReadingIndex& index, std::vector<Candidate>& candidates);

}  // namespace ob::search
