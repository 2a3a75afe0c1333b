/*
 * Maps which answer text comes out for pairs of two input values. The remaining budget sets how
 * many values a side gets; then each pair is solved and its text becomes a category, numbered in
 * the order of first appearance. Both sides are cut to the stretch that gave answers, and the
 * cells' places are shifted to match before anything is drawn. The cells are painted first, then
 * the axes, then the mark at the user's own inputs.
 */
#include "figures/drawers/grid_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "figures/document/svg_numbers.h"
#include "figures/plot/plot_axes.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {
namespace {

// A fifth different text ends the attempt, and no figure is drawn.
constexpr std::size_t kMostCategories = 4;
constexpr std::size_t kLeastSweepCells = 8;

// One answered pair. The column and row are places in the lists of x and y values, and the
// category is a place in the list of texts, so these lists and the cells must be changed together.
struct GridCell {
  std::size_t column = 0;
  std::size_t row = 0;
  std::size_t category = 0;
};

// The edges of cell i along values v: halfway to the neighbours, half a step beyond the ends.
std::pair<double, double> cell_edges(const std::vector<double>& v, std::size_t i) {
  const std::size_t n = v.size();
  if (n == 1) return {v[0], v[0]};
  // For values 1, 2, 4 the cells run from 0.5 to 1.5, 1.5 to 3 and 3 to 5: neighbours share an
  // edge, so no gap opens between them even with uneven steps. A single value has no neighbour and
  // gets no width.
  const double low = i == 0 ? v[0] - (v[1] - v[0]) / 2 : (v[i - 1] + v[i]) / 2;
  const double high = i + 1 == n ? v[i] + (v[i] - v[i - 1]) / 2 : (v[i] + v[i + 1]) / 2;
  return {low, high};
}

// The places along one side of the grid that it shows, first to last: from the least to the
// greatest place that gave an answer, widened to the user's own value, as a sweep keeps its
// answered stretch; a side half refused (a damping coefficient swept below 0) would leave half
// the grid blank.
std::pair<std::size_t, std::size_t> answered_span(const std::vector<double>& v, double own, std::size_t least,
                                                  std::size_t most) {
  // The values must ascend. With -2, -1, 0, 1, 2, answers only at places 3 and 4 and an own value
  // of 0, low is 0 and high is 2, so the span is places 2 to 4. Since low is at most v[least] and
  // high at least v[most], the two loops stop at those places at the latest and cannot leave the
  // list.
  const double low = std::min(v[least], own);
  const double high = std::max(v[most], own);
  std::size_t first = 0;
  while (v[first] < low) ++first;
  std::size_t last = v.size() - 1;
  while (v[last] > high) --last;
  return {first, last};
}

// The values from first to last, the places of the cells counted from first.
std::vector<double> shown_values(const std::vector<double>& v, std::pair<std::size_t, std::size_t> span,
                                 std::vector<GridCell>& cells, std::size_t GridCell::*place) {
  // Changes the cells in place, so it may run only once per side. The span starts at or before the
  // least place in use, which keeps the unsigned subtraction from wrapping: with a span from 2,
  // places 3 and 4 become 1 and 2.
  for (GridCell& cell : cells) cell.*place -= span.first;
  return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(span.first),
                             v.begin() + static_cast<std::ptrdiff_t>(span.second) + 1);
}

// The side's span of the cells' places (a column or a row).
std::pair<std::size_t, std::size_t> cells_span(const std::vector<GridCell>& cells,
                                               std::size_t GridCell::*place) {
  // Needs at least one cell, as both results are dereferenced; the caller's check on the number of
  // cells ensures it.
  const auto [least, most] =
      std::minmax_element(cells.begin(), cells.end(),
                          [place](const GridCell& a, const GridCell& b) { return a.*place < b.*place; });
  return {(*least).*place, (*most).*place};
}

AxisScale grid_axis(const std::vector<double>& v, bool horizontal) {
  double low = v.front();
  double high = v.back();
  fig_pad_range(low, high);
  return horizontal ? fig_x_axis(low, high) : fig_y_axis(low, high);
}

}  // namespace

std::vector<double> fig_pick_evenly(const std::vector<double>& values, std::size_t count) {
  if (values.size() <= count) return values;
  std::vector<double> picked;
  // Spreads the places evenly, rounding down, and keeps both ends: 5 of 11 values are those at
  // places 0, 2, 5, 7 and 10. A list that must be cut needs a count of at least 2, because of the
  // division by count - 1.
  for (std::size_t i = 0; i < count; ++i) picked.push_back(values[i * (values.size() - 1) / (count - 1)]);
  return picked;
}

// Returns nothing when there is no symbol, no value of that name, or no text form for it; the
// sweep treats these alike and leaves the cell blank.
std::optional<std::string> fig_grid_value_text(const AnswerValues& values,
                                               const std::optional<std::string>& symbol) {
  if (!symbol) return std::nullopt;
  const AnswerValue* found = fig_find_value(values, *symbol);
  return found != nullptr ? fig_input_value_text(found->value) : std::nullopt;
}

