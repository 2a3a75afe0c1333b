#include "search/reading_index.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "search/index_building.h"
#include "search/pack_fingerprint.h"
#include "search/reading_index_cache.h"
#include "words/word_normal_form.h"

namespace ob::search {

float ReadingIndex::word_weight(const std::string& word) const {
  const auto found = word_weights.find(word);
  return found == word_weights.end() ? 0.0F : found->second;
}

namespace {

// "need to keep", "want to know": the "to" of a verb that a purpose follows.
bool takes_purpose(const std::string& word) {
  constexpr std::string_view kVerbs[] = {"need",   "needs", "needed", "want", "wants",
                                         "wanted", "able",  "order",  "used"};
  return std::find(std::begin(kVerbs), std::end(kVerbs), word) != std::end(kVerbs);
}

// "gains to get", "K to put the poles": the verb of a purpose after "to".
bool is_purpose(const std::string& word) {
  constexpr std::string_view kVerbs[] = {"get",   "put",  "make", "keep", "reach", "achieve",
                                         "place", "meet", "hold", "stay", "avoid"};
  return std::find(std::begin(kVerbs), std::end(kVerbs), word) != std::end(kVerbs);
}

}  // namespace

bool ReadingIndex::to_writes_direction(const std::string& before, const std::string& after) const {
  if (is_purpose(after)) return false;
  if (symbol_words.contains(words::normalise_word(before))) return true;
  return !after.empty() && !words::is_stop_word(before) && !words::is_stop_word(after) &&
         !takes_purpose(before);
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
