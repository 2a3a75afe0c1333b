// The self-test over the built-in model: its total time (every worked example through the
// compute bridge, then the question and formula checks), with the report written to nowhere.
// The 97 solves must stay well under a second on two cores.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "selftest/selftest.h"

namespace {

double indexed_capabilities(const ob::desktop::SelftestSetup& setup) {
  std::size_t count = 0;
  for (const ob::desktop::IndexModel& model : *setup.index) {
    for (const ob::desktop::IndexTopic& topic : model.topics) count += topic.caps.size();
  }
  return static_cast<double>(count);
}

void BM_SelftestTotal(benchmark::State& state) {
  ob::desktop::SelftestSetup setup = ob::desktop::builtin_selftest_setup();
  setup.threads = static_cast<unsigned>(state.range(0));
  setup.verbose = false;
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  int code = 0;
  for (auto _ : state) code = ob::desktop::run_selftest_with(setup, nowhere, nowhere);
  std::fclose(nowhere);
  state.counters["exit_code"] = code;
  state.counters["capabilities_per_s"] = benchmark::Counter(
      indexed_capabilities(setup) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelftestTotal)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
