// Computed vectors drawn as curves or bars: a curve of one output against another only where
// entry j of both belongs to one instant of a sweep; lists of their own items (gains and poles,
// numerators and denominators) are drawn entry by entry instead.

#include "figures/drawers/curves_figure.h"

#include <gtest/gtest.h>

#include "figure_fixture.h"

namespace ob::figures {
namespace {

json::Value numbers(const std::vector<double>& xs) {
  json::Array items;
  for (const double x : xs) items.push_back(test::number_json(x));
  return json::Value::array(std::move(items));
}

FigureDraft curves_of(AnswerValues values) {
  const FigureContext context =
      fig_make_context(test::fixture_pack(), "fig_line", std::nullopt, std::move(values), {});
  const std::optional<FigureDraft> drawn = fig_draw_curves(context);
  EXPECT_TRUE(drawn.has_value());
  return drawn.value_or(FigureDraft{});
}

TEST(CurvesFigure, OnlyValuesOfOneSweepAreDrawnAgainstEachOther) {
  const AnswerValue times{"t", "s", "sample times", numbers({0, 0.5, 1, 1.5, 2})};
  const AnswerValue response{"y", "", "output at each time", numbers({0, 0.39, 0.63, 0.78, 0.86})};
  const AnswerValue poles{"poles", "", "closed-loop poles", numbers({-4.1, -3.2, -2.05, -1.3})};
  const AnswerValue gain{"K", "", "optimal gain", numbers({0.02, 0.086, 0.127, 0.0626})};
  const AnswerValue den{"den", "", "denominator of G1 + G2", numbers({1, 6, 13, 10})};
  const AnswerValue num{"num", "", "numerator of G1 + G2", numbers({0.5, 2.5, 6.5, 7.5})};
  const AnswerValue unnamed{"u", "", "", numbers({1, 2, 3, 4, 5})};
  const AnswerValue fractions{"f", "", "", numbers({0.1, 0.7, 0.2, 0.9, 0.4})};
  struct Case {
    AnswerValues values;
    const char* curve;  // the title of the curve, nullptr for every entry as bars
  };
  const Case cases[] = {
      {{times, response}, "Output at each time against sample times"},
      {{times, poles, gain, response}, "Output at each time against sample times"},
      {{poles, gain}, nullptr},
      {{den, num}, nullptr},
      {{unnamed, fractions}, nullptr},
  };
  for (const Case& c : cases) {
    const FigureDraft drawn = curves_of(c.values);
    if (c.curve != nullptr) {
      EXPECT_EQ(drawn.title, c.curve);
    } else {
      EXPECT_TRUE(drawn.title.starts_with("The computed ")) << drawn.title;
      EXPECT_TRUE(drawn.caption.starts_with("Every entry of ")) << drawn.caption;
    }
  }
}

}  // namespace
}  // namespace ob::figures
