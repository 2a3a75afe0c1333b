#include <benchmark/benchmark.h>

#include <string>

#include "framework/model_record.h"
#include "search/index_building.h"
#include "search/search_entry.h"

namespace {

// Building the built-in pack's reading index (target: under 20 ms).
void BM_BuildReadingIndex(benchmark::State& state) {
  const ob::core::Pack& pack = ob::control::model();
  for (auto _ : state) {
    ob::search::ReadingIndex index = ob::search::build_reading_index(pack);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_BuildReadingIndex)->Unit(benchmark::kMillisecond);

// The search after each keystroke while "stability margin" is typed (the argument is the number
// of characters typed), the index cached, with the search box's limit of 60. Target: each under
// 200 us.
void BM_SearchPerKeystroke(benchmark::State& state) {
  const ob::core::Pack& pack = ob::control::model();
  const std::string typed =
      std::string("stability margin").substr(0, static_cast<std::size_t>(state.range(0)));
  ob::search::search_capabilities(pack, "energy", 1);  // builds the index, as the warm-up does
  for (auto _ : state) {
    std::string hits = ob::search::search_capabilities(pack, typed, 60);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_SearchPerKeystroke)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);

}  // namespace
