// Layout with fonts of known widths (0.5 em per code point, baseline 0.8 em below the line's top):
// the positions of every construct as exact numbers.

#include <cmath>

#include "typeset_fixtures.h"

namespace typeset_layout_test {

using namespace typeset_test;

constexpr float kTolerance = 1e-4f;

void expect_point(Point actual, float x, float y) {
  EXPECT_NEAR(actual.x, x, kTolerance);
  EXPECT_NEAR(actual.y, y, kTolerance);
}

void expect_extent(const MathBox& box, float width, float ascent, float descent) {
  EXPECT_NEAR(box.width, width, kTolerance);
  EXPECT_NEAR(box.ascent, ascent, kTolerance);
  EXPECT_NEAR(box.descent, descent, kTolerance);
}

TEST(TextRuns, AscentAndDescentComeFromGlyphClasses) {
  struct Case {
    const char* node;
    float ascent_em, descent_em;
    bool single_letter;
  };
  for (const Case& c :
       {Case{R"j(["i", "x"])j", 0.54f, 0.02f, true}, Case{R"j(["i", "ratio"])j", 0.74f, 0.02f, false},
        Case{R"j(["i", ""])j", 0.54f, 0.02f, false}, Case{R"j(["n", "10"])j", 0.74f, 0.02f, false},
        Case{R"j(["i", "y"])j", 0.54f, 0.22f, true}, Case{R"j(["r", "("])j", 0.74f, 0.22f, false},
        Case{R"j(["i", "Ω"])j", 0.74f, 0.02f, true}, Case{R"j(["i", "ρ"])j", 0.54f, 0.22f, true},
        Case{R"j(["k", "x"])j", 0.54f, 0.02f, false}}) {
    const MathBox box = lay_out(c.node, 20.0f);
    EXPECT_NEAR(box.ascent, c.ascent_em * 20.0f, kTolerance) << c.node;
    EXPECT_NEAR(box.descent, c.descent_em * 20.0f, kTolerance) << c.node;
    EXPECT_EQ(box.single_letter, c.single_letter) << c.node;
  }
}

TEST(TextRuns, PlaceTheBaselineOnZeroInTheirFamily) {
  const std::vector<TextItem> italic = items_of<TextItem>(lay_out(R"j(["i", "xy"])j", 20.0f));
  ASSERT_EQ(italic.size(), 1u);
  EXPECT_EQ(italic[0].family, MathFamily::MathItalic);
  EXPECT_EQ(italic[0].colour, kInk);
  expect_point(italic[0].top_left, 0.0f, -16.0f);
  // Prose: the interface face at 0.94 of the size, in the prose colour.
  const MathBox prose = lay_out(R"j(["t", " %"])j", 20.0f);
  const std::vector<TextItem> text = items_of<TextItem>(prose);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].family, MathFamily::Prose);
  EXPECT_NEAR(text[0].size, 18.8f, kTolerance);
  EXPECT_EQ(text[0].colour, kProse);
  EXPECT_NEAR(prose.width, 18.8f, kTolerance);
  EXPECT_EQ(items_of<TextItem>(lay_out(R"j(["k", "v"])j", 20.0f))[0].family, MathFamily::MathBold);
}

TEST(Spaces, AreEmWideAndEmpty) {
  expect_extent(lay_out(R"j(["s", 0.28])j", 21.0f), 5.88f, 0.0f, 0.0f);
  EXPECT_TRUE(lay_out(R"j(["s", 0.28])j", 21.0f).items.empty());
  EXPECT_EQ(lay_out(R"j(["s", "x"])j", 21.0f).width, 0.0f);
}

