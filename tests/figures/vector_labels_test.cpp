// Vector labels stand apart: over tips that lie on one another, beside lines that run through
// where a label would stand by default, in a corner of the plot, no two labels meet, none leaves
// the plot or covers another tip, every line keeps at least half its length, and a label without
// room is left out.

#include "figures/drawers/vector_labels.h"

#include <gtest/gtest.h>

#include "figures/plot/plot_axes.h"
#include "figures/plot/text_plates.h"

namespace ob::figures {
namespace {

TEST(VectorLabels, StandApartOffTheLinesAndInsideThePlot) {
  struct Case {
    const char* what;
    double ox, oy;
    std::vector<VectorTip> tips;
    std::size_t placed;
  };
  const std::string wide(60, 'w');  // wider than the plot
  const std::vector<Case> cases = {
      {"two tips at the origin and one far away",
       400.9,
       159.4,
       {{400.9, 159.4, "B (276.1, 1.088)"},
        {400.9, 159.4, "x0 (0.332, 0.0361)"},
        {199.1, 162.6, "x (-4.133e+300, -6.728e+298)"}},
       3},
      // The default place of B's label, up and to the right, lies across K's line.
      {"a steep line beside a short one",
       264.0,
       262.0,
       {{264.0, 99.0, "B (0, 1)"}, {332.0, 60.0, "K (0.4221, 1.244)"}},
       2},
      {"tips in the plot's top right corner",
       300,
       161,
       {{500, 46, "a (1, 1)"}, {498, 48, "b (0.99, 0.99)"}},
       2},
      {"five tips on one point",
       300,
       161,
       {{300, 161, "v1 (1, 2)"},
        {300, 161, "v2 (1, 2)"},
        {300, 161, "v3 (1, 2)"},
        {300, 161, "v4 (1, 2)"},
        {300, 161, "v5 (1, 2)"}},
       5},
      {"a label wider than the plot", 300, 161, {{350, 100, wide}, {250, 200, "b (1, 2)"}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<std::optional<PlacedLabel>> labels = fig_place_vector_labels(c.tips, c.ox, c.oy);
    ASSERT_EQ(labels.size(), c.tips.size()) << c.what;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (!labels[i]) continue;
      ++placed;
      const PixelBox& box = labels[i]->box;
      EXPECT_TRUE(box.left >= kPlotLeft && box.right <= kPlotRight && box.top >= kPlotTop &&
                  box.bottom <= kPlotBottom)
          << c.what << ": label " << i << " leaves the plot";
      for (std::size_t j = 0; j < labels.size(); ++j) {
        if (j > i && labels[j]) {
          EXPECT_FALSE(fig_boxes_meet(box, labels[j]->box)) << c.what << ": " << i << ", " << j;
        }
        const VectorTip& t = c.tips[j];
        if (j != i) {
          EXPECT_FALSE(fig_boxes_meet(box, {t.px - 4, t.py - 4, t.px + 4, t.py + 4})) << c.what;
        }
        EXPECT_LE(fig_step_share_inside(box, c.ox, c.oy, t.px, t.py), 0.5)
            << c.what << ": label " << i << ", line " << j;
      }
    }
    EXPECT_EQ(placed, c.placed) << c.what;
  }
}

}  // namespace
}  // namespace ob::figures
