#include "search/domain_twins.h"

#include <algorithm>
#include <string>

#include "search/typed_values.h"
#include "words/word_normal_form.h"

namespace ob::search {
namespace {

constexpr float kLeastTwinShare = 0.4F;

// The name's content words without those that say a domain ("discrete", "discrete-time").
WordSet undomained_words(std::string_view name) {
  WordSet words;
  for (std::string& word : words::content_words(name))
    if (named_domain(word) == Domain::Unsaid) words.insert(std::move(word));
  return words;
}

float weight_of(const ReadingIndex& index, const WordSet& words) {
  float sum = 0.0F;
  for (const std::string& word : words) sum += index.word_weight(word);
  return sum;
}

// The weight of the words two names share over the weight of the words either writes.
float shared_share(const ReadingIndex& index, const WordSet& a, const WordSet& b) {
  WordSet shared;
  WordSet either = a;
  for (const std::string& word : b) {
    if (a.contains(word)) shared.insert(word);
    either.insert(word);
  }
  const float total = weight_of(index, either);
  return total > 0.0F ? weight_of(index, shared) / total : 0.0F;
}

// Two pages of different domains, one of which says its domain in its name: a domain that only
// keywords say ("continuous cycling" of the ultimate-gain tuning) makes no twins.
bool may_be_twins(const CapabilityEntry& a, const CapabilityEntry& b) {
  return a.domain != b.domain &&
         (named_domain(a.name) != Domain::Unsaid || named_domain(b.name) != Domain::Unsaid);
}

}  // namespace

void add_domain_twins(ReadingIndex& index) {
  std::vector<CapabilityEntry>& entries = index.entries;
  std::vector<WordSet> names;
  for (const CapabilityEntry& entry : entries) names.push_back(undomained_words(entry.name));
  std::vector<std::size_t> nearest(entries.size(), kNoTwin);
  std::vector<float> nearest_share(entries.size(), 0.0F);
  for (std::size_t a = 0; a < entries.size(); ++a)
    for (std::size_t b = 0; b < entries.size(); ++b) {
      if (!may_be_twins(entries[a], entries[b])) continue;
      const float share = shared_share(index, names[a], names[b]);
      if (share > nearest_share[a]) {
        nearest_share[a] = share;
        nearest[a] = b;
      }
    }
  for (std::size_t a = 0; a < entries.size(); ++a) {
    const std::size_t b = nearest[a];
    if (b != kNoTwin && nearest[b] == a && nearest_share[a] >= kLeastTwinShare) entries[a].twin = b;
  }
  for (CapabilityEntry& entry : entries)
    if (entry.twin != kNoTwin && entry.domain == Domain::Unsaid)
      entry.domain = entries[entry.twin].domain == Domain::Discrete ? Domain::Continuous : Domain::Discrete;
}

void carry_to_domain_twins(const ReadingIndex& index, Domain domain, std::vector<Candidate>& candidates) {
  if (domain == Domain::Unsaid) return;
  std::vector<float> carried(index.entries.size(), 0.0F);
  for (const Candidate& candidate : candidates) {
    const CapabilityEntry& entry = index.entries[candidate.entry];
    if (entry.twin != kNoTwin && entry.domain != domain) carried[entry.twin] = candidate.score;
  }
  for (Candidate& candidate : candidates) {
    candidate.score = std::max(candidate.score, carried[candidate.entry]);
    carried[candidate.entry] = 0.0F;
  }
  for (std::size_t entry = 0; entry < carried.size(); ++entry)
    if (carried[entry] > 0.0F) candidates.push_back(Candidate{entry, carried[entry]});
}

}  // namespace ob::search
