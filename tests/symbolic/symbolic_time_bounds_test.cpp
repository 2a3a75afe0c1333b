// Short formulas whose expansion or repeated derivative is huge end within a second of this
// thread's processor time with the refusal of the bound they reach, or, for a legitimately large
// answer, within about a second per 100,000 terms (kLargeAnswerSeconds).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "formula/read_formula.h"
#include "measured_in_child.h"
#include "robustness_dice.h"
#include "runtime/methods.h"
#include "symbolic/work_budget.h"
#include "symbolic_test_support.h"
#include "thread_cpu_clock.h"

namespace ob::sym::testing {
namespace {

using formula::read_formula;

// A legitimately large answer of 274,625 terms: the goal is a second per 100,000 terms of one
// core of the machine the goals were measured on (1.0 s and 1.5 s there), and the bound allows
// twice that for a slower machine whose cores the other tests share (CI's two measured 2.9 s).
constexpr double kLargeAnswerSeconds = 2 * 2.75;

// The formula read and expanded.
PyResult expanded(const std::string& formula) {
  auto read = read_formula(formula);
  if (!read.ok()) return rt::PyError::value(read.error());
  return rt::call_method(ev(read.value()), "expand", {});
}

// The printed result's first characters, or the refusal's message.
std::string outcome(const PyResult& result) {
  if (!result.ok()) return result.error().message;
  return rt::value_repr(result.value()).substr(0, 40);
}

TEST(SymbolicTimeBounds, HugeExpansionsEndWithinASecond) {
  struct Case {
    const char* formula;
    const char* expected;
    double seconds;  // 1, or kLargeAnswerSeconds
  };
  const Case cases[] = {
      // 274,625 terms, printed: a legitimate answer, built in time near n log n.
      {"(x+1)^64*(y+1)^64*(z+1)^64", "x**64*y**64*z**64 + 64*x**63*y**64*z**64", kLargeAnswerSeconds},
      {"(x+1)^32*(y+1)^32*(z+1)^32", "x**32*y**32*z**32 + 32*x**31*y**32*z**32", 1},
      // Both refused at the product whose term count is beyond the limit, before building it.
      {"(x+y)^64*(y+z)^64*(z+t)^64*(t+x)^64", "an expansion beyond 1000000 terms", 1},
      {"(x+y+z+t)^64", "an expansion beyond 1000000 terms", 1},
      // 6,545 terms; the power's 969 x 969 product is formed with little memory.
      {"(x+y+z+t)^32", "32*t*x**31 + 32*t*y**31 + 32*t*z**31 + 3", 1},
      {"(9^64*9^64*x+9^64*9^64*y+9^64*9^64*z+9^64*9^64*t)^32", "37784933609751067409041172782167475788", 1},
      // exp, roots and functions are bases on the exponent lists too: 6,545 terms, then refused
      // before multiplying; 969 terms; refused at the product beyond the limit; 35,937 terms.
      {"(exp(x)+y+z+t)^32", "32*t*y**31 + 32*t*z**31 + 32*y*t**31 + 3", 1},
      {"(exp(x)+y+z+t)^64", "an expansion beyond 1000000 terms", 1},
      {"(sqrt(x)+sqrt(y)+sqrt(z)+sqrt(t))^16", "16*sqrt(t)*x**(15/2) + 16*sqrt(t)*y**(15", 1},
      {"(exp(x)+exp(y)+sqrt(z)+sin(t)+1)^40", "an expansion beyond 1000000 terms", 1},
      {"(exp(x)+y)^32*(exp(y)+z)^32*(exp(z)+t)^32", "t**32*y**32*z**32 + 32*t**31*y**32*z**32", 1},
  };
  for (const Case& c : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const PyResult result = expanded(c.formula);
    const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
    EXPECT_EQ(outcome(result).substr(0, std::string(c.expected).size()), c.expected) << c.formula;
    EXPECT_LT(took.count(), c.seconds * ob::testing::kTimeBoundFactor) << c.formula;
  }
}

// Each derivative of tan(x) is a sum of about n/2 products, so the symbolic budget is passed in
// the 212th derivative, counted as the same derivatives taken node by node would be.
TEST(SymbolicTimeBounds, RepeatedDerivativesReachTheirBudgetWithinASecond) {
  const auto start = ob::testing::ThreadCpuClock::now();
  const PyResult result =
      sympy_call("diff", {ev(read_formula("tan(x)").value()), str("x"), rt::PyValue::from_int(2000)});
  const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
  EXPECT_EQ(outcome(result), "symbolic work beyond 10000000 steps");
  EXPECT_LT(took.count(), ob::testing::kTimeBoundFactor);
}

// One method of an expression and its arguments, as the formula command applies them.
struct MethodCall {
  const char* name;
  rt::ValueList args;
};

// The formula read, then each call applied to the last result, all in one symbolic request.
PyResult requested(const std::string& formula, const std::vector<MethodCall>& calls) {
  const SymbolicRequest request;
  auto read = read_formula(formula);
  if (!read.ok()) return rt::PyError::value(read.error());
  PyResult value = ev(read.value());
  for (const MethodCall& call : calls) {
    if (!value.ok()) break;
    value = rt::call_method(value.value(), call.name, call.args);
  }
  return value;
}

std::vector<MethodCall> repeated(const MethodCall& call, int times) {
  return std::vector<MethodCall>(static_cast<std::size_t>(times), call);
}

// Requests whose derivatives, integrals or expansions grow without end are refused by the work
// budget, which counts that growth, within a second and 150 MB; a large legitimate answer takes
// about a second per 100,000 terms (kLargeAnswerSeconds). Each runs in a child process, so that its processor
// time and peak memory are its own.
TEST(SymbolicTimeBounds, FormulaRequestsEndWithinASecondAnd150MB) {
  struct Case {
    const char* formula;
    std::vector<MethodCall> calls;
    const char* expected;
    double seconds;
  };
  const MethodCall diff_x{"diff", {str("x")}};
  const MethodCall diff_x_2000{"diff", {str("x"), rt::PyValue::from_int(2000)}};
  const char* const refused = "symbolic work beyond 10000000 steps";
  const Case cases[] = {
      // Each derivative of x**x is about twice the size of the one before.
      {"x^x", repeated(diff_x, 20), refused, 1},
      {"x^x", repeated(diff_x, 200), refused, 1},
      {"sec(x)", {diff_x_2000}, refused, 1},
      {"tan(2x)", {diff_x_2000}, refused, 1},
      {"atan(x)", {diff_x_2000}, refused, 1},
      {"sqrt(x^2+1)", {diff_x_2000}, refused, 1},
      {"exp(x^2)", {diff_x_2000}, refused, 1},
      {"tanh(x)", {diff_x_2000}, refused, 1},
      {"cot(x)", {diff_x_2000}, refused, 1},
      {"tan(x)", {diff_x_2000}, refused, 1},
      // 6,545 terms, read into coefficients of x once.
      {"(x+y+z+t)^32", {{"integrate", {str("x")}}}, "x**33/33 + 16*t**2*x**31 + 16*t**31*x**2", 1},
      // 274,625 terms, each with its own exp.
      {"(exp(x)+y)^64*(exp(y)+z)^64*(exp(z)+t)^64",
       {{"expand", {}}},
       "t**64*y**64*z**64 + 64*t**63*y**64*z**64",
       kLargeAnswerSeconds},
  };
  for (const Case& c : cases) {
    const double seconds = c.seconds * ob::testing::kTimeBoundFactor;
    const ob::testing::ChildMeasure measure =
        ob::testing::fastest_in_child([&] { return outcome(requested(c.formula, c.calls)); }, seconds);
    const std::string label = std::string(c.formula) + ", " + std::to_string(c.calls.size()) + " call(s)";
    EXPECT_EQ(measure.outcome.substr(0, std::string(c.expected).size()), c.expected) << label;
    EXPECT_LT(measure.seconds, seconds) << label;
    if (ob::testing::kMemoryIsMeasured) {
      EXPECT_LT(measure.megabytes, 150) << label;
    }
  }
}

}  // namespace
}  // namespace ob::sym::testing
