#include <benchmark/benchmark.h>

#include <string>

#include "core/pack.h"
#include "core/solve.h"
#include "expr_tree/expr_tree_eval.h"
#include "json/reader.h"

namespace {

// A relation pack of one relation, x e^x = y, solved for x through Lambert W with Newton
// polishing, the consistency test and the final residual check: the formula path end to end.
const char* const kLambertPack = R"json({
  "kinds": {"ratio": {"dim": [], "unit": "1"}},
  "relations": [{"key": "lambert", "name": "Product with its exponential", "lhs": "y", "order": ["y", "x"],
    "dimensions_consistent": true,
    "symbols": {"y": {"kind": "ratio"}, "x": {"kind": "ratio"}},
    "forms": {"x": [{"form": {"f": "LambertW", "a": [{"s": "y"}]}, "terms": [], "bounded_terms": []},
                    {"form": {"f": "LambertW", "a": [{"s": "y"}, {"n": -1}]}, "terms": [], "bounded_terms": []}]},
    "residual_terms": [{"*": [{"s": "x"}, {"f": "exp", "a": [{"s": "x"}]}]}, {"*": [{"n": -1}, {"s": "y"}]}],
    "residual_bounded": []}]})json";

void BM_SolveRelation(benchmark::State& state) {
  const ob::core::Pack pack = ob::core::load_pack_from_text(kLambertPack).value();
  const ob::core::RequestInputs inputs{{"y", ob::core::InputValue::floating(2.5)}};
  if (ob::core::solve(pack, "lambert", inputs, std::nullopt).outcome != "SOLVED")
    state.SkipWithError("the relation is not solved");
  for (auto _ : state) {
    ob::core::Answer answer = ob::core::solve(pack, "lambert", inputs, std::nullopt);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SolveRelation)->Unit(benchmark::kMicrosecond);

// One evaluation of a tree of every kind of node: the quadratic's root with a power, a product,
// a sum and a call.
void BM_EvaluateTree(benchmark::State& state) {
  const ob::json::Value node = *ob::json::read(R"json({"*": [
      {"+": [{"*": [{"n": -1}, {"s": "b"}]},
             {"^": [{"+": [{"^": [{"s": "b"}, {"n": 2}]}, {"*": [{"n": -4}, {"s": "a"}, {"s": "c"}]}]}, {"q": [1, 2]}]}]},
      {"^": [{"*": [{"n": 2}, {"s": "a"}]}, {"n": -1}]},
      {"f": "exp", "a": [{"f": "log1p", "a": [{"s": "c"}]}]}]})json");
  const ob::tree::ExprTree tree = ob::tree::expr_from_json(node).value();
  const ob::tree::SymbolValues values{{"a", 1.0}, {"b", -3.0}, {"c", 2.0}};
  for (auto _ : state) {
    auto value = ob::tree::eval_expr(tree, values);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_EvaluateTree)->Unit(benchmark::kMicrosecond);

}  // namespace
