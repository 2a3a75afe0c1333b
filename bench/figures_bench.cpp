#include <benchmark/benchmark.h>

#include <string>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "framework/model_record.h"

namespace {

// The figure step after a Compute: the solve leaves its answer in this thread's cache, then the
// figure entry samples the capability again. Its sampling stops at 250 ms by construction.
void figures_after_solve(benchmark::State& state, const std::string& request) {
  const ob::core::Pack& model = ob::control::model();
  if (ob::figures::figure_entry(ob::control::model, request) == "[]") state.SkipWithError("no figures");
  for (auto _ : state) {
    state.PauseTiming();
    ob::core::engine_solve_json(model, request);
    state.ResumeTiming();
    std::string figures = ob::figures::figure_entry(ob::control::model, request);
    benchmark::DoNotOptimize(figures);
  }
}

// Input sweeps of a second-order step response.
void BM_FiguresInputSweep(benchmark::State& state) {
  figures_after_solve(
      state, R"({"key":"ctrl_second_order_step","inputs":{"zeta":"0.5","wn":"2","t":"1"},"target":null})");
}
BENCHMARK(BM_FiguresInputSweep)->Unit(benchmark::kMillisecond);

// Roots in the complex plane, traced as a denominator entry varies.
void BM_FiguresRoots(benchmark::State& state) {
  figures_after_solve(
      state, R"({"key":"ctrl_departure_angle","inputs":{"num":"1","den":"1, 2, 2, 0"},"target":null})");
}
BENCHMARK(BM_FiguresRoots)->Unit(benchmark::kMillisecond);

// The heat cells of a Lyapunov solution, beside the sweeps of its matrix entries.
void BM_FiguresHeatCells(benchmark::State& state) {
  figures_after_solve(state,
                      R"({"key":"ctrl_lyapunov","inputs":{"A":"-1 0; 0 -2","Q":"2 0; 0 4"},"target":null})");
}
BENCHMARK(BM_FiguresHeatCells)->Unit(benchmark::kMillisecond);

}  // namespace
