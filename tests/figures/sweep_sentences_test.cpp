// The sentences a sweep's caption says of where its line leaves the plot and where its samples are
// drawn as points, built from runs and stretches given here: a height reads apart from the axis's
// ends, two runs are two stretches only where samples show the line inside the plot between them,
// and stretches of points are named to the digits the x axis shows.

#include "figures/drawers/sweep_sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/document/number_forms.h"
#include "figures/plot/plot_axes.h"

namespace ob::figures {
namespace {

std::string four(double x) {
  return fig_number(x, 4);
}

TEST(SweepSentences, AHeightReadsApartFromTheAxisEnds) {
  PlotExit exit;
  exit.runs = {{0.25, 0.2922, false}, {1.729, 1.75, true}};
  exit.farthest = PlotPoint{true, 0.25, 0.99998876};
  const PlotPoint mark{true, 1, 1};
  // An axis offset to 0.9999994 over 8e-7: "1" would name a height inside it.
  const std::string sentence =
      fig_exit_sentence("y", "zeta", exit, mark, four, fig_y_axis(0.9999994, 1.0000002));
  EXPECT_EQ(sentence,
            " y leaves the plot where zeta runs from 0.25 to 0.2922 and where zeta runs from 1.729 to 1.75, "
            "reaching 0.999989 at zeta = 0.25.");
  exit.farthest = PlotPoint{true, 0.25, 4.6231e8};
  EXPECT_NE(fig_exit_sentence("y", "zeta", exit, mark, four, fig_y_axis(0, 2)).find("reaching 4.623e8 at"),
            std::string::npos);
}

// Runs on either side of the user's mark are two stretches where samples a pixel apart lie inside
// the plot between them, and one (left twice) where the mark alone does.
TEST(SweepSentences, RunsAroundALoneMarkAreOneStretch) {
  const PlotPoint mark{true, 1, 16.98};
  for (const bool inside_between : {true, false}) {
    PlotExit exit;
    exit.runs = {{0.4831, 0.9625, false}, {1.038, 1.75, inside_between}};
    const std::vector<ExitSpan> spans = fig_exit_spans(exit, mark);
    ASSERT_EQ(spans.size(), inside_between ? 2u : 1u);
    const std::string sentence = fig_exit_sentence("y", "denz[1]", exit, mark, four, fig_y_axis(0, 40));
    EXPECT_EQ(sentence, inside_between
                            ? " y leaves the plot where denz[1] runs from 0.4831 to 0.9625 and where "
                              "denz[1] runs from 1.038 to 1.75."
                            : " y leaves the plot twice where denz[1] runs from 0.4831 to 1.75.");
  }
}

// Stretches of points are named to the digits of the x axis's ticks, those that then touch as one,
// and past three by how many and over which range, never as pairs of twelve-digit ends.
TEST(SweepSentences, StretchesOfPointsAreNamedToTheAxisDigits) {
  const AxisScale x = fig_x_axis(0.25, 1.75);
  EXPECT_EQ(fig_unjoined_places("zeta", {{0.5, 0.75}, {1.0, 1.25}}, x), "zeta = 0.5 to 0.75, 1 to 1.25");
  // Two stretches a hair apart read as touching.
  EXPECT_EQ(fig_unjoined_places("zeta", {{0.2, 0.256818438227}, {0.256818438234, 0.9}}, x),
            "zeta = 0.2 to 0.9");
  std::vector<PlotStretch> many;
  for (int k = 0; k < 21; ++k) many.push_back({0.256818438227 + 0.05 * k, 0.256818438234 + 0.05 * k + 0.01});
  EXPECT_EQ(fig_unjoined_places("zeta", many, x), "21 stretches between zeta = 0.2568 and 1.267");
}

}  // namespace
}  // namespace ob::figures
