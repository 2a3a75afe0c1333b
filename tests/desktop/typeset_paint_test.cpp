// Painting laid-out formulas through a recording painter, and the cache that keeps laid-out lines
// from frame to frame.

#include <string>
#include <vector>

#include "typeset/formula_lines.h"
#include "typeset/layout_cache.h"
#include "typeset/paint_formula.h"
#include "typeset_fixtures.h"

namespace typeset_paint_test {

using namespace typeset_test;

// Writes every call as a line of text.
class RecordingPainter final : public Painter {
 public:
  std::vector<std::string> calls;

  void text(const TextItem& item, Point p, Colour colour) override {
    calls.push_back("text " + item.text + " " + xy(p) + " " + std::to_string(colour));
  }
  void filled_rect(Point min, Point max, Colour colour) override {
    calls.push_back("rect " + xy(min) + " " + xy(max) + " " + std::to_string(colour));
  }
  void polyline(const std::vector<Point>& points, float stroke, Colour) override {
    calls.push_back("polyline " + std::to_string(points.size()) + " " + xy(points.front()) + " " +
                    num(stroke));
  }
  void filled_circle(Point centre, float radius, Colour) override {
    calls.push_back("disc " + xy(centre) + " " + num(radius));
  }
  void stroked_circle(Point centre, float radius, float stroke, Colour) override {
    calls.push_back("circle " + xy(centre) + " " + num(radius) + " " + num(stroke));
  }

 private:
  static std::string num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
  }
  static std::string xy(Point p) { return num(p.x) + "," + num(p.y); }
};

TEST(PaintFormula, DrawsEveryItemInOrderAtTheOrigin) {
  // Text style at 20: numerator, denominator, then the rule from (1.2, −6.55) to (10.7, −5.45).
  const MathBox fraction = lay_out(R"j(["f", ["n", "1"], ["n", "2"]])j", 20.0f);
  RecordingPainter painter;
  paint_formula(painter, {100.0f, 50.0f}, fraction.items, 7u);
  ASSERT_EQ(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls[0].rfind("text 1 102.400,", 0), 0u) << painter.calls[0];
  EXPECT_EQ(painter.calls[0].substr(painter.calls[0].rfind(' ') + 1),
            std::to_string(kInk));  // its own colour
  EXPECT_EQ(painter.calls[2], "rect 101.200,43.450 110.700,44.550 7");
}

TEST(PaintFormula, DrawsShapesInTheGivenColourAndSkipsStrokesOfNoWidth) {
  std::vector<DrawItem> items;
  items.emplace_back(Polyline{{{0, 0}, {1, 1}}, 0.0f});
  items.emplace_back(Polyline{{{0, 0}, {1, 1}}, -1.0f});
  items.emplace_back(Polyline{{{2, 3}, {4, 5}}, 1.5f});
  items.emplace_back(FilledCircle{{1, 2}, 0.5f});
  items.emplace_back(StrokedCircle{{3, 4}, 2.0f, 0.25f});
  items.emplace_back(TextItem{"x", MathFamily::Math, 10.0f, 0u, {0, 0}});
  RecordingPainter painter;
  paint_formula(painter, {10.0f, 20.0f}, items, 9u);
  EXPECT_EQ(painter.calls,
            (std::vector<std::string>{"polyline 2 12.000,23.000 1.500", "disc 11.000,22.000 0.500",
                                      "circle 13.000,24.000 2.000 0.250",
                                      "text x 10.000,20.000 9"}));  // no colour of its own: the given one
}

TEST(LayoutCache, LaysOutAgainOnlyWhenWidthOrColourChange) {
  LayoutCache cache;
  int layouts = 0;
  const auto lay_out_once = [&] {
    ++layouts;
    return std::vector<MathBox>(1);
  };
  const int key = 0;
  const int other = 0;
  for (int frame = 0; frame < 5; ++frame) cache.lines(&key, 600.0f, 1u, lay_out_once);
  EXPECT_EQ(layouts, 1);
  cache.lines(&key, 420.0f, 1u, lay_out_once);
  cache.lines(&key, 420.0f, 1u, lay_out_once);
  EXPECT_EQ(layouts, 2);
  cache.lines(&key, 420.0f, 2u, lay_out_once);  // a theme switch changes the colour
  EXPECT_EQ(layouts, 3);
  cache.lines(&other, 420.0f, 2u, lay_out_once);
  EXPECT_EQ(layouts, 4);
  EXPECT_EQ(cache.size(), 2u);
}

TEST(LayoutCache, StaysBoundedHoweverManyFormulasPassThrough) {
  LayoutCache cache;
  std::vector<int> keys(2000);
  for (const int& key : keys) cache.lines(&key, 100.0f, 1u, [] { return std::vector<MathBox>(1); });
  EXPECT_LE(cache.size(), 512u);
}

TEST(FormulaLines, OnlyWideSpacesBreakALine) {
  // With 0.5-em glyphs: each "x" is 10.5 wide at 21; a 0.28-em space never breaks, 1 em does.
  static const HalfEmFonts fonts;
  const MathContext context{fonts, kInk, kProse};
  const auto line_count = [&](const char* text, float width) {
    return formula_lines(context, tree(text), width).size();
  };
  const char* thin = R"j(["g", [["i", "xxxxxxxxxx"], ["s", 0.28], ["i", "xxxxxxxxxx"]]])j";
  const char* wide = R"j(["g", [["i", "xxxxxxxxxx"], ["s", 1.0], ["i", "xxxxxxxxxx"]]])j";
  EXPECT_EQ(line_count(thin, 150.0f), 1u);  // shrunk instead
  EXPECT_EQ(line_count(wide, 150.0f), 2u);
  EXPECT_EQ(line_count(wide, 231.0f), 1u);                                   // 105 + 21 + 105 fits exactly
  EXPECT_EQ(line_count(R"j(["g", [["s", 1.0], ["i", "x"]]])j", 10.0f), 1u);  // a leading space starts no line
  // A segment wider than the column sits alone on its line, shrunk to fit but no further than 0.7;
  // a column narrower than 80 counts as 80.
  const std::vector<MathBox> fitted = formula_lines(context, tree(wide), 10.0f);
  ASSERT_EQ(fitted.size(), 2u);
  EXPECT_NEAR(fitted[0].width, 80.0f, 1e-3f);
  const char* long_words = R"j(["g", [["i", "xxxxxxxxxxxxxx"], ["s", 2.0], ["i", "x"]]])j";
  const std::vector<MathBox> floored = formula_lines(context, tree(long_words), 10.0f);
  ASSERT_EQ(floored.size(), 2u);
  EXPECT_NEAR(floored[0].width, 0.7f * 147.0f, 1e-3f);
  EXPECT_NEAR(floored[1].width, 10.5f, 1e-3f);
}

}  // namespace typeset_paint_test
