// The re module on a 10 kB text: a search that finds its match near the end, and findall and
// sub over the whole text (the compiled pattern comes from the per-thread cache).

#include <benchmark/benchmark.h>

#include <string>

#include "runtime/methods.h"
#include "runtime/re_module.h"

namespace {

using ob::rt::PyValue;

// About 10 kB of formula-like text with one "x = 42.5e3" at the end.
PyValue ten_kb_text() {
  std::string text;
  while (text.size() < 10'000) text += "2 a + 3 b - (c * d) / 7, ";
  text += "x = 42.5e3";
  return ob::rt::make_str(text);
}

void run_pattern_method(benchmark::State& state, const char* pattern, const char* method,
                        ob::rt::ValueList args) {
  for (auto _ : state) {
    ob::rt::PyResult compiled = ob::rt::re_compile(pattern);
    ob::rt::PyResult result = ob::rt::call_method(compiled.value(), method, args);
    benchmark::DoNotOptimize(result.ok());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10'000);
}

void BM_ReSearch10kB(benchmark::State& state) {
  run_pattern_method(state, R"(x\s*=\s*([-+]?\d+\.?\d*(?:[eE][-+]?\d+)?))", "search", {ten_kb_text()});
}
BENCHMARK(BM_ReSearch10kB);

void BM_ReFindall10kB(benchmark::State& state) {
  run_pattern_method(state, R"(\d+)", "findall", {ten_kb_text()});
}
BENCHMARK(BM_ReFindall10kB);

void BM_ReSub10kB(benchmark::State& state) {
  run_pattern_method(state, R"((\d)\s*(?![eE][-+]?\d)([A-Za-z(]))", "sub",
                     {ob::rt::make_str(R"(\1*\2)"), ten_kb_text()});
}
BENCHMARK(BM_ReSub10kB);

}  // namespace
