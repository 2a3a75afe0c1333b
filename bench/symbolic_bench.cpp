// The symbolic layer on inputs of a typical size: a canonical sum of 200 terms, and the
// derivative, expansion and integral of a degree-20 polynomial. Each should stay below 1 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "symbolic/canonical.h"
#include "symbolic/differentiate.h"
#include "symbolic/expand.h"
#include "symbolic/integrate.h"
#include "symbolic/powers.h"

namespace {

using ob::sym::Expr;
using ob::sym::ExprList;

const Expr x = Expr::symbol("x");

// 200 terms c*s*x**k over 50 symbols and 4 powers, every fourth one a like term of another.
ExprList two_hundred_terms() {
  ExprList terms;
  for (int i = 0; i < 200; ++i) {
    const Expr s = Expr::symbol("a" + std::to_string(i % 50));
    terms.push_back(ob::sym::make_mul(
        {Expr::rational(i % 7 - 3, 1 + i % 5), s, ob::sym::make_pow(x, Expr::integer(i % 4))}));
  }
  return terms;
}

// sum of (k + 1)/(k + 2) * x**k for k = 0..20.
Expr degree_20_polynomial() {
  ExprList terms;
  for (int k = 0; k <= 20; ++k) {
    terms.push_back(
        ob::sym::make_mul_pair(Expr::rational(k + 1, k + 2), ob::sym::make_pow(x, Expr::integer(k))));
  }
  return ob::sym::make_add(std::move(terms));
}

void BM_MakeAdd200Terms(benchmark::State& state) {
  const ExprList terms = two_hundred_terms();
  for (auto _ : state) benchmark::DoNotOptimize(ob::sym::make_add(terms));
}
BENCHMARK(BM_MakeAdd200Terms);

// One metered operation on an expression, repeated.
template <class Operation>
void run_metered(benchmark::State& state, const Expr& e, Operation operation) {
  for (auto _ : state) {
    ob::sym::WorkBudget work;
    benchmark::DoNotOptimize(operation(e, work).ok());
  }
}

void BM_DiffDegree20(benchmark::State& state) {
  run_metered(state, degree_20_polynomial(),
              [](const Expr& e, auto& work) { return ob::sym::sym_diff(e, "x", work); });
}
BENCHMARK(BM_DiffDegree20);

// (x + 1)**20 multiplied out.
void BM_ExpandDegree20(benchmark::State& state) {
  const Expr p = ob::sym::make_pow(ob::sym::expr_add2(x, Expr::integer(1)), Expr::integer(20));
  run_metered(state, p, [](const Expr& e, auto& work) { return ob::sym::expr_expand(e, work); });
}
BENCHMARK(BM_ExpandDegree20);

void BM_IntegrateDegree20(benchmark::State& state) {
  run_metered(state, degree_20_polynomial(),
              [](const Expr& e, auto& work) { return ob::sym::integrate_expr(e, "x", work); });
}
BENCHMARK(BM_IntegrateDegree20);

}  // namespace
