#include "search/capability_scoring.h"

#include <algorithm>
#include <unordered_set>

namespace ob::search {
namespace {

constexpr float kExactNameBonus = 4.0F;

// The best group weight × match weight × word weight of one list for one capability.
float best_product(const ReadingIndex& index, const CapabilityEntry& entry, const std::vector<WordMatch>& list) {
  float best = 0.0F;
  for (const WordMatch& match : list) {
    const float word_weight = index.word_weight(match.text);
    for (const TermGroup& group : entry.term_groups) {
      if (!group.words.contains(match.text)) continue;
      const float product = group.weight * match.weight * word_weight;
      if (product > best) best = product;  // a NaN product never wins
    }
  }
  return best;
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
  std::vector<Candidate> candidates;
  for (std::size_t c = 0; c < index.entries.size(); ++c) {
    float base = 0.0F;
    for (const std::vector<WordMatch>& list : lists) base += best_product(index, index.entries[c], list);
    if (base > 0.0F) candidates.push_back(Candidate{c, base});
  }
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
