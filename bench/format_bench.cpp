// Float text: format(x, ".12g"), repr(x) and round12 next to the C library and std::to_chars.
// round12 (".12g", then read back as a float) runs for every reported number. The C library's
// snprintf("%.12g") runs first; the runtime's rows report "x_snprintf", their time per
// operation over its time.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "runtime/format_spec.h"
#include "runtime/number_builtins.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

using Clock = std::chrono::steady_clock;

// Magnitudes spread evenly over 1e-12 .. 1e12 with random signs and mantissas.
const std::vector<double>& sample_doubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    std::vector<double> out(4096);
    for (double& x : out) x = (random() & 1 ? -1.0 : 1.0) * std::pow(10.0, exponent(random));
    return out;
  }();
  return values;
}

double snprintf_nanoseconds = 0.0;

// Runs f over the samples; returns nanoseconds per call.
template <class F>
double over_samples(benchmark::State& state, F f) {
  const auto& values = sample_doubles();
  std::size_t k = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    f(values[k]);
    k = (k + 1) % values.size();
  }
  const double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return state.iterations() ? elapsed / static_cast<double>(state.iterations()) : 0.0;
}

template <class F>
void against_snprintf(benchmark::State& state, F f) {
  const double nanoseconds = over_samples(state, f);
  if (snprintf_nanoseconds > 0.0) state.counters["x_snprintf"] = nanoseconds / snprintf_nanoseconds;
}

void BM_Snprintf12g(benchmark::State& state) {
  snprintf_nanoseconds = over_samples(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.12g", x));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_Snprintf12g);

void BM_ToCharsGeneral12(benchmark::State& state) {
  against_snprintf(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 12));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_ToCharsGeneral12);

void BM_ToCharsShortest(benchmark::State& state) {
  against_snprintf(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, x));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_ToCharsShortest);

void BM_FormatValue12g(benchmark::State& state) {
  against_snprintf(state,
                   [](double x) { benchmark::DoNotOptimize(format_value(PyValue::from_float(x), ".12g")); });
}
BENCHMARK(BM_FormatValue12g);

void BM_FloatRepr(benchmark::State& state) {
  against_snprintf(state, [](double x) { benchmark::DoNotOptimize(float_repr(x)); });
}
BENCHMARK(BM_FloatRepr);

void BM_Round12(benchmark::State& state) {
  against_snprintf(state, [](double x) {
    PyResult text = format_value(PyValue::from_float(x), ".12g");
    benchmark::DoNotOptimize(builtin_float(text.value()));
  });
}
BENCHMARK(BM_Round12);

}  // namespace
}  // namespace ob::rt
