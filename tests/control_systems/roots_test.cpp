#include "numerics/roots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "runtime/work_meter.h"
#include "shown_result.h"
#include "thread_cpu_clock.h"

namespace ob::control {
namespace roots_test {

using namespace test_values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

PyValue floats(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(f(x));
  return L(items);
}

struct RootCase {
  std::string name;
  PyValue coefficients;
  std::string expected;
};

TEST(PolyRoots, DirectAnswersAndTheIteration) {
  const std::vector<RootCase> cases = {
      {"empty", L({}), "[]"},
      {"a constant", L({i(5)}), "[]"},
      {"zero", L({i(0), i(0)}), "[]"},
      {"a constant after trimming", L({i(0), i(0), i(3)}), "[]"},
      {"only origin roots: floats, no iteration", L({i(2), i(0), i(0)}), "[0.0, 0.0]"},
      {"degree 1 gives a complex value", L({i(1), i(-3)}), "[(3+0j)]"},
      {"degree 1 made monic", L({i(2), i(4)}), "[(-2+0j)]"},
      {"degree 1 beside an origin root", L({i(1), i(1), i(0)}), "[(-1+0j), 0.0]"},
      {"origin roots come last, the rest unsorted", L({i(1), i(-5), i(6), i(0)}),
       "[(2.9999999999999996+0j), (2.0000000000000004+0j), 0.0]"},
      {"leading zeros are trimmed", L({i(0), i(0), i(1), i(-5), i(6)}),
       "[(2.9999999999999996+0j), (2.0000000000000004+0j)]"},
      {"a quadratic goes through the iteration", L({i(1), i(0), i(1)}), "[1j, -1j]"},
      {"a double root is refined to one value", L({i(1), i(-2), i(1)}), "[(1+0j), (1+0j)]"},
      {"a triple root", L({i(1), i(-3), i(3), i(-1)}), "[(1+0j), (1+0j), (1+0j)]"},
      // The estimates of a fourfold root spread beyond the cluster radius and stay apart, each
      // matched with its mirror image: a conjugate pair through the mean of two, and two reals.
      {"a fourfold root", L({i(1), i(-8), i(24), i(-32), i(16)}),
       "[(1.9999947901125108+0j), (1.9998990616645742+0.00022432630504220266j), (2.0002352561591+0j), "
       "(1.9998990616645742-0.00022432630504220266j)]"},
      {"a complex coefficient", L({i(1), c(0.0, 1.0)}), "Type(\"a number is required\")"},
      {"not a list", i(5), "Type(\"object is not iterable\")"},
  };
  for (const RootCase& c : cases) EXPECT_EQ(shown(poly_roots(c.coefficients)), c.expected) << c.name;
}

TEST(PolyRoots, LeavesItsArgumentUnchanged) {
  const PyValue p = L({i(1), i(-5), i(6), i(0)});
  ASSERT_TRUE(poly_roots(p));
  EXPECT_EQ(rt::value_repr(p), "[1, -5, 6, 0]");
}

// Inputs that overflow or poison the iteration end after the bounded sweeps, whatever comes of
// the estimates.
TEST(PolyRoots, EndsOnEveryInput) {
  const std::vector<RootCase> cases = {
      {"NaN coefficient", floats({1.0, kNaN, 1.0}), "[(nan+nanj), (nan+nanj)]"},
      {"infinite coefficient", floats({1.0, kInf, 1.0}), "[(nan+nanj), (nan+nanj)]"},
      {"overflowing powers", floats({1.0, 1e200, 1e-200, 1.0}), "[(nan+nanj), (nan+nanj), (nan+nanj)]"},
  };
  const auto start = ob::testing::ThreadCpuClock::now();
  for (const RootCase& c : cases) EXPECT_EQ(shown(poly_roots(c.coefficients)), c.expected) << c.name;
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(5));
}

TEST(PolyRoots, CountsOnTheWorkMeter) {
  rt::WorkMeter& meter = rt::work_meter();
  meter.limit = meter.steps + 1000;
  EXPECT_EQ(shown(poly_roots(floats({1.0, 4.0, 6.0, 4.0, 1.0}))), "Unsupported(\"work limit\")");
  meter.limit = std::numeric_limits<std::uint64_t>::max();
  meter.interrupted = false;
}

struct PolishCase {
  std::string name;
  PyValue a;
  PyValue estimates;
  std::string expected;
};

TEST(CoefPolish, ConfirmedClustersOnly) {
  const std::vector<PolishCase> cases = {
      {"estimates apart pass unchanged", floats({1.0, 0.0, -1.0}), L({c(1.0, 0.0), c(-1.0, 0.0)}),
       "[(1+0j), (-1+0j)]"},
      {"a double root", floats({1.0, -2.0, 1.0}), L({c(1.0, 1e-6), c(1.0, -1e-6)}), "[(1+0j), (1+0j)]"},
      {"a triple root", floats({1.0, -3.0, 3.0, -1.0}), L({c(1.0, 2e-6), c(1.0, -1e-6), c(1.00001, 0.0)}),
       "[(1+0j), (1+0j), (1+0j)]"},
      // Two distinct roots inside the cluster radius: the derivative test does not support a
      // double root, so both stay (merged, they would come back as 1.000025 twice).
      {"distinct roots closer than the radius", floats({1.0, -2.00005, 1.00005}),
       L({c(1.0, 0.0), c(1.00005, 0.0)}), "[(1+0j), (1.00005+0j)]"},
      // Near the origin the radius is 1e-4 absolute; the test is measured at the centre itself.
      {"tiny distinct roots", floats({1.0, 3e-13, 2e-26}), L({c(-1e-13, 0.0), c(-2e-13, 0.0)}),
       "[(-1e-13+0j), (-2e-13+0j)]"},
      {"an unconfirmed cluster stands together", floats({1.0, -7.00005, 11.000300000000001, -5.00025}),
       L({c(1.0, 0.0), c(5.0, 0.0), c(1.00005, 0.0)}), "[(1+0j), (1.00005+0j), (5+0j)]"},
      // 1.00016 lies within the radius of 1.00008 but not of 1: membership is measured from the
      // cluster's first estimate only, so the double root at 1 is confirmed on its own.
      {"membership is not chained", floats({1.0, -3.00016, 3.00032, -1.00016}),
       L({c(1.0, 1e-9), c(1.00016, 0.0), c(1.0, -1e-9)}),
       "[(0.9999999999986122+0j), (0.9999999999986122+0j), (1.00016+0j)]"},
      {"no estimates", floats({1.0}), L({}), "[]"},
  };
  for (const PolishCase& c : cases) EXPECT_EQ(shown(coef_polish(c.a, c.estimates)), c.expected) << c.name;
}

struct TidyCase {
  std::string name;
  PyValue raw;
  std::string expected;
};

TEST(TidyRoots, RealsConjugatePairsAndOrder) {
  const std::vector<TidyCase> cases = {
      {"empty", L({}), "[]"},
      {"an imaginary part within tol becomes a real float", L({c(2.0, 1e-9)}), "[2.0]"},
      {"a lone complex root stays complex", L({c(0.5, 2e-9)}), "[(0.5+2e-09j)]"},
      {"near conjugates become exact, lower first", L({c(1.0, 2.0), c(1.0000001, -1.9999999)}),
       "[(1.00000005-1.99999995j), (1.00000005+1.99999995j)]"},
      {"a real part negligible beside the modulus", L({c(1e-13, 1.0), c(1e-13, -1.0), c(3.0, -4e-12)}),
       "[-1j, 1j, 3.0]"},
      {"unpaired roots keep their places in the sort", L({c(1.0, 1.0), c(2.0, 1.0), c(1.0, -1.0)}),
       "[(1-1j), (1+1j), (2+1j)]"},
      {"only lower roots", L({c(1.0, -1.0), c(2.0, -1.0)}), "[(1-1j), (2-1j)]"},
      {"real numbers of every kind", L({i(3), f(1.0), b(true), c(0.5, 0.0)}), "[0.5, 1.0, 1.0, 3.0]"},
      {"noise beside roots of size 1 becomes zero", L({c(-1e-14, 0.0), c(-1.0, 0.0), c(-2.0, 0.0)}),
       "[-2.0, -1.0, 0.0]"},
      {"noise beside a huge root becomes zero", L({c(-1e-13, 1e-30), f(-3e6)}), "[-3000000.0, 0.0]"},
      // The root -1 is not noise for lying 1e-20 below the largest root.
      {"a small root beside a huge root stays", L({c(-1e20, 0.0), c(-1.0, 0.0)}), "[-1e+20, -1.0]"},
      {"all roots tiny", L({f(-1e-13), f(-2e-13)}), "[-2e-13, -1e-13]"},
      {"not a number", L({s("1")}), "Type(\"unsupported operand for complex\")"},
  };
  for (const TidyCase& c : cases) EXPECT_EQ(shown(tidy_roots(c.raw, f(1e-9))), c.expected) << c.name;
}

}  // namespace roots_test
}  // namespace ob::control
