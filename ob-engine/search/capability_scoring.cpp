/*
 * Turns the matches of each query word into figures per index entry by following the postings of
 * the matched terms. score_capabilities keeps the entries whose sum from best_products is above
 * zero, then adds the exact-name bonus and sorts, so the bonus can reorder candidates but never
 * bring one in. held_shares follows postings the same way but answers with a fraction of the
 * query's weight. Posting entries index arrays of `entries` elements, so each must be below that
 * count.
 */
#include "search/capability_scoring.h"

#include <algorithm>
#include <unordered_set>

namespace ob::search {
namespace {

constexpr float kExactNameBonus = 4.0F;

// Pools the full-weight matches of all lists in a set, so a term matched by two query words counts
// once.
std::unordered_set<std::string> exact_words(const MatchLists& lists) {
  std::unordered_set<std::string> exact;
  for (const std::vector<WordMatch>& list : lists)
    for (const WordMatch& match : list)
      if (match.weight >= 1.0F) exact.insert(match.text);
  return exact;
}

}  // namespace

// Products grow with the group weight, so the heaviest group holding a term gives that term's
// best product.
std::vector<float> best_products(std::size_t entries, const Postings& postings,
                                 const std::unordered_map<std::string, float>& weights,
                                 const MatchLists& lists) {
  std::vector<float> sums(entries);
  std::vector<float> best(entries);
  for (const std::vector<WordMatch>& list : lists) {
    // The best is kept per list, so several matches of one query word do not add up: products 2
    // and 3 give an entry 3, and a second list's 1.5 makes it 4.5.
    std::fill(best.begin(), best.end(), 0.0F);
    for (const WordMatch& match : list) {
      const auto found = postings.find(match.text);
      if (found == postings.end()) continue;
      const auto weight = weights.find(match.text);
      const float term_weight = weight == weights.end() ? 0.0F : weight->second;
      for (const Posting& posting : found->second) {
        const float product = posting.group_weight * match.weight * term_weight;
        if (product > best[posting.entry]) best[posting.entry] = product;  // a NaN product never wins
      }
    }
    for (std::size_t c = 0; c < entries; ++c) sums[c] += best[c];
  }
  return sums;
}

std::vector<float> held_shares(std::size_t entries, const Postings& postings,
                               const std::unordered_map<std::string, float>& weights, const MatchLists& lists,
                               const HoldsAsWritten& as_written) {
  std::vector<float> held(entries);
  std::vector<char> holds(entries);
  float total = 0.0F;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const std::vector<WordMatch>& list = lists[l];
    std::fill(holds.begin(), holds.end(), 0);
    float list_weight = 0.0F;
    for (const WordMatch& match : list) {
      const auto found = postings.find(match.text);
      // A term without postings adds no weight, so a query word unknown to the model does not
      // lower the shares.
      if (found == postings.end()) continue;
      const auto weight = weights.find(match.text);
      list_weight = std::max(list_weight, match.weight * (weight == weights.end() ? 0.0F : weight->second));
      for (const Posting& posting : found->second) holds[posting.entry] = 1;
    }
    total += list_weight;
    // The list's weight is already in the total, so an entry that fails here loses share: with
    // lists weighing 2 and 1, holding only the first gives 2/3.
    for (std::size_t c = 0; c < entries; ++c)
      if (holds[c] != 0 && as_written(l, c)) held[c] += list_weight;
  }
  // No list carried weight, and dividing by the total would be a division by zero.
  if (!(total > 0.0F)) return std::vector<float>(entries, 1.0F);
  for (float& share : held) share /= total;
  return held;
}

void sort_candidates(const ReadingIndex& index, std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    // Equal scores fall through to the key, which makes the order of ties independent of the order
    // of the input unless the keys are equal too.
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.entry].key < index.entries[b.entry].key;
  });
}

std::vector<Candidate> score_capabilities(const ReadingIndex& index, const MatchLists& lists) {
  const std::vector<float> base =
      best_products(index.entries.size(), index.postings, index.word_weights, lists);
  std::vector<Candidate> candidates;
  for (std::size_t c = 0; c < base.size(); ++c)
    if (base[c] > 0.0F) candidates.push_back(Candidate{c, base[c]});
  const std::unordered_set<std::string> exact = exact_words(lists);
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words[candidate.entry];
    // Without a positive name weight the bonus has no divisor, and the candidate keeps its base
    // score.
    if (!(name.name_weight > 0.0F)) continue;
    float typed = 0.0F;
    for (const std::string& word : name.words)
      if (exact.contains(word)) typed += index.word_weight(word);
    // The bonus is the typed part of the name's weight times 4: typed 2 of a name weight of 3 adds
    // about 2.67.
    candidate.score = typed * kExactNameBonus / name.name_weight + candidate.score;
  }
  sort_candidates(index, candidates);
  return candidates;
}

}  // namespace ob::search