TEST(Rows, SpaceOperatorsByTheirPosition) {
  // Each run below is 10.5 wide at size 21; the spaces are 0.22 em (4.62) around a binary operator
  // and 0.28 em (5.88) around any other.
  struct Case {
    const char* row;
    float width;
  };
  for (const Case& c : {
           Case{R"j(["g", [["o", "−"], ["n", "1"]]])j", 21.0f},                       // unary: no space
           Case{R"j(["g", [["n", "1"], ["o", "−"], ["n", "2"]]])j", 31.5f + 9.24f},   // binary
           Case{R"j(["g", [["n", "1"], ["o", "="], ["n", "2"]]])j", 31.5f + 11.76f},  // relation
           Case{R"j(["g", [["o", "="], ["n", "0"]]])j", 21.0f + 11.76f},  // a relation is never unary
           Case{R"j(["g", [["r", "("], ["o", "−"], ["n", "1"]]])j", 31.5f},
           Case{R"j(["g", [["p", ","], ["o", "−"], ["n", "1"]]])j",
                31.5f + 3.57f},  // 0.17 em after punctuation
           Case{R"j(["g", [["s", 1.0], ["o", "−"], ["n", "1"]]])j", 21.0f + 21.0f},
           Case{R"j(["g", [["o", "="], ["o", "−"], ["n", "1"]]])j", 31.5f + 11.76f},
           Case{R"j(["g", [["r", ")"], ["o", "−"], ["n", "1"]]])j", 31.5f + 9.24f},  // after "close": binary
           Case{R"j(["g", [["t", "%"], ["o", "−"], ["n", "1"]]])j", 9.87f + 21.0f + 9.24f},
           Case{R"j(["g", [["n", "1"], 5, ["o", "−"], ["n", "2"]]])j",
                31.5f + 9.24f},  // a non-node changes nothing
       }) {
    EXPECT_NEAR(lay_out(c.row, 21.0f, true).width, c.width, kTolerance) << c.row;
  }
}

TEST(Rows, WordsAndPunctuationGetTheirOwnSpaces) {
  // At size 20 a run is 10 per character; a word space is 0.2 em (4), punctuation's 0.17 em (3.4).
  struct Case {
    const char* row;
    float width;
  };
  for (const Case& c : {
           Case{R"j(["g", [["n", "2"], ["r", "sin"], ["i", "x"]]])j", 50.0f + 8.0f},
           Case{R"j(["g", [["r", "sin"], ["r", "("], ["i", "x"], ["r", ")"]]])j", 60.0f},
           Case{R"j(["g", [["i", "a"], ["p", ","], ["i", "b"]]])j", 30.0f + 3.4f},
           Case{R"j(["g", [["i", "a"], ["r", "PID: "]]])j", 60.0f},  // not a word: it holds a colon
           Case{R"j(["g", [["i", "a"], ["i", "ratio"]]])j", 60.0f + 4.0f},
       }) {
    EXPECT_NEAR(lay_out(c.row, 20.0f, true).width, c.width, kTolerance) << c.row;
  }
}

TEST(Rows, OperatorSpacingNarrowsInsideScriptsInTextStyle) {
  // The superscript of e is set at 14.2 in text style: 0.6 × 0.22 em of it on each side.
  const MathBox box = lay_out(R"j(["^", ["i", "e"], ["g", [["i", "a"], ["o", "+"], ["i", "b"]]]])j", 20.0f);
  const float script_row = 3 * 7.1f + 2 * 0.6f * 0.22f * 14.2f;
  EXPECT_NEAR(box.width, 10.0f + 1.2f + script_row + 0.8f, kTolerance);
  // In display style the numerator is full size: full spacing.
  const MathBox fraction =
      lay_out(R"j(["f", ["g", [["n", "1"], ["o", "−"], ["n", "2"]]], ["n", "3"]])j", 20.0f, true);
  EXPECT_NEAR(fraction.width, 2 * 2.4f + 30.0f + 2 * 4.4f, kTolerance);
}

