#include <benchmark/benchmark.h>

#include <string>

#include "ask/ask_entry.h"
#include "framework/model_record.h"

namespace {

// One question through the question reader, solve included, with the reading index cached.
// Target: each under 1 ms.
void ask_repeatedly(benchmark::State& state, const std::string& question) {
  const ob::core::Pack& pack = ob::control::model();
  ob::ask::ask_question(pack, question);  // builds the index, as the warm-up does
  for (auto _ : state) {
    ob::json::Value result = ob::ask::ask_question(pack, question);
    benchmark::DoNotOptimize(result);
  }
}

void BM_AskDocumentedForm(benchmark::State& state) {
  ask_repeatedly(state, "peak time: zeta = 0.6, wn = 5");
}
BENCHMARK(BM_AskDocumentedForm)->Unit(benchmark::kMicrosecond);

void BM_AskFreeQuestion(benchmark::State& state) {
  ask_repeatedly(state,
                 "What is the peak time of a system with damping ratio 0.6 and natural frequency 5 rad/s?");
}
BENCHMARK(BM_AskFreeQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace
