#include "search/reading_index.h"

#include "search/index_building.h"
#include "search/pack_fingerprint.h"
#include "search/reading_index_cache.h"
#include "words/word_normal_form.h"

namespace ob::search {

float ReadingIndex::word_weight(const std::string& word) const {
  const auto found = word_weights.find(word);
  return found == word_weights.end() ? 0.0F : found->second;
}

bool ReadingIndex::to_writes_direction(const std::string& before, const std::string& after) const {
  if (symbol_words.contains(words::normalise_word(before))) return true;
  return !after.empty() && !words::is_stop_word(before) && !words::is_stop_word(after);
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
