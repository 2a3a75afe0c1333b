#pragma once
// The desktop side of the capability search: the engine's results as hits with the model
// index's titles and topics, in the desktop's order, and a one-entry cache of the last answer so
// that the search box, which asks on every frame, costs nothing while its text stays the same.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/breakable_mutex.h"

namespace ob::desktop {

struct SearchHit {
  std::string key;
  std::string title;
  std::string topic;          // may be empty
  std::string model_display;  // the display name of the hit's model
  std::string_view model_id;  // a static text: the registered model's id
  float score = 0.0f;         // 0 when the engine gave none

  bool operator==(const SearchHit&) const = default;
};

// Higher score first (equal or incomparable scores tie), then model id, then key, in byte order.
// Stable: hits that tie keep their order.
void sort_hits(std::vector<SearchHit>& hits);

// A hit with the title and topic of the model index's entry for the key; without one, the
// engine's name (the key when that is empty) and the engine's topic.
SearchHit make_hit(std::string_view model_id, std::string key, std::string_view engine_name,
                   std::string_view engine_topic, float score);

// The engine's capability search: a query and a limit in, the JSON array of results out.
using EngineSearch = std::function<std::string(std::string_view query, std::size_t limit)>;

// The search with its one-entry cache. A query is taken without its leading white space; its
// trailing white space stays, since the engine reads it as the last word being finished.
class DesktopSearch {
 public:
  explicit DesktopSearch(EngineSearch engine) : engine_(std::move(engine)) {}

  // At most `limit` hits, best first; empty for a blank query or no match. Never fails.
  std::vector<SearchHit> search(std::string_view query, std::size_t limit);

  base::BreakableMutex& mutex() { return mutex_; }

 private:
  struct Entry {
    std::string query;
    std::size_t limit;
    std::vector<SearchHit> hits;
  };

  EngineSearch engine_;
  base::BreakableMutex mutex_;
  std::optional<Entry> last_;
};

// The hits of the engine's JSON results, sorted and cut to `limit`. Text that is not a JSON
// array gives none; elements without a string key are skipped.
std::vector<SearchHit> hits_from_results(std::string_view results_json, std::size_t limit);

// The program's search on the built-in model, shared by the window and the self-test.
std::vector<SearchHit> search(std::string_view query, std::size_t limit);

}  // namespace ob::desktop