std::optional<FigureDraft> fig_draw_grid_sweep(FigureBudget& budget, const FigureContext& context,
                                               const SweepCandidate& first, const SweepCandidate& second) {
  const std::uint64_t n = fig_samples_left(budget);
  // The side of the grid is the root of the samples it may use: 60 percent of those left, but at
  // least 25 if that many remain, and at most 121. With 100 left that is 60, so 7 values a side
  // and up to 49 solves; with 300 left it is 121, so 11 a side. Below 25 the side falls under 5
  // and nothing is drawn.
  const auto k = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(
      std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(n, 25), n * 6 / 10), 121)))));
  if (k < 5) return std::nullopt;
  const std::size_t m = std::min<std::size_t>(k, 11);
  // Cutting to m values keeps the solves within m x m, however many values the sampler returns.
  std::vector<double> xs = fig_pick_evenly(fig_sample_values(first, m - 1), m);
  std::vector<double> ys = fig_pick_evenly(fig_sample_values(second, m - 1), m);
  if (xs.empty() || ys.empty()) return std::nullopt;

  std::vector<std::string> categories;
  std::vector<GridCell> cells;
  for (std::size_t j = 0; j < ys.size(); ++j) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // The second change is applied to the result of the first, so both values reach the solver
      // in one request.
      const core::RequestInputs inputs =
          fig_inputs_with_value(fig_inputs_with_value(context.inputs, first, xs[i]), second, ys[j]);
      const std::optional<core::Answer> answer = fig_solve_sample(budget, inputs);
      // A pair without an answer adds no cell, and its place stays blank in the drawing.
      if (!answer) continue;
      const std::optional<std::string> text =
          fig_grid_value_text(fig_answer_values(*budget.engine, budget.key, *answer), first.label_output);
      if (!text) continue;
      auto known = std::find(categories.begin(), categories.end(), *text);
      if (known == categories.end()) {
        if (categories.size() >= kMostCategories) return std::nullopt;
        categories.push_back(*text);
        known = categories.end() - 1;
      }
      cells.push_back({i, j, static_cast<std::size_t>(known - categories.begin())});
    }
  }
  // One category would be a single flat colour. This check also guarantees the cells that
  // cells_span needs.
  if (categories.size() < 2 || cells.size() < kLeastSweepCells) return std::nullopt;
  // Both spans are read before shown_values shifts the places.
  const auto [least_column, most_column] = cells_span(cells, &GridCell::column);
  const auto [least_row, most_row] = cells_span(cells, &GridCell::row);
  xs = shown_values(xs, answered_span(xs, first.value, least_column, most_column), cells, &GridCell::column);
  ys = shown_values(ys, answered_span(ys, second.value, least_row, most_row), cells, &GridCell::row);

  // A cell exists only if fig_grid_value_text had a symbol to look up, so label_output is set
  // here.
  const std::vector<std::size_t> colours = context.colours.categories(*first.label_output, categories);
  const AxisScale x = grid_axis(xs, true);
  const AxisScale y = grid_axis(ys, false);
  std::string body;
  for (const GridCell& cell : cells) {
    const auto [left_value, right_value] = cell_edges(xs, cell.column);
    const auto [low_value, high_value] = cell_edges(ys, cell.row);
    // The outer cells reach half a step beyond the last values, so they are clipped to the plot
    // area. On the y axis the higher value has the smaller pixel, hence high_value gives the upper
    // edge.
    const double left = std::max(fig_axis_pixel(x, left_value), kPlotLeft);
    const double right = std::min(fig_axis_pixel(x, right_value), kPlotRight);
    const double upper = std::max(fig_axis_pixel(y, high_value), kPlotTop);
    const double lower = std::min(fig_axis_pixel(y, low_value), kPlotBottom);
    // Clipping can leave a cell with no area; it is not drawn.
    if (right - left > 0 && lower - upper > 0) {
      body += "<rect class=\"" + std::string(class_of(kBarClasses, colours[cell.category])) + "\" x=\"" +
              svg_fixed1(left) + "\" y=\"" + svg_fixed1(upper) + "\" width=\"" + svg_fixed1(right - left) +
              "\" height=\"" + svg_fixed1(lower - upper) + "\"/>";
    }
  }
  // SVG paints in document order, so the axes, and the mark after them, lie over the cells.
  svg_axes(body, x, y, fig_input_axis_title(first, kXTitleRoom), fig_input_axis_title(second, kYTitleRoom),
           context.summary);
  // Placed by the entered values themselves, not by a cell, so the mark may lie off a cell's
  // centre.
  const std::string px = svg_fixed1(fig_axis_pixel(x, first.value));
  const std::string py = svg_fixed1(fig_axis_pixel(y, second.value));
  body += "<circle class=\"obp-k\" cx=\"" + px + "\" cy=\"" + py +
          "\" r=\"8\"/><circle class=\"obp-m\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"4\"/>";
  std::vector<LegendEntry> legend;
  // The same colour index as the cells of this category, so that legend and grid agree.
  for (std::size_t c = 0; c < categories.size(); ++c)
    legend.push_back({categories[c], class_of(kBarClasses, colours[c])});
  svg_legend(body, legend);

  const std::string name =
      fig_output_display_name(context.values, first.label_output.value_or(std::string()));
  FigureDraft figure;
  figure.title = fig_truncate_text(fig_capitalize(name), 50) + " over " + fig_entry_label(first) + " and " +
                 fig_entry_label(second);
  // The sizes are those after the cut to the answered stretch, while the first number counts only
  // the pairs that gave a text; it is smaller than their product when cells are blank.
  figure.caption =
      fig_capitalize(name) + " for " + std::to_string(cells.size()) + " " + std::to_string(xs.size()) +
      " x " + std::to_string(ys.size()) + " combinations of " + fig_entry_label(first) + " and " +
      fig_entry_label(second) +
      " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
      fig_grid_value_text(context.values, first.label_output).value_or(std::string()) +
      ". Blank cells admit no answer.";
  figure.body = std::move(body);
  return figure;
}

}  // namespace ob::figures
