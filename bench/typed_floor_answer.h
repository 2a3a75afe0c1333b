#pragma once
// The typed floors' answers and their benchmarks. A floor writes its answer as text: every output
// number to the 12 significant digits the engine shows, in the order of the engine's outputs.
// "typed_floor/<case>" runs the floor twice an iteration, as the check harness runs a procedure
// twice (bench/measure-tables counts one iteration); "typed_floor_agreement/<case>" solves the
// case's request (octave_comparison_cases.tsv) through the engine once and stops the program when
// the two answers differ in a shown digit, so a floor cannot drift from what the engine computes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/solve_json.h"
#include "framework/model_record.h"
#include "json/reader.h"

namespace typed_floor {

class Answer {
 public:
  // x to 12 significant digits, a negative zero as 0.
  void number(double x) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.12g,", x + 0.0);
    text_ += digits;
  }
  void numbers(const std::vector<double>& xs) {
    for (double x : xs) number(x);
  }
  void verdict(bool yes) { text_ += yes ? "true," : "false,"; }
  std::string text() && { return std::move(text_); }

 private:
  std::string text_;
};

// A floor's answer, or nothing where the typed computation refused the case.
using Floor = std::function<std::optional<std::string>()>;

// The JSON request of the comparison case `name`.
inline std::string comparison_request(const std::string& name) {
  std::ifstream file(OB_OCTAVE_COMPARISON_CASES);
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(name + "\t")) continue;
    const std::size_t key = name.size() + 1, inputs = line.find('\t', key) + 1;
    return R"({"key":")" + line.substr(key, inputs - 1 - key) + R"(","inputs":)" +
           line.substr(inputs, line.find('\t', inputs) - inputs) + "}";
  }
  return {};
}

// An output value of the engine's answer as the floors write it: numbers, the parts of a complex
// number, verdicts, and the items of lists, depth first.
inline void write_output(const ob::json::Value& value, Answer& out) {
  if (value.is_bool()) {
    out.verdict(value.as_bool());
  } else if (value.is_number()) {
    out.number(*value.to_double());
  } else if (value.is_array()) {
    for (const ob::json::Value& item : value.items()) write_output(item, out);
  } else if (value.is_object()) {
    for (const auto& [part, x] : value.members()) write_output(x, out);
  }
}

// The engine's answer to the case, its outputs ([name, value, unit] each) written as a floor's.
inline std::string engine_answer(const std::string& name) {
  const std::string reply = ob::core::engine_solve_json(ob::control::model(), comparison_request(name));
  Answer out;
  if (const std::optional<ob::json::Value> answer = ob::json::read(reply)) {
    if (const ob::json::Value* values = answer->find("values"); values && values->is_array()) {
      for (const ob::json::Value& output : values->items()) {
        if (output.is_array() && output.items().size() > 1) write_output(output.items()[1], out);
      }
    }
  }
  return std::move(out).text();
}

inline void check_agreement(const std::string& name, const Floor& floor) {
  const std::optional<std::string> typed = floor();
  const std::string engine = engine_answer(name);
  if (typed && *typed == engine) return;
  std::fprintf(stderr, "typed_floor/%s: the floor answers\n  %s\nthe engine\n  %s\n", name.c_str(),
               typed ? typed->c_str() : "nothing", engine.c_str());
  std::abort();
}

inline void register_floor(const std::string& name, Floor floor) {
  benchmark::RegisterBenchmark(("typed_floor/" + name).c_str(), [floor](benchmark::State& state) {
    for (auto _ : state) {
      for (int run = 0; run < 2; ++run) {
        std::optional<std::string> answer = floor();
        if (!answer) {
          state.SkipWithError("the typed computation refused the case");
          return;
        }
        benchmark::DoNotOptimize(answer);
      }
    }
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("typed_floor_agreement/" + name).c_str(), [name,
                                                                           floor](benchmark::State& state) {
    check_agreement(name, floor);
    for (auto _ : state) {
    }
  })->Iterations(1);
}

}  // namespace typed_floor
