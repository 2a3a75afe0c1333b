// Repeated derivatives of polynomials in tan(x), taken on exponent pairs, give node for node
// the expression and the step count of the same derivatives taken one by one by sym_diff, and
// fail where they fail when a bound is passed.

#include <gtest/gtest.h>

#include <string>

#include "formula/read_formula.h"
#include "runtime/work_meter.h"
#include "symbolic/differentiate.h"
#include "symbolic/printer.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace {

struct Outcome {
  rt::Result<Expr> result;
  std::uint64_t steps;
};

// The steps counted by this thread's meter from zero, under the given limit.
template <class Derivatives>
Outcome metered(std::uint64_t limit, Derivatives derivatives) {
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  meter.steps = 0;
  meter.limit = limit;
  rt::Result<Expr> result = derivatives();
  const Outcome outcome{std::move(result), meter.steps};
  meter = saved;
  return outcome;
}

// diff(e, x, n): the form in tan(x) once a derivative has one.
rt::Result<Expr> through_diff(const Expr& e, int n) {
  rt::PyResult d = sympy_call("diff", {ev(e), str("x"), rt::PyValue::from_int(n)});
  if (!d.ok()) return d.error();
  return value_as_expr(d.value());
}

// n derivatives by sym_diff, stopping where they settle as diff does.
rt::Result<Expr> one_by_one(Expr e, int n) {
  WorkBudget work;
  for (int i = 0; i < n; ++i) {
    OB_TRY(Expr d, sym_diff(e, "x", work));
    const bool settled = d.is_zero() || expr_eq(d, e);
    e = std::move(d);
    if (settled) break;
  }
  return e;
}

TEST(TanPolynomial, RepeatedDerivativesAreThoseOfSymDiff) {
  struct Case {
    const char* formula;
    int count;
    std::uint64_t limit;  // of the meter: the smaller ones are passed part way
  };
  const Case cases[] = {
      {"tan(x)", 1, rt::WorkMeter{}.limit},
      {"tan(x)", 2, rt::WorkMeter{}.limit},
      {"tan(x)", 60, rt::WorkMeter{}.limit},
      {"tan(x) + tan(y)", 25, rt::WorkMeter{}.limit},
      // Rational coefficients of both signs, a lone power of S, a power of tan above one.
      {"3*tan(x)^5 - tan(x)/7", 30, rt::WorkMeter{}.limit},
      {"(tan(x)^2+1)^3*tan(x)^2/5 - 2*(tan(x)^2+1)^2/3", 30, rt::WorkMeter{}.limit},
      {"(tan(x)^2+1)^2", 30, rt::WorkMeter{}.limit},
      {"(tan(x)^2+1)*tan(x)/2 - (tan(x)^2+1)*tan(x)/2", 5, rt::WorkMeter{}.limit},
      // Not polynomials in tan(x): taken by sym_diff throughout.
      {"x*tan(x)", 12, rt::WorkMeter{}.limit},
      {"tan(2*x)", 12, rt::WorkMeter{}.limit},
      // The meter's limit passed part way: in a late derivative, and in the third, the first
      // taken on exponent pairs.
      {"tan(x)", 60, 9000},
      {"tan(x)", 60, 20},
  };
  for (const Case& c : cases) {
    const Expr e = formula::read_formula(c.formula).value();
    const Outcome fast = metered(c.limit, [&] { return through_diff(e, c.count); });
    const Outcome slow = metered(c.limit, [&] { return one_by_one(e, c.count); });
    const std::string label = std::string(c.formula) + " " + std::to_string(c.count);
    EXPECT_EQ(fast.steps, slow.steps) << label;
    ASSERT_EQ(fast.result.ok(), slow.result.ok()) << label;
    if (!slow.result.ok()) {
      EXPECT_EQ(fast.result.error(), slow.result.error()) << label;
      continue;
    }
    EXPECT_TRUE(expr_eq(fast.result.value(), slow.result.value()))
        << label << ": " << text(fast.result.value());
  }
}

}  // namespace
}  // namespace ob::sym::testing
