#include "numerics/pole_verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/exact_polynomial.h"
#include "numerics/root_list.h"

namespace ob::control {
namespace {

// Coefficients by ascending power, each an exact rational a/b.
struct Coefficient {
  long num;
  long den;
};

std::vector<ShownRoot> reported(const std::vector<Coefficient>& ascending) {
  std::vector<rt::Rational> exact;
  for (const Coefficient& c : ascending) exact.emplace_back(c.num, c.den);
  const rt::Result<std::vector<ShownRoot>> roots = reported_roots(ExactPolynomial(exact));
  EXPECT_TRUE(roots.ok());
  return roots.ok() ? roots.value() : std::vector<ShownRoot>{};
}

// The class, the largest real part, the Nyquist band and the count right of the axis, read from
// the reported roots: a pair 1e-13 either side of the axis reads as on it (its real part shown
// 0.0), a real root inside the 1e-9 band as on it, one outside as off it, and repeated roots on
// the axis as unstable. Each row's outcome is the rule's, decided by hand.
TEST(PoleVerdicts, ClassesLargestRealPartAndAxisBand) {
  struct Case {
    const char* name;
    std::vector<Coefficient> ascending;
    std::string stability;
    double largest;
    bool off_axis;
    long right;
  };
  const long T = 10'000'000'000'000;  // 1e13
  const Case cases[] = {
      {"(s+1)(s+2)(s+3)", {{6, 1}, {11, 1}, {6, 1}, {1, 1}}, "asymptotically stable", -1.0, true, 0},
      {"pair -1e-13 +- j", {{1, 1}, {2, T}, {1, 1}}, "marginally stable", 0.0, false, 0},
      {"pair 1e-13 +- j", {{1, 1}, {-2, T}, {1, 1}}, "marginally stable", 0.0, false, 0},
      {"pair +- 2j beside -1", {{4, 1}, {4, 1}, {1, 1}, {1, 1}}, "marginally stable", 0.0, false, 0},
      {"(s^2 + 1)^2", {{1, 1}, {0, 1}, {2, 1}, {0, 1}, {1, 1}}, "unstable", 0.0, false, 0},
      {"s (s + 1)", {{0, 1}, {1, 1}, {1, 1}}, "marginally stable", 0.0, false, 0},
      {"s^2", {{0, 1}, {0, 1}, {1, 1}}, "unstable", 0.0, false, 0},
      {"s - 1e-10", {{-1, 10'000'000'000}, {1, 1}}, "marginally stable", 1e-10, false, 1},
      {"s - 2e-9", {{-2, 1'000'000'000}, {1, 1}}, "unstable", 2e-9, true, 1},
      {"s^2 + 2e-8 s + 1", {{1, 1}, {2, 100'000'000}, {1, 1}}, "asymptotically stable", -1e-08, true, 0},
      {"s^2 - 1e-18 (two roots in the band)",
       {{-1, 1'000'000'000'000'000'000}, {0, 1}, {1, 1}},
       "unstable",
       1e-9,
       false,
       1},
      {"1e-7 s^2 + 1000000.0000001 s + 1 (root -1e-6 beside -1e13)",
       {{1, 1}, {10'000'000'000'001, 10'000'000}, {1, 10'000'000}},
       "asymptotically stable",
       -1e-06,
       true,
       0},
  };
  for (const Case& c : cases) {
    const std::vector<ShownRoot> roots = reported(c.ascending);
    ASSERT_FALSE(roots.empty()) << c.name;
    EXPECT_EQ(std::string(stability_class(roots)), c.stability) << c.name;
    EXPECT_EQ(largest_real_part(roots), c.largest) << c.name;
    EXPECT_EQ(left_of_axis(roots), c.largest < 0.0) << c.name;
    EXPECT_EQ(off_imaginary_axis(roots), c.off_axis) << c.name;
    EXPECT_EQ(right_half_plane_count(roots), c.right) << c.name;
  }
}

// The unit circle is judged on each root's own modulus to 12 digits: a pair whose parts, rounded
// to 12 digits, give a modulus below 1 but which lies 1.14e-13 outside the circle rounds to 1.0
// and is not inside; z - 0.9999999999999998 (a double below 1) is on the circle; z - 0.999999999999
// is inside; a root at the origin is.
TEST(PoleVerdicts, UnitCircleReadsTheRootsOwnModulus) {
  struct Case {
    const char* name;
    std::vector<rt::Rational> ascending;
    bool inside;
    double modulus;
  };
  const rt::Rational below_one = rt::Rational(9007199254740991, 9007199254740992);  // 1 - 2^-53
  const Case cases[] = {
      {"z - (1 - 2^-53)", {-below_one, 1}, false, 1.0},
      {"z - 0.999999999999", {rt::Rational(-999999999999, 1000000000000), 1}, true, 0.999999999999},
      {"z", {0, 1}, true, 0.0},
      {"z^2 - 1.1345285662922406 z + 1.0000000000002274",
       {rt::Rational(1.0000000000002274), rt::Rational(-1.1345285662922406), 1},
       false,
       1.0},
      {"(z + 1)(z - 0.5)", {rt::Rational(-1, 2), rt::Rational(1, 2), 1}, false, 1.0},
  };
  for (const Case& c : cases) {
    const rt::Result<std::vector<ShownRoot>> roots = reported_roots(ExactPolynomial(c.ascending));
    ASSERT_TRUE(roots.ok()) << c.name;
    EXPECT_EQ(inside_unit_circle(roots.value()), c.inside) << c.name;
    double largest = 0.0;
    for (const ShownRoot& r : roots.value()) largest = std::max(largest, r.modulus);
    EXPECT_EQ(largest, c.modulus) << c.name;
  }
}

// A root beyond the float range (1e-300 s + 1e300, the root -1e600) is shown with infinite parts
// and stays on its side: left of the axis and off its band, outside the unit circle.
TEST(PoleVerdicts, ARootBeyondTheFloatRangeIsOnItsSide) {
  const rt::Result<std::vector<ShownRoot>> roots =
      reported_roots(ExactPolynomial(std::vector<rt::Rational>{rt::Rational(1e300), rt::Rational(1e-300)}));
  ASSERT_TRUE(roots.ok());
  EXPECT_FALSE(within_float_range(roots.value()));
  EXPECT_EQ(std::string(stability_class(roots.value())), "asymptotically stable");
  EXPECT_TRUE(left_of_axis(roots.value()));
  EXPECT_TRUE(off_imaginary_axis(roots.value()));
  EXPECT_FALSE(inside_unit_circle(roots.value()));
}

}  // namespace
}  // namespace ob::control