TEST(Fractions, StackThePartsAroundTheRuleOnTheMathAxis) {
  // Size 20 in text style: parts at 14.2 (each digit 7.1 wide), t = 1.1, g = 2.0, p = 2.4, a = 6.0.
  const MathBox box = lay_out(R"j(["f", ["g", [["n", "1"]]], ["g", [["n", "2"]]]])j", 20.0f);
  expect_extent(box, 11.9f, 8.834f + 10.508f, 7.058f + 0.284f);
  const std::vector<FilledRect> rules = items_of<FilledRect>(box);
  ASSERT_EQ(rules.size(), 1u);
  expect_point(rules[0].min, 1.2f, -6.55f);
  expect_point(rules[0].max, 10.7f, -5.45f);
  const std::vector<TextItem> parts = items_of<TextItem>(box);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_NEAR(parts[0].size, 14.2f, kTolerance);
  expect_point(parts[0].top_left, 2.4f, -8.834f - 11.36f);  // its lowest point 2.0 above the rule
  expect_point(parts[1].top_left, 2.4f, 7.058f - 11.36f);   // its highest point 2.0 below the rule

  // Display style: full-size parts and a wider clearance.
  const MathBox display = lay_out(R"j(["f", ["n", "1"], ["n", "2"]])j", 20.0f, true);
  EXPECT_NEAR(display.width, 4.8f + 10.0f, kTolerance);
  EXPECT_NEAR(items_of<TextItem>(display)[0].top_left.y, -(6.0f + 0.55f + 3.2f + 0.4f) - 16.0f, kTolerance);
}

TEST(Fractions, DrawTheRuleUnlessTheFlagIsTheInteger0) {
  for (const auto& [node, rules] : {std::pair{R"j(["f", ["n", "1"], ["n", "2"], 0])j", 0u},
                                    std::pair{R"j(["f", ["n", "1"], ["n", "2"]])j", 1u},
                                    std::pair{R"j(["f", ["n", "1"], ["n", "2"], 0.0])j", 1u},
                                    std::pair{R"j(["f", ["n", "1"], ["n", "2"], 1])j", 1u}}) {
    const MathBox box = lay_out(node, 20.0f);
    EXPECT_EQ(items_of<FilledRect>(box).size(), rules) << node;
    EXPECT_NEAR(box.width, 11.9f, kTolerance) << node;  // the same spacing without the rule
  }
}

TEST(Fractions, NestedOnesShrinkTheirPartsToTheFloor) {
  // Display 20: the outer parts at 20; the inner fraction is in text style: 14.2, then 10.082.
  const MathBox box =
      lay_out(R"j(["f", ["f", ["n", "1"], ["f", ["n", "2"], ["n", "3"]]], ["n", "4"]])j", 20.0f, true);
  std::vector<float> sizes;
  for (const TextItem& item : items_of<TextItem>(box)) sizes.push_back(item.size);
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_NEAR(sizes[0], 14.2f, kTolerance);
  EXPECT_NEAR(sizes[1], 10.082f, kTolerance);
  EXPECT_NEAR(sizes[2], 10.082f, kTolerance);
  EXPECT_NEAR(sizes[3], 20.0f, kTolerance);
  // Small sizes keep the floors: half the base size for parts, 1 pixel for the rule.
  const MathBox small = lay_out(R"j(["f", ["n", "1"], ["n", "2"]])j", 8.0f, false, 20.0f);
  EXPECT_NEAR(items_of<TextItem>(small)[0].size, 10.0f, kTolerance);
  const FilledRect rule = items_of<FilledRect>(small)[0];
  EXPECT_NEAR(rule.max.y - rule.min.y, 1.0f, kTolerance);
}

