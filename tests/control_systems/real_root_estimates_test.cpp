// Which root estimates stand for real roots: a complex pair beside the axis and a double real
// root look alike as estimates, and only the polynomial tells them apart, at every scale.

#include "numerics/real_root_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace ob::control {
namespace {

struct Expected {
  double point;
  bool settled;
};

struct EstimateCase {
  std::string name;
  std::vector<double> c;
  std::vector<std::complex<double>> estimates;
  std::vector<Expected> roots;
};

// (s + 1)^2 + kLift has the roots -1 +- 3e-8 j.
constexpr double kLift = 0x1.0p-50;

TEST(RealRootEstimates, TellNearRealPairsFromRealRoots) {
  const std::vector<EstimateCase> cases = {
      {"two simple real roots",
       {1.0, 3.0, 2.0},
       {{-1.0, 1e-18}, {-2.0, -1e-18}},
       {{-1.0, false}, {-2.0, false}}},
      {"a complex pair far from the axis", {1.0, 0.0, 1.0}, {{0.0, 1.0}, {0.0, -1.0}}, {}},
      {"an exact double root found twice",
       {1.0, 2.0, 1.0},
       {{-1.0, 0.0}, {-1.0, 0.0}},
       {{-1.0, true}, {-1.0, true}}},
      {"a pair 3e-8 off the axis, as two estimates",
       {1.0, 2.0, 1.0 + kLift},
       {{-1.0, 2.98e-8}, {-1.0, -2.98e-8}},
       {}},
      {"the same pair merged into copies", {1.0, 2.0, 1.0 + kLift}, {{-1.0, 0.0}, {-1.0, 0.0}}, {}},
      {"the same pair at a million times the frequency",
       {1.0, 2e6, (1.0 + kLift) * 1e12},
       {{-1e6, 2.98e-2}, {-1e6, -2.98e-2}},
       {}},
      // (s + 1)(s + 1 + 2^-30): two real roots closer than the band, placed by the quadratic form.
      {"two real roots merged into copies",
       {1.0, 2.0 + 0x1.0p-30, 1.0 + 0x1.0p-30},
       {{-1.0, 0.0}, {-1.0, 0.0}},
       {{-1.0 - 0x1.0p-30, true}, {-1.0, true}}},
      {"a lone estimate beside a pair",
       {1.0, 4.0, 6.0, 4.0},
       {{-2.0, 0.0}, {-1.0, 1.0}, {-1.0, -1.0}},
       {{-2.0, false}}},
  };
  for (const EstimateCase& c : cases) {
    const std::vector<RealRoot> roots = real_root_estimates(c.c, c.estimates);
    ASSERT_EQ(roots.size(), c.roots.size()) << c.name;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      EXPECT_NEAR(roots[i].point, c.roots[i].point, 1e-15 * std::fabs(c.roots[i].point))
          << c.name << " " << i;
      EXPECT_EQ(roots[i].settled, c.roots[i].settled) << c.name << " " << i;
    }
  }
}

}  // namespace
}  // namespace ob::control
