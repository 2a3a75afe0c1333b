/*
 * Draws formulas and conditions in the current window, typeset when their tree can be laid out and
 * as text otherwise. Both widgets get their lines through cached_lines and hand them to
 * formula_line, which reserves the space and paints. An empty list of lines is the signal to fall
 * back to text.
 */
#include "app/formula_widgets.h"

#include <algorithm>
#include <vector>

#include "app/atlas_fonts.h"
#include "app/draw_list_painter.h"
#include "app/fonts.h"
#include "app/styled_text.h"
#include "app/widgets.h"
#include "typeset/formula_lines.h"
#include "typeset/layout_cache.h"
#include "typeset/math_tree.h"

namespace ob::desktop {
namespace {

using typeset::MathBox;

// The window's laid-out formulas, by tree; the window's thread alone uses them.
typeset::LayoutCache& formula_cache() {
  static typeset::LayoutCache cache;
  return cache;
}

// Kept apart from the formulas' cache because the key holds only tree, width and colour, not which
// of the two layouts was asked for.
typeset::LayoutCache& condition_cache() {
  static typeset::LayoutCache cache;
  return cache;
}

// The lines of a well-formed tree, or none for a malformed one, laid out once per width and colour.
const std::vector<MathBox>& cached_lines(typeset::LayoutCache& cache, const json::Value& tree, float width,
                                         ImU32 colour, bool condition) {
  return cache.lines(&tree, width, colour, [&]() -> std::vector<MathBox> {
    const FontSet* fonts = installed_fonts();
    // validate_math gives a true value for a malformed tree; that and missing fonts both end as an
    // empty list.
    if (fonts == nullptr || typeset::validate_math(tree)) return {};
    const AtlasFontService service(*fonts);
    const typeset::MathContext context{service, colour, colour};
    if (condition) return {typeset::condition_box(context, tree, width)};
    return typeset::formula_lines(context, tree, width);
  });
}

// Reserves a line's rectangle and paints it there, clipped to the region grown by 2 points.
void formula_line(const MathBox& line, float max_width, float pad, ImU32 colour) {
  // With ascent 20, descent 6 and pad 2 the line takes 30 points of height, and its baseline lies
  // 22 below the top.
  const ImVec2 size(std::min(line.width, max_width), line.ascent + line.descent + 2.0f * pad);
  const ImVec2 top_left = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  const FontSet* fonts = installed_fonts();
  // The Dummy has already taken the space, so skipping the paint of a line scrolled out of view
  // leaves the layout unchanged.
  if (!ImGui::IsItemVisible() || fonts == nullptr) return;
  ImDrawList& list = *ImGui::GetWindowDrawList();
  ImVec2 clip_min(top_left.x - 2.0f, top_left.y - 2.0f);
  ImVec2 clip_max(top_left.x + size.x + 2.0f, top_left.y + size.y + 2.0f);
  // Intersects the grown rectangle with the clip already in force, so the 2 extra points cannot
  // spill past the window's visible area.
  const ImVec2 area_min = list.GetClipRectMin();
  const ImVec2 area_max = list.GetClipRectMax();
  clip_min = ImVec2(std::max(clip_min.x, area_min.x), std::max(clip_min.y, area_min.y));
  clip_max = ImVec2(std::min(clip_max.x, area_max.x), std::min(clip_max.y, area_max.y));
  DrawListPainter painter(list, *fonts, clip_min, clip_max);
  typeset::paint_formula(painter, {top_left.x, top_left.y + pad + line.ascent}, line.items, colour);
}

// The formula's text runs: a raised run small at the line's top, a lowered one at its bottom.
void formula_text(const CapData& capability, const Palette& palette) {
  std::vector<TextRun> runs;
  for (const EqRun& run : capability.eq) {
    if (run.style == 1 || run.style == 2) {
      const RunPlace place = run.style == 1 ? RunPlace::Top : RunPlace::Bottom;
      runs.push_back({run.text, font(FontFamily::Proportional, kFormulaScriptEm), palette.text, place});
    } else {
      runs.push_back(
          {run.text, font(FontFamily::Proportional, kFormulaTextEm), palette.text, RunPlace::Centre});
    }
  }
  styled_label(runs, ImGui::GetContentRegionAvail().x);
}

}  // namespace

void formula_widget(const CapData& capability, const Palette& palette) {
  const float available = ImGui::GetContentRegionAvail().x;
  const std::vector<MathBox>* lines = nullptr;
  if (capability.math)
    lines = &cached_lines(formula_cache(), *capability.math, available, palette.text, false);
  if (lines == nullptr || lines->empty()) {
    formula_text(capability, palette);
    return;
  }
  // In a column narrower than kMinFormulaWidth a line may be as wide as that minimum and so reach
  // past the column.
  const float max_width = std::max(available, typeset::kMinFormulaWidth);
  for (const MathBox& line : *lines) formula_line(line, max_width, 2.0f, palette.text);
}

void condition_row(ImU32 text_colour, ImU32 accent_colour, const json::Value* tree,
                   std::string_view condition) {
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  label("\u2022", body, accent_colour);
  ImGui::SameLine();
  // Measured after the bullet, so the condition is laid out in the width left beside it.
  const float available = ImGui::GetContentRegionAvail().x;
  if (tree != nullptr) {
    const std::vector<MathBox>& lines = cached_lines(condition_cache(), *tree, available, text_colour, true);
    if (!lines.empty()) {
      // A condition is laid out as a single box, so the first line is the whole of it.
      formula_line(lines.front(), std::max(available, typeset::kMinFormulaWidth), 1.0f, text_colour);
      return;
    }
  }
  wrapped_label(condition, body);
}

}  // namespace ob::desktop
