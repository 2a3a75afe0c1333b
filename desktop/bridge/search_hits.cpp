/*
 * Turns the engine's JSON answer into hits for the search box. A query loses its leading white
 * space and is looked up in the cache; on a miss the engine's text is parsed, usable elements get
 * titles and topics from the model index, and the list is sorted, cut and stored. The cache entry
 * is shared state, read and written only under the mutex.
 */
#include "bridge/search_hits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bridge/model_index.h"
#include "bridge/model_table.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "search/search_entry.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

// The query from its first character that is not white space.
std::string_view without_leading_white_space(std::string_view query) {
  // Starts at the end, so a query of nothing but white space yields an empty view; "  cap " yields
  // "cap ".
  std::size_t start = query.size();
  bool found = false;
  text::for_each_code_point(query, [&](char32_t c, std::size_t offset, std::size_t) {
    if (!found && !text::is_white_space(c)) {
      found = true;
      start = offset;
    }
  });
  return query.substr(start);
}

bool hit_before(const SearchHit& a, const SearchHit& b) {
  if (a.score > b.score) return true;
  if (b.score > a.score) return false;  // equal scores and NaN fall through
  if (a.model_id != b.model_id) return a.model_id < b.model_id;
  return a.key < b.key;
}

// A missing, non-numeric or non-finite score counts as 0, which keeps a NaN in the results out of
// the sort.
float score_member(const json::Value& element) {
  const json::Value* found = element.find("score");
  if (found == nullptr || !found->is_number()) return 0.0f;
  const std::optional<double> score = found->to_double();
  return score && std::isfinite(*score) ? static_cast<float>(*score) : 0.0f;
}

}  // namespace

void sort_hits(std::vector<SearchHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(), hit_before);
}

SearchHit make_hit(std::string_view model_id, std::string key, std::string_view engine_name,
                   std::string_view engine_topic, float score) {
  SearchHit hit{std::move(key),        std::string(), std::string(engine_topic),
                std::string(model_id), model_id,      score};
  const IndexModel* model = find_index_model(model_index(), model_id);
  if (model != nullptr) hit.model_display = model->display;
  if (model != nullptr) {
    for (const IndexTopic& topic : model->topics) {
      // Compares with hit.key because key was moved from when the hit was built.
      const auto cap = std::find_if(topic.caps.begin(), topic.caps.end(),
                                    [&](const IndexCapability& c) { return c.key == hit.key; });
      if (cap == topic.caps.end()) continue;
      hit.title = cap->title;
      hit.topic = topic.name;
      return hit;
    }
  }
  // Reached when the model is not in the index or none of its topics has the key; in the second
  // case model_display is already set.
  hit.title = engine_name.empty() ? hit.key : std::string(engine_name);
  return hit;
}

std::vector<SearchHit> hits_from_results(std::string_view results_json, std::size_t limit) {
  std::vector<SearchHit> hits;
  const std::optional<json::Value> results = json::read(results_json);
  if (!results || !results->is_array()) return hits;
  for (const json::Value& element : results->items()) {
    const json::Value* key = element.find("key");
    if (key == nullptr || !key->is_string()) continue;
    hits.push_back(make_hit(kOwnModelId, key->as_string(), json::string_member(element, "name").value_or(""),
                            json::string_member(element, "topic").value_or(""), score_member(element)));
  }
  // Sorting comes before the cut: with a limit of 2, scores 0.2, 0.9, 0.5 leave 0.9 and 0.5.
  sort_hits(hits);
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::vector<SearchHit> DesktopSearch::search(std::string_view query, std::size_t limit) {
  const std::string_view q = without_leading_white_space(query);
  if (text::trim_white_space(q).empty()) return {};
  {
    base::BreakableMutex::Guard guard(mutex_);
    // A broken mutex only turns the cache off: the search still runs and its answer is not stored.
    if (!guard.broken() && last_ && last_->query == q && last_->limit == limit) return last_->hits;
  }
  // The engine runs with the mutex released, so a slow search does not hold up a cached answer.
  // Two callers may both miss; the later to finish leaves its entry.
  std::vector<SearchHit> hits = hits_from_results(engine_(q, limit), limit);
  base::BreakableMutex::Guard guard(mutex_);
  if (!guard.broken()) last_ = Entry{std::string(q), limit, hits};
  return hits;
}

std::vector<SearchHit> search(std::string_view query, std::size_t limit) {
  static DesktopSearch shared([](std::string_view q, std::size_t n) {
    control::model_force();
    return search::search_capabilities(control::model(), q, n);
  });
  return shared.search(query, limit);
}

}  // namespace ob::desktop
