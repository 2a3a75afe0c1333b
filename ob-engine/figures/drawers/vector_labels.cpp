#include "figures/drawers/vector_labels.h"

#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/text_plates.h"

namespace ob::figures {
namespace {

constexpr double kLabelSize = 13;  // .obp-bt
constexpr double kOffset = 7;
constexpr double kFrameClear = 2;
constexpr double kTipRadius = 4.5;
// A line keeps at least half its length beside the labels cut out of it, so it still reads as a
// line from the origin.
constexpr double kMostLineCut = 0.5;
// Rows of a stack beside one tip: tips that lie on one another (vectors of very different sizes
// drawn at the origin) take the rows above and below each other.
constexpr int kStackedRows = 3;
constexpr double kRowHeight = kLabelSize + 2 * kPlateMargin;

struct Candidate {
  double left = 0;
  double baseline = 0;
  PixelBox box;
};

std::vector<Candidate> candidates(const VectorTip& tip, double width) {
  const double ascent = kTextAscent * kLabelSize;
  std::vector<Candidate> found;
  const auto add = [&](double left, double baseline) {
    found.push_back({left, baseline, fig_text_box(left, width, baseline, kLabelSize)});
  };
  const double right = tip.px + kOffset;
  const double left = tip.px - kOffset - width;
  const double above = tip.py - kOffset;
  const double below = tip.py + kOffset + ascent;
  for (int row = 0; row <= kStackedRows; ++row) {
    const double shift = row * kRowHeight;
    add(right, above - shift);
    add(right, below + shift);
    add(left, above - shift);
    add(left, below + shift);
    add(tip.px - width / 2, above - shift - kOffset);
    add(tip.px - width / 2, below + shift + kOffset);
  }
  return found;
}

bool inside_plot(const PixelBox& box) {
  return box.left >= kPlotLeft + kFrameClear && box.right <= kPlotRight - kFrameClear &&
         box.top >= kPlotTop + kFrameClear && box.bottom <= kPlotBottom - kFrameClear;
}

PixelBox widened(const PixelBox& box) {
  return {box.left - kPlateMargin, box.top - kPlateMargin, box.right + kPlateMargin,
          box.bottom + kPlateMargin};
}

// Whether the label's box may stand here; the share of the lines it cuts, summed, when it may.
std::optional<double> cost(const PixelBox& box, const std::vector<VectorTip>& tips, std::size_t own,
                           double ox, double oy, const std::vector<std::optional<PlacedLabel>>& placed) {
  if (!inside_plot(box)) return std::nullopt;
  const PixelBox cut = widened(box);
  for (const std::optional<PlacedLabel>& other : placed) {
    if (other && fig_boxes_meet(cut, widened(other->box))) return std::nullopt;
  }
  double cut_share = 0;
  for (std::size_t i = 0; i < tips.size(); ++i) {
    const VectorTip& t = tips[i];
    const PixelBox dot{t.px - kTipRadius, t.py - kTipRadius, t.px + kTipRadius, t.py + kTipRadius};
    if (i != own && fig_boxes_meet(cut, dot)) return std::nullopt;
    const double share = fig_step_share_inside(cut, ox, oy, t.px, t.py);
    if (share > kMostLineCut) return std::nullopt;
    cut_share += share;
  }
  return cut_share;
}

}  // namespace

std::vector<std::optional<PlacedLabel>> fig_place_vector_labels(const std::vector<VectorTip>& tips, double ox,
                                                                double oy) {
  std::vector<std::optional<PlacedLabel>> placed(tips.size());
  for (std::size_t i = 0; i < tips.size(); ++i) {
    const double width = fig_text_width(tips[i].label, TextFace::Bold, kLabelSize);
    std::optional<Candidate> best;
    double best_cost = 0;
    for (const Candidate& c : candidates(tips[i], width)) {
      const std::optional<double> here = cost(c.box, tips, i, ox, oy, placed);
      if (!here || (best && *here >= best_cost)) continue;
      best = c;
      best_cost = *here;
    }
    if (!best) continue;
    placed[i] = PlacedLabel{"<text class=\"obp-bt\" x=\"" + svg_fixed1(best->left) + "\" y=\"" +
                                svg_fixed1(best->baseline) + "\">" + svg_escape(tips[i].label) + "</text>",
                            best->box};
  }
  return placed;
}

}  // namespace ob::figures
