// The formula reader on a formula of the full 300 characters in everyday notation: all five
// stages, from the rewrites through the re module to the canonical expression.

#include <benchmark/benchmark.h>

#include <string>

#include "formula/read_formula.h"
#include "text/utf8.h"

namespace {

// Typographic characters, function powers, juxtaposed factors, decimals and roots; padded
// with blanks to the reader's limit.
std::string longest_formula() {
  std::string text =
      "3.5 x\u00b2\u00b7y    \u2212  2.25 (x + 1)(t \u2212 1)\u00b3    +  sin^2(\u03c0\u00b7t) \u00b7 cos(2 "
      "t)    +  "
      "exp(\u2212x / 4) \u00b7 sqrt(y^2 + 1)    \u2212  ln(z + 1) / (t^2 + 1)    +  [arctan(x) \u2212 tanh(y "
      "/ 3)]^2    "
      "+  0.125e-2 xyz    +  1_000 / (x + y + z)";
  text.append(300 - ob::text::code_point_count(text), ' ');
  return text;
}

void BM_ReadFormula300(benchmark::State& state) {
  const std::string text = longest_formula();
  if (!ob::formula::read_formula(text).ok()) state.SkipWithError("the formula is refused");
  for (auto _ : state) {
    auto read = ob::formula::read_formula(text);
    benchmark::DoNotOptimize(read.ok());
  }
}
BENCHMARK(BM_ReadFormula300);

}  // namespace
