#include <benchmark/benchmark.h>

#include <string>

#include "core/pack.h"
#include "core/solve_json.h"
#include "framework/body_registry.h"
#include "framework/dispatcher.h"
#include "framework/model_record.h"

namespace {

// Loading the built-in pack: parsing the embedded document and building every record.
void BM_LoadPack(benchmark::State& state) {
  for (auto _ : state) {
    ob::core::OrError<ob::core::Pack> pack = ob::core::load_pack();
    benchmark::DoNotOptimize(pack);
  }
}
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);

// A body that costs next to nothing, so the solve entry's own work is what is measured.
ob::rt::PyResult trivial_body(const ob::rt::ValueList& inputs) {
  return ob::rt::make_dict(
      {{ob::rt::make_str("alpha"), inputs.at(0)}, {ob::rt::make_str("T"), inputs.at(1)}});
}

ob::core::ProcedureOutcome trivial_dispatch(std::string_view key, const ob::core::ProcedureArgs& args) {
  return ob::control::run_procedure(trivial_body, ob::control::find_procedure_entry(key)->declared->inputs,
                                    args);
}

// The JSON solve entry end to end: reading the request, typing the inputs, dispatching to a
// body, the check harness's re-run, the answer and its JSON text.
void BM_SolveJsonTrivialBody(benchmark::State& state) {
  ob::core::Pack pack = ob::control::model();
  pack.dispatch = trivial_dispatch;
  const std::string request =
      R"({"key":"ctrl_lead_design","inputs":{"phi_max_deg":"30","w_m":"1"},"target":null})";
  if (ob::core::engine_solve_json(pack, request).find("\"SOLVED\"") == std::string::npos)
    state.SkipWithError("the trivial solve is not solved");
  for (auto _ : state) {
    std::string answer = ob::core::engine_solve_json(pack, request);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SolveJsonTrivialBody)->Unit(benchmark::kMicrosecond);

// A refused request: no body runs, the answer is built from the pack alone.
void BM_SolveJsonUnknownInput(benchmark::State& state) {
  const ob::core::Pack& pack = ob::control::model();
  const std::string request = R"({"key":"ctrl_lead_design","inputs":{"phi":"30"},"target":null})";
  for (auto _ : state) {
    std::string answer = ob::core::engine_solve_json(pack, request);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SolveJsonUnknownInput)->Unit(benchmark::kMicrosecond);

}  // namespace
