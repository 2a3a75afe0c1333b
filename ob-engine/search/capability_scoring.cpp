#include "search/capability_scoring.h"

#include <algorithm>
#include <unordered_set>

namespace ob::search {
namespace {

constexpr float kExactNameBonus = 4.0F;

// Adds each list's best product group weight × match weight × word weight to the capabilities
// it reaches. Products grow with the group weight, so the heaviest group holding a word gives
// that word's best product.
void add_best_products(const ReadingIndex& index, const MatchLists& lists, std::vector<float>& base) {
  std::vector<float> best(index.entries.size());
  for (const std::vector<WordMatch>& list : lists) {
    std::fill(best.begin(), best.end(), 0.0F);
    for (const WordMatch& match : list) {
      const auto postings = index.postings.find(match.text);
      if (postings == index.postings.end()) continue;
      const float word_weight = index.word_weight(match.text);
      for (const Posting& posting : postings->second) {
        const float product = posting.group_weight * match.weight * word_weight;
        if (product > best[posting.entry]) best[posting.entry] = product;  // a NaN product never wins
      }
    }
    for (std::size_t c = 0; c < base.size(); ++c) base[c] += best[c];
  }
}

std::unordered_set<std::string> exact_words(const MatchLists& lists) {
  std::unordered_set<std::string> exact;
  for (const std::vector<WordMatch>& list : lists)
    for (const WordMatch& match : list)
      if (match.weight >= 1.0F) exact.insert(match.text);
  return exact;
}

}  // namespace

void sort_candidates(const ReadingIndex& index, std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.entry].key < index.entries[b.entry].key;
  });
}

std::vector<Candidate> score_capabilities(const ReadingIndex& index, const MatchLists& lists) {
  std::vector<float> base(index.entries.size());
  add_best_products(index, lists, base);
  std::vector<Candidate> candidates;
  for (std::size_t c = 0; c < base.size(); ++c)
    if (base[c] > 0.0F) candidates.push_back(Candidate{c, base[c]});
  const std::unordered_set<std::string> exact = exact_words(lists);
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words[candidate.entry];
    if (!(name.name_weight > 0.0F)) continue;
    float typed = 0.0F;
    for (const std::string& word : name.words)
      if (exact.contains(word)) typed += index.word_weight(word);
    candidate.score = typed * kExactNameBonus / name.name_weight + candidate.score;
  }
  sort_candidates(index, candidates);
  return candidates;
}

}  // namespace ob::search
