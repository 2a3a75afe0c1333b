#include "search/reading_index.h"

#include "search/index_building.h"
#include "search/pack_fingerprint.h"
#include "search/reading_index_cache.h"

namespace ob::search {

float ReadingIndex::word_weight(const std::string& word) const {
  const auto found = word_weights.find(word);
  return found == word_weights.end() ? 0.0F : found->second;
}

float TermTable::weight(const std::string& term) const {
  const auto found = weights.find(term);
  return found == weights.end() ? 0.0F : found->second;
}

SharedReadingIndex reading_index(const core::Pack& pack) {
  // Never freed: detached workers may search until the process ends.
  static ReadingIndexCache* const cache = new ReadingIndexCache;
  return cache->get(&pack, pack_fingerprint(pack), [&pack] { return build_reading_index(pack); });
}

}  // namespace ob::search
