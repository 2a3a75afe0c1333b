// Raw bytes as a query to the capability search of the built-in model: the first byte picks
// the limit, the rest is the query (any Unicode, invalid UTF-8, control characters, brackets).
// Whatever the query, the search must answer with a JSON array of at most `limit` results,
// each with a key and a finite score, best first.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "framework/model_record.h"
#include "json/reader.h"
#include "search/search_entry.h"

namespace {

double score_of(const ob::json::Value& result) {
  const ob::json::Value* key = result.find("key");
  const ob::json::Value* score = result.find("score");
  if (key == nullptr || !key->is_string() || score == nullptr || !score->is_number()) std::abort();
  const std::optional<double> value = score->to_double();
  if (!value || !std::isfinite(*value)) std::abort();
  return *value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t limit = data[0] % 64;
  const std::string_view query(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::optional<ob::json::Value> results =
      ob::json::read(ob::search::search_capabilities(ob::control::model(), query, limit));
  if (!results || !results->is_array() || results->items().size() > limit) std::abort();
  double previous = INFINITY;
  for (const ob::json::Value& result : results->items()) {
    const double score = score_of(result);
    if (score > previous) std::abort();
    previous = score;
  }
  return 0;
}
