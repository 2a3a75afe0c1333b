// The model's own formulas with the real fonts: every tree is well formed and lays out to a finite,
// positive box; the fonts fall back from the serif faces; long formulas break into lines only when
// the column is narrow, and conditions shrink to their floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/font_context.h"
#include "bridge/model_table.h"
#include "imgui.h"
#include "typeset/formula_lines.h"
#include "typeset/layout.h"
#include "typeset/math_tree.h"

namespace typeset_fonts_test {

using namespace ob::typeset;

constexpr Colour kInk = 0xFF000000u;

class RealFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new ob::desktop::FontContext(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  static MathContext context() { return MathContext{fonts_->fonts(), kInk, kInk}; }
  static const ob::desktop::CapData& capability(const std::string& key) {
    const ob::desktop::CapData* found = ob::desktop::document_of(ob::desktop::kOwnModelId)->find_cap(key);
    EXPECT_NE(found, nullptr) << key;
    return *found;
  }

 private:
  static ob::desktop::FontContext* fonts_;
};

ob::desktop::FontContext* RealFonts::fonts_ = nullptr;

bool finite_and_drawable(const MathBox& box) {
  return std::isfinite(box.width) && box.width > 0.0f && std::isfinite(box.ascent) &&
         std::isfinite(box.descent);
}

TEST_F(RealFonts, EveryBuiltInTreeValidatesAndHasAFinitePositiveBox) {
  const ob::desktop::ModelDocument& document = *ob::desktop::document_of(ob::desktop::kOwnModelId);
  int formulas = 0;
  int conditions = 0;
  for (const auto& [key, cap] : document.caps) {
    ASSERT_TRUE(cap.math.has_value()) << key;
    EXPECT_EQ(validate_math(*cap.math), std::nullopt) << key;
    EXPECT_TRUE(finite_and_drawable(layout_node(context(), *cap.math, MathStyle{21.0f, 21.0f, true}))) << key;
    ++formulas;
    for (const std::optional<ob::json::Value>& tree : cap.cond_math) {
      if (!tree) continue;
      EXPECT_EQ(validate_math(*tree), std::nullopt) << key;
      EXPECT_TRUE(finite_and_drawable(condition_box(context(), *tree, 1000.0f))) << key;
      ++conditions;
    }
  }
  EXPECT_EQ(formulas, 97);
  EXPECT_GT(conditions, 0);
}

TEST_F(RealFonts, GlyphsMissingFromTheSerifFacesComeFromSans) {
  // "⋮" is not in DejaVu Serif: the math family's merged sans face supplies it.
  const ob::desktop::FontSet* set = ob::desktop::installed_fonts();
  ASSERT_NE(set, nullptr);
  for (ob::desktop::FontFamily family :
       {ob::desktop::FontFamily::Math, ob::desktop::FontFamily::MathItalic}) {
    const ImFont* font = set->find(family, 21.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(0x22EE), nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(0x03C9), nullptr);  // ω from the serif face itself
  }
  const MathBox dots = layout_node(
      context(), ob::json::Value::array({ob::json::Value::string("r"), ob::json::Value::string("\u22EE")}),
      MathStyle{21.0f, 21.0f, true});
  EXPECT_GT(dots.width, 0.0f);
}

TEST_F(RealFonts, WidthsGrowWithSizeAndTextLikeAFont) {
  const FontService& fonts = context().fonts;
  EXPECT_NEAR(fonts.width(MathFamily::Math, 42.0f, "x+1"), 2.0f * fonts.width(MathFamily::Math, 21.0f, "x+1"),
              0.01f);
  EXPECT_GT(fonts.width(MathFamily::Math, 21.0f, "mm"), fonts.width(MathFamily::Math, 21.0f, "m"));
  EXPECT_GT(fonts.width(MathFamily::Math, 21.0f, "m"), fonts.width(MathFamily::Math, 21.0f, "i"));
  const float baseline = fonts.baseline(MathFamily::MathItalic, 21.0f, "x");
  EXPECT_GT(baseline, 0.6f * 21.0f);
  EXPECT_LT(baseline, 1.1f * 21.0f);
}

TEST_F(RealFonts, ALongFormulaBreaksAtItsWideSpaceOnlyWhenNarrow) {
  const ob::json::Value& lag = *capability("ctrl_lag_design").math;
  const std::vector<MathBox> wide = formula_lines(context(), lag, 2000.0f);
  ASSERT_EQ(wide.size(), 1u);
  const std::vector<MathBox> narrow = formula_lines(context(), lag, 0.75f * wide[0].width);
  ASSERT_EQ(narrow.size(), 2u);
  for (const MathBox& line : narrow) EXPECT_LE(line.width, 0.75f * wide[0].width);
  // The two lines hold the formula less its 1-em break: together narrower than the whole line.
  EXPECT_LT(narrow[0].width + narrow[1].width, wide[0].width);
}

TEST_F(RealFonts, AnOverWideLineShrinksToItsFloorAndAConditionToItsOwn) {
  const ob::json::Value& lag = *capability("ctrl_lag_design").math;
  const MathBox whole = formula_lines(context(), lag, 5000.0f).front();
  // Below 80 points formulas are measured against 80; each line shrinks at most to 0.7 of 21.
  for (const MathBox& line : formula_lines(context(), lag, 10.0f)) {
    std::vector<float> sizes;
    for (const DrawItem& item : line.items) {
      if (const TextItem* text = std::get_if<TextItem>(&item)) sizes.push_back(text->size);
    }
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 0.5f * 0.7f * 21.0f - 1e-3f);
  }
  const MathBox condition = condition_box(context(), lag, 10.0f);
  const MathBox full = condition_box(context(), lag, 5000.0f);
  EXPECT_NEAR(condition.width, 0.75f * full.width, 0.02f * full.width);  // 11.625 of 15.5
  EXPECT_LT(full.width, whole.width);  // conditions are set smaller than the main formula
}

}  // namespace typeset_fonts_test