TEST(Radicals, DrawTheSignSizedToTheRadicand) {
  const MathBox box = lay_out(R"j(["q", ["g", [["i", "x"]]]])j", 20.0f);
  const std::vector<Polyline> signs = items_of<Polyline>(box);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_NEAR(signs[0].stroke, 1.2f, kTolerance);
  ASSERT_EQ(signs[0].points.size(), 5u);
  const float expected[5][2] = {{0, -4.2f}, {2.232f, -5.6f}, {5.952f, 1.2f}, {12.4f, -14}, {24.4f, -14}};
  for (int i = 0; i < 5; ++i) expect_point(signs[0].points[i], expected[i][0], expected[i][1]);
  expect_point(items_of<TextItem>(box)[0].top_left, 13.4f, -16.0f);
  expect_extent(box, 25.6f, 15.2f, 1.2f);
}

TEST(Radicals, PlaceTheIndexOverTheTickAndNestInside) {
  // Index two script levels down: max(0.71 × 14.2, 10) = 10.082, a run 5.041 wide.
  const MathBox box = lay_out(R"j(["q", ["i", "x"], ["n", "3"]])j", 20.0f);
  ASSERT_TRUE(std::holds_alternative<TextItem>(box.items[0]));  // index, sign, radicand
  const TextItem index = std::get<TextItem>(box.items[0]);
  EXPECT_NEAR(index.size, 10.082f, kTolerance);
  const Polyline sign = std::get<Polyline>(box.items[1]);
  EXPECT_NEAR(sign.points[0].x, 5.041f - 4.34f, kTolerance);  // under the index's right part
  EXPECT_NEAR(index.top_left.x, 0.0f, kTolerance);
  // A root inside a root: the outer overbar clears the inner sign's top.
  const MathBox outer = lay_out(R"j(["q", ["g", [["n", "1"], ["q", ["i", "x"]]]]])j", 20.0f);
  const std::vector<Polyline> both = items_of<Polyline>(outer);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_LT(both[0].points[3].y, both[1].points[3].y - both[1].stroke);
}

TEST(Scripts, RaiseAndLowerByTheirShifts) {
  // e^{sT} at 20 in text style: u = max(8.4, 10.8 − 6, 0.284 + 5) = 8.4; the superscript starts
  // 1.2 after the single italic e.
  const MathBox power = lay_out(R"j(["^", ["i", "e"], ["g", [["i", "s"], ["i", "T"]]]])j", 20.0f);
  EXPECT_NEAR(power.width, 10.0f + 1.2f + 14.2f + 0.8f, kTolerance);
  const std::vector<TextItem> runs = items_of<TextItem>(power);
  ASSERT_EQ(runs.size(), 3u);
  expect_point(runs[1].top_left, 11.2f, -8.4f - 11.36f);
  expect_point(runs[2].top_left, 18.3f, -8.4f - 11.36f);
  EXPECT_FALSE(power.single_letter);

  // ω_n² : u = 8.4, v = 5.0 (the two-script floor); the subscript starts 0.4 after ω.
  const MathBox both = lay_out(R"j(["^_", ["i", "ω"], ["g", [["i", "n"]]], ["g", [["n", "2"]]]])j", 20.0f);
  const std::vector<TextItem> parts = items_of<TextItem>(both);
  ASSERT_EQ(parts.size(), 3u);
  expect_point(parts[1].top_left, 11.2f, -8.4f - 11.36f);  // superscript first in painting order
  expect_point(parts[2].top_left, 10.4f, 5.0f - 11.36f);
  expect_extent(both, 10.0f + 8.3f + 0.8f, 8.4f + 10.508f, 5.0f + 0.284f);

  // A fraction as subscript pushes it down until the gap between the scripts is exactly 0.12 em.
  const MathBox crowded =
      lay_out(R"j(["^_", ["i", "x"], ["f", ["n", "1"], ["n", "2"]], ["n", "2"]])j", 20.0f);
  const float fraction_ascent = lay_out(R"j(["f", ["n", "1"], ["n", "2"]])j", 14.2f, false, 20.0f).ascent;
  const FilledRect rule = items_of<FilledRect>(crowded).at(0);
  const float v =
      rule.min.y + (0.3f * 14.2f + 0.5f);  // the rule's top is a + t/2 above the subscript's baseline
  EXPECT_NEAR((8.4f - 0.284f) - (fraction_ascent - v), 2.4f, kTolerance);
}

