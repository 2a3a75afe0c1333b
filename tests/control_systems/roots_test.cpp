#include "numerics/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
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

struct KnownRoots {
  std::string name;
  std::vector<double> coefficients;
  std::string expected;
};

TEST(Roots, OfKnownPolynomials) {
  const std::vector<KnownRoots> cases = {
      {"three real roots", {1.0, 6.0, 11.0, 6.0}, "[-3.0, -2.0, -1.0]"},
      {"a complex pair", {1.0, 2.0, 5.0}, "[(-1-2j), (-1+2j)]"},
      {"a rounded pair", {1.0, 1.0, 1.0}, "[(-0.5-0.866025403784j), (-0.5+0.866025403784j)]"},
      {"real and imaginary roots", {1.0, 0.0, 0.0, 0.0, -1.0}, "[-1.0, -1j, 1j, 1.0]"},
      {"an origin root between an imaginary pair", {1.0, 0.0, 1.0, 0.0}, "[-1j, 0.0, 1j]"},
      {"(s+1)^2 (s+2): a double root", {1.0, 4.0, 5.0, 2.0}, "[-2.0, -1.0, -1.0]"},
      {"(s+2)^3: a triple root", {1.0, 6.0, 12.0, 8.0}, "[-2.0, -2.0, -2.0]"},
      {"(s^2+1)^2: a double pair on the axis", {1.0, 0.0, 2.0, 0.0, 1.0}, "[-1j, -1j, 1j, 1j]"},
      {"(s^2+2s+5)^2: a double complex pair",
       {1.0, 4.0, 14.0, 20.0, 25.0},
       "[(-1-2j), (-1-2j), (-1+2j), (-1+2j)]"},
      {"(s+0.1)^2 typed as decimals", {1.0, 0.2, 0.01}, "[-0.1, -0.1]"},
      {"(s+0.1)^3 typed as decimals", {1.0, 0.3, 0.03, 0.001}, "[-0.1, -0.1, -0.1]"},
      {"(s-1)(s-1.001): a close pair", {1.0, -2.001, 1.001}, "[1.0, 1.001]"},
      {"(s-1)(s-1.00005): closer than the cluster radius",
       {1.0, -2.00005, 1.00005},
       "[1.00000000001, 1.00005]"},
      {"(s+1e-13)(s+2e-13): tiny distinct roots", {1.0, 3e-13, 2e-26}, "[-2e-13, -1e-13]"},
      {"(s+1e-13)^2: a tiny double root", {1.0, 2e-13, 1e-26}, "[-1e-13, -1e-13]"},
      {"[1e-20, 1, 1]: a huge root beside -1", {1e-20, 1.0, 1.0}, "[-1e+20, -1.0]"},
      {"(s+1e6)(s+1e-7)", {1.0, 1000000.0000001, 0.09999999999999999}, "[-1000000.0, -1e-07]"},
      {"tiny coefficients", {1e-30, 3e-30, 2e-30}, "[-2.0, -1.0]"},
      {"huge coefficients", {1.0, 3000000000000.0, 2e+24}, "[-2000000000000.0, -1000000000000.0]"},
      {"(s+1)...(s+9): degree 9",
       {1.0, 45.0, 870.0, 9450.0, 63273.0, 269325.0, 723680.0, 1172700.0, 1026576.0, 362880.0},
       "[-9.0, -8.00000000003, -6.99999999994, -5.99999999999, -5.00000000001, -4.0, -3.0, -2.0, -1.0]"},
      {"s^10 - 1: degree 10",
       {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -1.0},
       "[-1.0, (-0.809016994375-0.587785252292j), (-0.809016994375+0.587785252292j), "
       "(-0.309016994375-0.951056516295j), (-0.309016994375+0.951056516295j), "
       "(0.309016994375-0.951056516295j), (0.309016994375+0.951056516295j), "
       "(0.809016994375-0.587785252292j), (0.809016994375+0.587785252292j), 1.0]"},
      {"degree 14 with pairs, an axis pair and origin roots",
       {1.0, 6.25, 12.375, -3.0, -94.625, -349.375, -762.25, -1102.125, -1040.0, -603.75, -159.5, 27.0, 18.0,
        0.0, 0.0},
       "[-3.0, -2.0, (-1-1j), -1.0, (-1+1j), (-0.5-0.866025403784j), -0.5, (-0.5+0.866025403784j), -2j, 0.0, "
       "0.0, 2j, 0.25, 3.0]"},
      // Below 1 the cluster radius 1e-4 max(1, |z|) is wider than a fourfold root's spread, so
      // it is confirmed and shown exactly; a radius of 1e-4 |z| would leave it spread as at 2.
      {"(s+0.05)^4: a fourfold root below 1",
       {1.0, 0.2, 0.015, 0.0005, 6.25e-06},
       "[-0.05, -0.05, -0.05, -0.05]"},
      // The estimates of a fourfold root stay visible as a spread, closed under conjugation.
      {"a fourfold root",
       {1.0, -8.0, 24.0, -32.0, 16.0},
       "[(1.99989906166-0.000224326305042j), (1.99989906166+0.000224326305042j), 1.99999479011, "
       "2.00023525616]"},
      // A near-triple cluster at -1403 leaves one estimate off the axis with no mirror image;
      // the real polynomial's list still pairs every complex root.
      {"a lone estimate of a cluster is a real root",
       {1.0, 11884.139963867914, 59896861.11004603, 166192123005.0085, 274463457959403.62,
        2.700285655076172e+17, 1.4664847460189145e+20, 3.39349299623894e+22},
       "[-2673.56550751, -1845.18972916, -1577.86868923, -1577.86868923, (-1403.29680289-0.0936790917206j), "
       "(-1403.29680289+0.0936790917206j), -1403.06406682]"},
  };
  for (const KnownRoots& c : cases) EXPECT_EQ(shown(roots(floats(c.coefficients))), c.expected) << c.name;
}

