// The formula typesetter with the real fonts: every formula and condition tree of the built-in
// model laid out once (the mean per tree must stay under 50 µs), and whole capability pages (the
// main formula fitted to the column and every condition; each page under 1 ms), including the
// narrow column in which a formula goes through all its fitting passes.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/font_context.h"
#include "bridge/model_table.h"
#include "typeset/formula_lines.h"
#include "typeset/layout.h"

namespace {

using namespace ob::typeset;

constexpr Colour kInk = 0xFF000000u;

struct Tree {
  const ob::json::Value* node;
  MathStyle style;
};

std::vector<Tree> built_in_trees() {
  std::vector<Tree> trees;
  for (const auto& [key, cap] : ob::desktop::document_of(ob::desktop::kOwnModelId)->caps) {
    if (cap.math) trees.push_back({&*cap.math, MathStyle{kFormulaSize, kFormulaSize, true}});
    for (const std::optional<ob::json::Value>& condition : cap.cond_math) {
      if (condition) trees.push_back({&*condition, MathStyle{kConditionSize, kConditionSize, false}});
    }
  }
  return trees;
}

void BM_LayOutEveryBuiltInTree(benchmark::State& state) {
  const ob::desktop::FontContext fonts;
  const MathContext context{fonts.fonts(), kInk, kInk};
  const std::vector<Tree> trees = built_in_trees();
  for (auto _ : state) {
    for (const Tree& tree : trees) benchmark::DoNotOptimize(layout_node(context, *tree.node, tree.style));
  }
  state.counters["trees"] = static_cast<double>(trees.size());
  // Seconds per tree (printed with its unit prefix: 6u is 6 µs).
  state.counters["s_per_tree"] =
      benchmark::Counter(static_cast<double>(trees.size()) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayOutEveryBuiltInTree)->Unit(benchmark::kMillisecond);

// One capability page: its formula fitted to the column and every condition after its bullet.
void lay_out_page(const MathContext& context, const ob::desktop::CapData& cap, float column) {
  if (cap.math) benchmark::DoNotOptimize(formula_lines(context, *cap.math, column));
  for (const std::optional<ob::json::Value>& condition : cap.cond_math) {
    if (condition) benchmark::DoNotOptimize(condition_box(context, *condition, column - 20.0f));
  }
}

// Every page in turn at the column's width (state.range(0) points): the time per page.
void BM_LayOutEveryPage(benchmark::State& state) {
  const ob::desktop::FontContext fonts;
  const MathContext context{fonts.fonts(), kInk, kInk};
  const auto& caps = ob::desktop::document_of(ob::desktop::kOwnModelId)->caps;
  const float column = static_cast<float>(state.range(0));
  for (auto _ : state) {
    for (const auto& [key, cap] : caps) lay_out_page(context, cap, column);
  }
  state.counters["s_per_page"] =
      benchmark::Counter(static_cast<double>(caps.size()) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayOutEveryPage)->Arg(1120)->Arg(290)->Unit(benchmark::kMillisecond);

}  // namespace
