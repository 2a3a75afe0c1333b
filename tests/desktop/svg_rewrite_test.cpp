// The rasteriser's text rewriting: runaway numbers limited, far-off straight-line paths clipped,
// and the dark theme's greys.

#include "raster/svg_rewrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "raster/svg_numbers.h"
#include "raster/svg_path_clip.h"

namespace svg_rewrite_test {

using namespace ob::desktop;

struct TextCase {
  const char* in;
  const char* out;
};

TEST(SvgNumberText, TwoDecimalsWithoutTrailingZeros) {
  const std::pair<double, const char*> cases[] = {
      {96.0, "96"},           {96.441, "96.44"}, {4340.0, "4340"},  {-0.004, "-0"},  {0.0, "0"},
      {0.5, "0.5"},           {2.675, "2.67"},  // 2.675 is 2.67499999... as a double
      {-100000.0, "-100000"}, {1e-9, "0"},       {12.345, "12.35"}, {0.125, "0.12"},  // ties go to even
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(svg_number_text(value), text) << value;
}

TEST(ClampSvgNumbers, LimitsOnlyNumbersBeyondTheLimit) {
  const TextCase cases[] = {
      {"250000", "100000"},
      {"-1e9", "-100000"},
      {"1e400", "0"},
      {"-1e400", "0"},
      {"12.5", "12.5"},
      {"1.2.3", "1.2.3"},  // does not read: kept
      {"100000", "100000"},
      {"100000.001", "100000"},
      {"96.0,44.0 500000,1", "96.0,44.0 100000,1"},  // numbers within the limit keep their text
      {"5-300000", "5-100000"},                      // a sign after a digit starts a new number
      {"2e+6", "100000"},
      {"+", "+"},
      {"e5", "e5"},        // a lone e is copied, the digits after it read on their own
      {"1e", "1e"},        // does not read
      {"1e5e5", "1e5e5"},  // does not read
      {"abc 1e7px", "abc 100000px"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(clamp_svg_numbers(c.in), c.out) << c.in;
}

TEST(PathData, StraightLinePathsWithFarPointsAreClippedToTheWidenedFrame) {
  const TextCase cases[] = {
      {"M 96,100 L 200,1000000", "M96,100 L96.44,4340"},
      {"M96,100 L200,120", "M96,100 L200,120"},                   // within 3000: unchanged text
      {"M 96,100 L 200,120  ", "M 96,100 L 200,120  "},           // unchanged means byte for byte
      {"M 5000,5000 L 6000,6000", "M0,0"},                        // wholly outside the box
      {"M 0,0 L 9000,0 L 9000,10", "M0,0 L4520,0"},               // second segment dropped
      {"M -9000,10 L 9000,10", "M-4000,10 L4520,10"},             // start outside: pen goes down at the edge
      {"M 10,10 20,20 30,4000000", "M10,10 L20,20 L20.01,4340"},  // pairs after the first of M are lines
      {"M 10,10 L 10,9000 L 20,20", "M10,10 L10,4340 M15.19,4340 L20,20"},  // leaves, comes back elsewhere
      {"M10-20L30-40000", "M10,-20 L11.99,-4000"},                          // a minus starts a number
      {"M 1e5,0 L 0,0", "M4520,0 L0,0"},                                    // starts outside
  };
  for (const TextCase& c : cases) EXPECT_EQ(rewrite_path_data(c.in), c.out) << c.in;
}

TEST(PathData, OtherPathsOnlyHaveTheirRunawayNumbersLimited) {
  const TextCase cases[] = {
      {"M 0,0 l 10,5000000", "M 0,0 l 10,100000"},                // relative command
      {"M 0,0 C 1,2 3,4 5,9000000", "M 0,0 C 1,2 3,4 5,100000"},  // curve
      {"M 0,0 L 10,9000 Z", "M 0,0 L 10,9000 Z"},                 // a close: not clipped, within the limit
      {"M 0,0 L 10", "M 0,0 L 10"},                               // odd count of numbers
      {"M 0,0 L 10 400000 5", "M 0,0 L 10 100000 5"},
      {"5 M 0,0 L 1,8000", "5 M 0,0 L 1,8000"},      // a number before any command
      {"M 0,0 L 1.2.3,8000", "M 0,0 L 1.2.3,8000"},  // a number that does not read
  };
  for (const TextCase& c : cases) EXPECT_EQ(rewrite_path_data(c.in), c.out) << c.in;
}

TEST(PathData, SegmentsToAnInfinitePointAreDropped) {
  // An infinite coordinate reads (1e400) but has no drawable part: the path keeps its other lines.
  const TextCase cases[] = {
      {"M 0,0 L 10,10 L 20,1e400 L 30,30", "M0,0 L10,10"},
      {"M 0,0 L 1e400,5", "M0,0"},
      {"M 1e400,0 L 5,5 L 6,6", "M5,5 L6,6"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(rewrite_path_data(c.in), c.out) << c.in;
}

TEST(SvgGeometry, RewritesListedAttributesThatFollowABlank) {
  const TextCase cases[] = {
      {R"(<rect x="12.5" y="250000" width="-1e9" height="1e400"/>)",
       R"(<rect x="12.5" y="100000" width="-100000" height="0"/>)"},
      {R"(<circle cx="1e6" cy="2" r="1e400"/>)", R"(<circle cx="100000" cy="2" r="0"/>)"},
      {R"(<polyline points="96.0,44.0 500000,1"/>)", R"(<polyline points="96.0,44.0 100000,1"/>)"},
      {R"(<path class="obp-c" d="M 96,100 L 200,1000000"/>)",
       R"(<path class="obp-c" d="M96,100 L96.44,4340"/>)"},
      {"<rect\nx=\"250000\"/>", "<rect\nx=\"250000\"/>"},  // a line break before the name
      {"<rect\tx=\"250000\"/>", "<rect\tx=\"250000\"/>"},  // a tab
      {R"(<rect dx="250000" X="250000"/>)", R"(<rect dx="250000" X="250000"/>)"},  // other names
      {R"(x="250000")", R"(x="250000")"},                                          // at the start of the text
      {R"(<rect a="1"x="250000"/>)", R"(<rect a="1"x="250000"/>)"},                // after a quote
      {R"(<rect x="250000" y="300000)", R"(<rect x="100000" y="300000)"},  // no closing quote: the rest stays
      {R"(<text> x="250000"</text>)", R"(<text> x="100000"</text>)"},      // the rule reads the text alone
  };
  for (const TextCase& c : cases) EXPECT_EQ(rewrite_svg_geometry(c.in), c.out) << c.in;
}

TEST(DarkColours, SwapsTheThreeGreysEverywhereAndNothingElse) {
  const std::string light =
      ".obp-t{fill:#85828f}.obp-l{fill:#7f7c8a}.obp-f{stroke:#8a8794}.obp-g{stroke:#8a879455}"
      ".obp-c{stroke:#e0306f}.x{fill:#85828F}";
  EXPECT_EQ(dark_figure_colours(light),
            ".obp-t{fill:#b4b1bf}.obp-l{fill:#b9b6c4}.obp-f{stroke:#a19eac}.obp-g{stroke:#a19eac55}"
            ".obp-c{stroke:#e0306f}.x{fill:#85828F}");
}

}  // namespace svg_rewrite_test