// (s - r) multiplied into c, highest power first.
std::vector<double> times_linear(const std::vector<double>& c, double r) {
  std::vector<double> out(c.size() + 1, 0.0);
  for (std::size_t k = 0; k < c.size(); ++k) {
    out[k] += c[k];
    out[k + 1] -= r * c[k];
  }
  return out;
}

// Real polynomials of degree up to 10 whose roots sit in tight clusters (a root of multiplicity
// up to 4, or a pair within 1e-4 of the axis), at sizes from 1e-3 to 1e4: their estimates land
// off the axis in every way, and still every complex root comes with its conjugate.
TEST(Roots, ListsOfRealPolynomialsAreClosedUnderConjugation) {
  std::mt19937_64 bits(20261215);
  // Uniform in [-1, 1) from the generator's bits, the same on every standard library.
  const auto unit = [&bits] { return -1.0 + 2.0 * static_cast<double>(bits() >> 11) * 0x1.0p-53; };
  for (int trial = 0; trial < 300; ++trial) {
    const double size = std::pow(10.0, 3.5 * unit() + 0.5);
    std::vector<double> c = {1.0};
    while (c.size() < 9) {
      const double centre = -size * (1.5 + unit());
      if (unit() < 0.0) {
        for (int m = 1 + static_cast<int>(bits() % 4); m > 0; --m) c = times_linear(c, centre);
      } else {
        const double offset = 1e-4 * size * std::fabs(unit());
        const std::vector<double> pair = {1.0, -2.0 * centre, centre * centre + offset * offset};
        std::vector<double> product(c.size() + 2, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i)
          for (std::size_t j = 0; j < 3; ++j) product[i + j] += c[i] * pair[j];
        c = product;
      }
    }
    const PyValue found = roots(floats(c)).value();
    std::vector<std::complex<double>> unmatched;
    for (const PyValue& r : found.as_list()) {
      if (!r.is(rt::Kind::Complex)) continue;
      const std::complex<double> z(r.real(), r.imag());
      const auto mirror = std::find(unmatched.begin(), unmatched.end(), std::conj(z));
      if (mirror == unmatched.end()) {
        unmatched.push_back(z);
      } else {
        unmatched.erase(mirror);
      }
    }
    EXPECT_EQ(found.as_list().size() + 1, c.size()) << shown(found);
    EXPECT_TRUE(unmatched.empty()) << "trial " << trial << ": " << shown(found);
  }
}

TEST(Roots, PassesTheRootFindersErrorOn) {
  EXPECT_EQ(shown(roots(L({i(1), s("x")}))), "Value(\"could not convert string to float: 'x'\")");
}

}  // namespace roots_test
}  // namespace ob::control
