#include "numerics/ratio_peak.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace {

using namespace test_values;

PyValue floats(std::initializer_list<double> values) {
  ValueList out;
  for (double v : values) out.push_back(f(v));
  return L(std::move(out));
}

struct Case {
  const char* what;
  PyValue f;
  PyValue g;
  std::string expected;  // (best, w)
};

// The expected values come from the same search run in plain Python floats with the stationary
// points found by an independent root finder.
TEST(PeakOfRatio, LargestValueAmongZeroAndTheStationaryPoints) {
  // |1/(s^2 + 0.2 s + 1)|^2 = 1 / (w^4 - 1.96 w^2 + 1), the resonance at sqrt(0.98).
  const PyValue resonance = floats({1.0, 0.0, -1.96, 0.0, 1.0});
  // 20 - ((w^2 - 1)(w^2 - 4))^2: two equal maxima, at w = 1 and w = 2, and 4 at w = 0.
  const PyValue two_maxima = floats({-1.0, 0.0, 10.0, 0.0, -33.0, 0.0, 40.0, 0.0, 4.0});
  const std::vector<Case> cases = {
      {"a peak above w = 0", floats({1.0}), resonance, "(5.025189076296056, 0.9899494936611666)"},
      {"the gain at w = 0 is the largest", floats({1.0}), floats({1.0, 0.0, 1.0}), "(1.0, 0.0)"},
      {"of equal peaks the lower frequency wins", two_maxima, floats({1.0}), "(4.47213595499958, 1.0)"},
      {"a ratio rising towards infinity has no candidate there", floats({1.0, 0.0, 0.0}),
       floats({1.0, 0.0, 1.0}), "(0.0, 0.0)"},
      {"a constant ratio is examined at w = 0 only", floats({2.0, 0.0, 2.0}), floats({1.0, 0.0, 1.0}),
       "(1.4142135623730951, 0.0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(peak_of_ratio(c.f, c.g)), c.expected) << c.what;
}

TEST(PeakOfRatio, RuntimeErrorsPassThrough) {
  // g vanishes at the candidate w = 0.
  EXPECT_EQ(shown(peak_of_ratio(floats({1.0}), floats({1.0, 0.0, 0.0}))), "ZeroDivision");
  // A negative ratio has no square root.
  EXPECT_EQ(shown(peak_of_ratio(floats({-1.0}), floats({1.0}))), refused("math domain error"));
}

}  // namespace
}  // namespace ob::control
