#pragma once
// Base scores of the capabilities for a query: per query word the best product of a term
// group's weight, a match's weight and the word's weight, plus the exact-name bonus.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/fuzzy_match.h"
#include "search/reading_index.h"

namespace ob::search {

using MatchLists = std::vector<std::vector<WordMatch>>;

struct Candidate {
  std::size_t entry;  // index into the reading index's entries
  float score;
};

using Postings = std::unordered_map<std::string, std::vector<Posting>>;

// Per capability, the sum over the lists of each list's best product of a term group's weight, a
// match's weight and the matched term's weight, the terms looked up in `postings` and `weights`.
std::vector<float> best_products(std::size_t entries, const Postings& postings,
                                 const std::unordered_map<std::string, float>& weights,
                                 const MatchLists& lists);

// Whether the capability (second) holds the list (first) as the query writes it.
using HoldsAsWritten = std::function<bool(std::size_t, std::size_t)>;

// Per capability, the share of the lists' weight that it holds: a list weighs its best match's
// weight times that word's weight, and a capability holds it when one of its matched words is
// the capability's and `as_written` says so. 1 for every capability when no list matches a word
// of the model.
std::vector<float> held_shares(std::size_t entries, const Postings& postings,
                               const std::unordered_map<std::string, float>& weights, const MatchLists& lists,
                               const HoldsAsWritten& as_written);

// The capabilities scoring above zero, by score (larger first), then key in byte order.
std::vector<Candidate> score_capabilities(const ReadingIndex& index, const MatchLists& lists);

// Stable order by score, larger first, then by capability key in byte order.
void sort_candidates(const ReadingIndex& index, std::vector<Candidate>& candidates);

}  // namespace ob::search
