#include "expr_tree/lambert_w.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace ob::tree {
namespace {

TEST(LambertW, EdgeValuesAndRefusals) {
  EXPECT_EQ(lambert_w(1.0, false).value(), 0.5671432904097838);
  EXPECT_NEAR(lambert_w(-0.1, true).value(), -3.577152063957297, 4e-15);
  EXPECT_EQ(lambert_w(0.0, false).value(), 0.0);
  EXPECT_EQ(lambert_w(INFINITY, false).value(), INFINITY);
  EXPECT_EQ(lambert_w(-0.36787944117144233, false).value(), -1.0);
  EXPECT_EQ(lambert_w(-0.36787944117144233, true).value(), -1.0);
  // Near the largest double, exp(w) (w + 1) overflows in the plain Halley step.
  EXPECT_NEAR(lambert_w(1.7976931348623157e308, false).value(), 703.2270331047702, 1e-12);
  EXPECT_NEAR(lambert_w(1.796e308, false).value(), 703.2260921614695, 1e-12);
  const struct {
    double x;
    bool lower;
    const char* message;
  } refusals[] = {
      {NAN, false, "LambertW of NaN"},
      {-0.5, false, "LambertW below -1/e has no real value"},
      {-0.5, true, "LambertW below -1/e has no real value"},
      {-INFINITY, false, "LambertW below -1/e has no real value"},
      {0.5, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {0.0, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {INFINITY, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
  };
  for (const auto& r : refusals) {
    const auto w = lambert_w(r.x, r.lower);
    ASSERT_FALSE(w.ok()) << r.x;
    EXPECT_EQ(w.error(), r.message) << r.x;
  }
}

// Agreement with the multiple-precision oracle to a few units in the last place of W, plus
// what a few units in the last place of x move W by (near -1/e the slope grows without bound,
// and 1 + e x is known only to about one unit of 1).
TEST(LambertW, AgreesWithTheMultiplePrecisionOracle) {
  std::ifstream file(std::string(OB_GOLDEN_DIR) + "/lambert_w.txt");
  ASSERT_TRUE(file) << "golden file missing";
  std::string line;
  int cases = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string branch, x_text, status;
    std::getline(fields, branch, '\t');
    std::getline(fields, x_text, '\t');
    std::getline(fields, status, '\t');
    const double x = std::strtod(x_text.c_str(), nullptr);
    const auto w = lambert_w(x, branch == "-1");
    ++cases;
    if (status == "err") {
      std::string message;
      std::getline(fields, message);
      ASSERT_FALSE(w.ok()) << line;
      EXPECT_EQ(w.error(), message) << line;
      continue;
    }
    std::string w_text, slope_text;
    std::getline(fields, w_text, '\t');
    std::getline(fields, slope_text);
    const double expected = std::strtod(w_text.c_str(), nullptr);
    const double slope = std::strtod(slope_text.c_str(), nullptr);
    if (!w.ok()) {
      ADD_FAILURE() << line << ": " << w.error();
      continue;
    }
    const double ulp_w = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
    const double ulp_x = std::nextafter(std::fabs(x), INFINITY) - std::fabs(x);
    const double allowed = 4 * ulp_w + std::fabs(slope) * 4 * ulp_x;
    EXPECT_LE(std::fabs(w.value() - expected), allowed) << line << " gave " << w.value();
  }
  EXPECT_GT(cases, 1000);
}

}  // namespace
}  // namespace ob::tree
