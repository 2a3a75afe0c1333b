// The engine's side of the comparison with GNU Octave: every case of octave_comparison_cases.tsv
// through the JSON solve entry, as tests/oracles/octave_comparison.py times it beside Octave's
// own calls. Benchmarks are named "octave_comparison/<case>".

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/solve_json.h"
#include "framework/model_record.h"

namespace {

// One usable row of the case table: the name ends the benchmark's name, and the request is the
// whole JSON text handed to the solver.
struct ComparisonCase {
  std::string name;
  std::string request;
};

// An empty field between two tabs is kept, but a tab at the very end adds none: "a\t\tb" gives
// three fields, "a\tb\t" two.
std::vector<std::string> tab_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

std::vector<ComparisonCase> read_cases() {
  std::vector<ComparisonCase> cases;
  std::ifstream file(OB_OCTAVE_COMPARISON_CASES);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = tab_fields(line);
    if (fields.size() < 3) continue;
    // The fields are spliced in unescaped, so the key must need no JSON escaping and the inputs
    // must already be JSON. Columns after the third are ignored.
    cases.push_back({fields[0], R"({"key":")" + fields[1] + R"(","inputs":)" + fields[2] + "}"});
  }
  return cases;
}

void solve_case(benchmark::State& state, const std::string& request) {
  const ob::core::Pack& pack = ob::control::model();
  // This untimed solve keeps a failing case from being timed as if it were an answer.
  if (ob::core::engine_solve_json(pack, request).find("\"SOLVED\"") == std::string::npos) {
    state.SkipWithError("the case is not solved");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ob::core::engine_solve_json(pack, request));
}

// The initializer registers the cases during static initialization, before main runs. Each lambda
// copies its request because the vector from read_cases() is gone once the loop ends.
const bool kRegistered = [] {
  for (const ComparisonCase& c : read_cases()) {
    benchmark::RegisterBenchmark(("octave_comparison/" + c.name).c_str(), [request = c.request](
                                                                              benchmark::State& state) {
      solve_case(state, request);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