TEST(Scripts, SetPrimesBesideTheBase) {
  const MathBox d = lay_out(R"j(["^", ["i", "D"], ["r", "′"]])j", 20.0f);
  const std::vector<TextItem> runs = items_of<TextItem>(d);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1].size, 18.4f, kTolerance);
  expect_point(runs[1].top_left, 13.4f, -1.2f - 14.72f);
  EXPECT_NEAR(d.width, 10.0f + 3.4f + 9.2f, kTolerance);
  EXPECT_NEAR(lay_out(R"j(["^", ["n", "2"], ["r", "′"]])j", 20.0f).width, 10.0f + 0.8f + 9.2f, kTolerance);
  // A double prime, then the rest of the row as a superscript, 0.02 em after it.
  const MathBox f2 = lay_out(R"j(["^", ["i", "f"], ["g", [["r", "″"], ["n", "2"]]]])j", 20.0f);
  const std::vector<TextItem> parts = items_of<TextItem>(f2);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_NEAR(parts[2].top_left.x, 22.6f + 0.4f, kTolerance);
  EXPECT_NEAR(f2.width, 22.6f + 0.4f + 7.1f + 0.8f, kTolerance);
}

TEST(BigOperators, PutLimitsBelowInDisplayAndBesideInText) {
  const MathBox display = lay_out(R"j(["L", "∑", ["g", [["i", "i"]]], null])j", 20.0f, true);
  const std::vector<TextItem> d = items_of<TextItem>(display);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0].size, 29.0f, kTolerance);
  const float a = 0.77f * 29.0f, dd = 0.25f * 29.0f, c = (a - dd) / 2.0f - 6.0f;
  EXPECT_NEAR(d[1].top_left.x, (14.5f - 7.1f) / 2.0f, kTolerance);  // centred below
  EXPECT_NEAR(d[1].top_left.y, (dd + c) + 2.4f + 0.54f * 14.2f - 11.36f, kTolerance);
  EXPECT_NEAR(display.width, 14.5f + 2.0f, kTolerance);

  const MathBox text = lay_out(R"j(["L", "∑", ["g", [["i", "i"]]], null])j", 20.0f);
  const std::vector<TextItem> t = items_of<TextItem>(text);
  EXPECT_NEAR(t[0].size, 22.0f, kTolerance);
  EXPECT_NEAR(t[1].top_left.x, 11.0f, kTolerance);  // beside the sign
  EXPECT_NEAR(text.width, 11.0f + 7.1f + 2.4f, kTolerance);

  // An integral keeps its limits beside, the lower one tucked 0.18 em under the sign.
  const MathBox integral = lay_out(R"j(["L", "∫", ["g", [["n", "0"]]], ["g", [["i", "T"]]]])j", 20.0f, true);
  const std::vector<TextItem> i = items_of<TextItem>(integral);
  ASSERT_EQ(i.size(), 3u);
  EXPECT_NEAR(i[0].size, 35.0f, kTolerance);
  EXPECT_NEAR(i[1].top_left.x, 17.5f, kTolerance);
  EXPECT_NEAR(i[2].top_left.x, 17.5f - 3.6f, kTolerance);

  // Operator words: the word at the size, the limit below even in text style.
  const MathBox sup = lay_out(R"j(["L", "sup", ["g", [["i", "ω"]]], null])j", 20.0f);
  EXPECT_NEAR(sup.width, 30.0f + 2.0f, kTolerance);
  EXPECT_GT(items_of<TextItem>(sup)[1].top_left.y, 0.0f);
  // Scripts on a big operator become its limits.
  const MathBox sum = lay_out(R"j(["_", ["L", "∑", null, null], ["g", [["i", "k"]]]])j", 20.0f, true);
  EXPECT_NEAR(sum.width, display.width, kTolerance);
}

