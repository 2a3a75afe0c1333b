// Short formulas whose symbolic work is huge end within a second of this thread's processor
// time, with their answer or with the refusal of the bound they reach.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "robustness_dice.h"
#include "runtime/methods.h"
#include "symbolic/read_formula.h"
#include "symbolic_test_support.h"
#include "thread_cpu_clock.h"

namespace ob::sym::testing {
namespace {

// The formula read and expanded, or differentiated `count` times by x in one call: the
// printed result's first characters, or the refusal's message.
std::string outcome(const std::string& formula, int count) {
  auto read = read_formula(formula);
  if (!read.ok()) return read.error();
  const PyResult result = count == 0 ? rt::call_method(ev(read.value()), "expand", {})
                                     : sympy_call("diff", {ev(read.value()), ev(sym("x")), rt::PyValue::from_int(count)});
  if (!result.ok()) return result.error().message;
  return rt::value_repr(result.value()).substr(0, 40);
}

TEST(SymbolicTimeBounds, HugeExpansionsAndDerivativesEndWithinASecond) {
  struct Case {
    const char* formula;
    int derivatives;  // 0: expanded
    const char* expected;
  };
  const Case cases[] = {
      // 274,625 terms: a legitimate answer, built in time near n log n.
      {"(x+1)^64*(y+1)^64*(z+1)^64", 0, "x**64*y**64*z**64 + 64*x**63*y**64*z**64"},
      // Both refused at the product whose term count is beyond the limit, before building it.
      {"(x+y)^64*(y+z)^64*(z+t)^64*(t+x)^64", 0, "an expansion beyond 1000000 terms"},
      {"(x+y+z+t)^64", 0, "an expansion beyond 1000000 terms"},
      {"(x+y+z+t)^32", 0, "32*t*x**31 + 32*t*y**31 + 32*t*z**31 + 3"},
      {"(9^64*9^64*x+9^64*9^64*y+9^64*9^64*z+9^64*9^64*t)^32", 0, "37784933609751067409041172782167475788"},
      {"tan(x)", 2000, "symbolic work beyond 10000000 steps"},
  };
  for (const Case& c : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const std::string got = outcome(c.formula, c.derivatives);
    const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
    EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected) << c.formula;
    EXPECT_LT(took.count(), 1.0 * ob::testing::kTimeBoundFactor) << c.formula;
  }
}

}  // namespace
}  // namespace ob::sym::testing
