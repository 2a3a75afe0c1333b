// Float text: format(x, ".12g"), repr(x) and round12 against the C library and std::to_chars.
// round12 (".12g", then read back as a float) runs for every reported number.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "runtime/format_spec.h"
#include "runtime/number_builtins.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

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

template <class F>
void over_samples(benchmark::State& state, F f) {
  const auto& values = sample_doubles();
  std::size_t k = 0;
  for (auto _ : state) {
    f(values[k]);
    k = (k + 1) % values.size();
  }
}

void BM_FormatValue12g(benchmark::State& state) {
  over_samples(state,
               [](double x) { benchmark::DoNotOptimize(format_value(PyValue::from_float(x), ".12g")); });
}
BENCHMARK(BM_FormatValue12g);

void BM_Round12(benchmark::State& state) {
  over_samples(state, [](double x) {
    PyResult text = format_value(PyValue::from_float(x), ".12g");
    benchmark::DoNotOptimize(builtin_float(text.value()));
  });
}
BENCHMARK(BM_Round12);

void BM_FloatRepr(benchmark::State& state) {
  over_samples(state, [](double x) { benchmark::DoNotOptimize(float_repr(x)); });
}
BENCHMARK(BM_FloatRepr);

void BM_Snprintf12g(benchmark::State& state) {
  over_samples(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.12g", x));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_Snprintf12g);

void BM_ToCharsGeneral12(benchmark::State& state) {
  over_samples(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 12));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_ToCharsGeneral12);

void BM_ToCharsShortest(benchmark::State& state) {
  over_samples(state, [](double x) {
    char buffer[32];
    benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, x));
    benchmark::DoNotOptimize(buffer);
  });
}
BENCHMARK(BM_ToCharsShortest);

}  // namespace
}  // namespace ob::rt