TEST(Accents, CentreOnTheBodyAndLeanWithAnItalicLetter) {
  // Over a row: no skew; hat centred, half width clamped to at least 0.18 em.
  const MathBox row = lay_out(R"j(["a", "hat", ["g", [["i", "x"]]]])j", 20.0f);
  const std::vector<Polyline> hat = items_of<Polyline>(row);
  ASSERT_EQ(hat.size(), 1u);
  expect_point(hat[0].points[0], 5.0f - 4.5f, -12.8f);
  expect_point(hat[0].points[1], 5.0f, -16.0f);
  expect_point(hat[0].points[2], 5.0f + 4.5f, -12.8f);
  EXPECT_NEAR(row.ascent, 12.8f + 4.4f, kTolerance);
  // Over a single italic letter the hat moves 0.08 em right.
  EXPECT_NEAR(items_of<Polyline>(lay_out(R"j(["a", "hat", ["i", "x"]])j", 20.0f))[0].points[1].x, 6.6f,
              kTolerance);
  // Narrow and wide bodies: at least 0.36 em and at most 4 em wide.
  const auto span = [](const char* node) {
    const std::vector<Point> p = items_of<Polyline>(lay_out(node, 20.0f))[0].points;
    return p.back().x - p.front().x;
  };
  EXPECT_NEAR(span(R"j(["a", "hat", ["g", [["s", 0.2]]]])j"), 7.2f, kTolerance);
  EXPECT_NEAR(span(R"j(["a", "hat", ["g", [["n", "1234567890"]]]])j"), 80.0f, kTolerance);
  EXPECT_EQ(items_of<Polyline>(lay_out(R"j(["a", "tilde", ["g", [["n", "1"]]]])j", 20.0f))[0].points.size(),
            13u);
  EXPECT_EQ(items_of<Polyline>(lay_out(R"j(["a", "", ["g", [["n", "1"]]]])j", 20.0f))[0].points.size(), 13u);
  EXPECT_EQ(items_of<FilledCircle>(lay_out(R"j(["a", "ddot", ["i", "x"]])j", 20.0f)).size(), 2u);
}

TEST(Delimiters, StayTextAroundShortBodiesAndAreDrawnAroundTallOnes) {
  // Body 1 − 2: 0.76 em high, not tall: parentheses as runs, 0.04 em inside each.
  const MathBox shortBody =
      lay_out(R"j(["d", "(", ")", ["g", [["n", "1"], ["o", "−"], ["n", "2"]]]])j", 20.0f);
  EXPECT_TRUE(items_of<Polyline>(shortBody).empty());
  EXPECT_NEAR(shortBody.width, 10.0f + 0.8f + 38.8f + 0.8f + 10.0f, kTolerance);
  // Around a display fraction: drawn 17-point parentheses reaching 0.08 em beyond the body.
  const MathBox tall = lay_out(R"j(["d", "(", ")", ["f", ["n", "1"], ["n", "2"]]])j", 20.0f, true);
  const std::vector<Polyline> parens = items_of<Polyline>(tall);
  ASSERT_EQ(parens.size(), 2u);
  ASSERT_EQ(parens[0].points.size(), 17u);
  const MathBox body = lay_out(R"j(["f", ["n", "1"], ["n", "2"]])j", 20.0f, true);
  EXPECT_NEAR(parens[0].points.front().y, -(body.ascent + 1.6f), kTolerance);
  EXPECT_NEAR(parens[0].points.back().y, body.descent + 1.6f, kTolerance);
  EXPECT_NEAR(tall.width, 9.0f + 2.0f + body.width + 2.0f + 9.0f, kTolerance);
  // An empty opening delimiter is a 0.05 em blank.
  EXPECT_NEAR(lay_out(R"j(["d", "", ")", ["n", "1"]])j", 20.0f).width, 1.0f + 0.8f + 10.0f + 0.8f + 10.0f,
              kTolerance);
}

TEST(Delimiters, ParenthesisAndBracePointsFollowTheirCurves) {
  const std::vector<Point> open = paren_points(-10.0f, 10.0f, 9.0f, false);
  ASSERT_EQ(open.size(), 17u);
  expect_point(open[0], 6.3f, -10.0f);
  expect_point(open[8], 2.25f, 0.0f);  // 0.7 − 0.45 at the middle
  expect_point(paren_points(-10.0f, 10.0f, 9.0f, true)[8], 6.75f, 0.0f);
  static const HalfEmFonts fonts;
  const MathContext context{fonts, kInk, kProse};
  const std::vector<Point> brace =
      items_of<Polyline>(stretchy_delimiter(context, "{", 20.0f, 20.0f, 20.0f))[0].points;
  ASSERT_EQ(brace.size(), 49u);
  EXPECT_NEAR(brace.front().x, 0.82f * 9.0f, kTolerance);
  EXPECT_NEAR(brace[24].x, 0.08f * 9.0f, kTolerance);
  // A delimiter without a drawn shape stays text.
  EXPECT_EQ(items_of<TextItem>(stretchy_delimiter(context, "/", 20.0f, 20.0f, 20.0f)).size(), 1u);
}

TEST(Matrices, CentreTheBlockOnTheAxisBetweenDrawnBrackets) {
  // Two rows of one digit at 20: each 14.8 above and 4 below its baseline, 5.6 apart; H = 43.2,
  // the block's top 27.6 above the baseline; brackets 1.2 beyond it, 3.6 away from it.
  const MathBox box = lay_out(R"j(["m", [[["n", "1"]], [["n", "2"]]], "[", "]", "c"])j", 20.0f);
  const std::vector<Polyline> brackets = items_of<Polyline>(box);
  ASSERT_EQ(brackets.size(), 2u);
  const float expected[4][2] = {{7.2f, -28.8f}, {3.15f, -28.8f}, {3.15f, 16.8f}, {7.2f, 16.8f}};
  for (int i = 0; i < 4; ++i) expect_point(brackets[0].points[i], expected[i][0], expected[i][1]);
  EXPECT_NEAR(brackets[1].points[0].x, 12.6f + 10.0f + 3.6f + 1.8f, kTolerance);
  const std::vector<TextItem> cells = items_of<TextItem>(box);
  expect_point(cells[0].top_left, 12.6f, -12.8f - 16.0f);
  expect_point(cells[1].top_left, 12.6f, 11.6f - 16.0f);
  expect_extent(box, 35.2f, 28.8f, 16.8f);

  // No rows: a block 0 wide with ascent 0.3 em; brackets from 0.36 em above to 0.06 em below.
  const MathBox empty = lay_out(R"j(["m", [], "[", "]"])j", 20.0f);
  const std::vector<Point> open = items_of<Polyline>(empty)[0].points;
  EXPECT_NEAR(open.front().y, -7.2f, kTolerance);
  EXPECT_NEAR(open[2].y, 1.2f, kTolerance);
  // Without delimiters, the bare block; a short row leaves its cells empty.
  const MathBox bare = lay_out(R"j(["m", [[["n", "1"], ["n", "22"]], [["n", "333"]]], "", ""])j", 20.0f);
  EXPECT_NEAR(bare.width, 30.0f + 16.0f + 20.0f, kTolerance);
  EXPECT_TRUE(items_of<Polyline>(bare).empty());
  // Left-aligned columns sit at their column's start, a column gap of 1 em.
  const MathBox left =
      lay_out(R"j(["m", [[["n", "1"], ["n", "2"]], [["n", "333"], ["n", "4"]]], "", "", "l"])j", 20.0f);
  EXPECT_NEAR(items_of<TextItem>(left)[1].top_left.x, 30.0f + 20.0f, kTolerance);
}

}  // namespace typeset_layout_test
