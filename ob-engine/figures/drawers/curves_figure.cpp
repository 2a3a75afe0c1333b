/*
 * Turns the number lists of an answer into one figure. The lists are collected once, in answer
 * order, and the first one that can serve as a sweep and has partners of the same length becomes
 * the x axis of a curve plot. When no list qualifies, the entries of the first list are drawn one
 * by one, together with lists that resemble it. The helpers pass pointers into the collected
 * lists, which in turn point into the answer's values, so both must outlive the drawing.
 */
#include "figures/drawers/curves_figure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "figures/document/number_forms.h"
#include "figures/document/svg_numbers.h"
#include "figures/plot/bar_chart.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/series_plot.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

// A longer list is left out whole, not cut to this length.
constexpr std::size_t kMostEntries = 400;
constexpr std::size_t kMostPartners = 3;
// Dots stop after this many points, while the path still runs through all of them.
constexpr std::size_t kMostDots = 200;
constexpr std::size_t kStemsUpTo = 40;
constexpr std::size_t kBarsUpTo = 40;

// Keeps the arrays of 2 to 400 items that fig_json_numbers can read as numbers. Each result holds
// a pointer to its AnswerValue, so the values must stay in place while the vectors are in use.
std::vector<ComputedVector> computed_vectors(const AnswerValues& values) {
  std::vector<ComputedVector> vectors;
  for (const AnswerValue& value : values) {
    if (!value.value.is_array()) continue;
    const std::size_t n = value.value.items().size();
    if (n < 2 || n > kMostEntries) continue;
    if (auto numbers = fig_json_numbers(value.value.items()))
      vectors.push_back({&value, std::move(*numbers)});
  }
  return vectors;
}

// The difference is 0 for 3.0 and 0.5 for 2.5. For an infinite entry it is NaN, which equals
// nothing, so such a list does not count as whole.
bool is_whole(const ComputedVector& v) {
  return std::all_of(v.entries.begin(), v.entries.end(), [](double x) { return x - std::trunc(x) == 0; });
}

bool increasing(const ComputedVector& v) {
  for (std::size_t i = 1; i < v.entries.size(); ++i) {
    // Written as a negated "greater", so a NaN entry fails as well as an equal or falling one.
    if (!(v.entries[i] > v.entries[i - 1])) return false;
  }
  return true;
}

// Times or frequencies, increasing, that a curve may run over.
bool is_sweep(const ComputedVector& v) {
  return v.entries.size() >= 4 && increasing(v) && fig_names_a_sweep(v.value->meaning);
}

// The values that follow the sweep entry by entry. A list of its own items (poles, coefficients)
// shares no index with it: a gain drawn over poles or a numerator over a denominator would picture
// a relation that does not exist.
std::vector<const ComputedVector*> partners(const std::vector<ComputedVector>& vectors,
                                            const ComputedVector& d) {
  std::vector<const ComputedVector*> found;
  for (const ComputedVector& v : vectors) {
    // Equal length is what lets curves_against read both lists with one index. A list of whole
    // numbers only, such as 0, 1, 4, 9, is no partner, and comparing symbols keeps the sweep from
    // being drawn against itself.
    if (v.value->symbol != d.value->symbol && v.entries.size() == d.entries.size() && !is_whole(v) &&
        !fig_names_a_list(v.value->meaning))
      found.push_back(&v);
  }
  return found;
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> points;
  text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) { points.push_back(c); });
  return points;
}

// Two symbols are similar when they are equal, both very short, or share their first or last three
// characters: "mag_1" and "mag_2" share "mag", "x_out" and "y_out" share "out". The parts are
// compared as code points, because three bytes could end inside a multi-byte character.
bool similar_symbols(std::string_view a, std::string_view b) {
  if (a == b || (a.size() < 3 && b.size() < 3)) return true;
  const std::vector<char32_t> x = code_points(a);
  const std::vector<char32_t> y = code_points(b);
  const std::size_t shorter = std::min(x.size(), y.size());
  // The iterator steps of 3 below need at least three code points on both sides; "ab" against
  // "abcd" stops here.
  if (shorter < 3) return false;
  return std::equal(x.begin(), x.begin() + 3, y.begin()) || std::equal(x.end() - 3, x.end(), y.end() - 3);
}

// The test for sharing one chart: same length for a common entry axis, same unit for a common
// value axis, and no mixing of whole-number lists with others. A list is alike to itself.
bool alike(const ComputedVector& c, const ComputedVector& r) {
  return c.entries.size() == r.entries.size() && c.value->unit == r.value->unit &&
         is_whole(c) == is_whole(r) && similar_symbols(c.value->symbol, r.value->symbol);
}

std::string symbols_of(const std::vector<const ComputedVector*>& vectors, std::string_view separator) {
  std::vector<std::string> symbols;
  for (const ComputedVector* v : vectors) symbols.push_back(v->value->symbol);
  return fig_joined(symbols, separator);
}

// The value axis of several vectors of one unit: what they are, in the fullest words that fit.
std::string vectors_title(const FigureContext& context, const std::vector<const ComputedVector*>& vectors) {
  std::vector<OutputRef> refs;
  for (const ComputedVector* v : vectors) refs.push_back({v->value->symbol, std::nullopt});
  return fig_fitting_y_title(fig_lines_labels(context.values, refs));
}

FigureDraft curves_against(const FigureContext& context, const ComputedVector& x,
                           const std::vector<const ComputedVector*>& ys) {
  double xlo = *std::min_element(x.entries.begin(), x.entries.end());
  double xhi = *std::max_element(x.entries.begin(), x.entries.end());
  // Starting both ends at 0 keeps zero in the range, where the stems have their foot: values from
  // 3 to 8 give 0 to 8 before padding.
  double ylo = 0;
  double yhi = 0;
  for (const ComputedVector* y : ys) {
    ylo = std::min(ylo, *std::min_element(y->entries.begin(), y->entries.end()));
    yhi = std::max(yhi, *std::max_element(y->entries.begin(), y->entries.end()));
  }
  fig_pad_range(xlo, xhi);
  fig_pad_range(ylo, yhi);
  const AxisScale xs = fig_x_axis(xlo, xhi);
  const AxisScale ys_scale = fig_y_axis(ylo, yhi);
  const std::string x_title = fig_output_label(context.values, {x.value->symbol, std::nullopt});
  // One curve is named by its own label. Several curves share a title only when their units agree;
  // with mixed units no label would hold for all of them, so the axis just says "Value".
  const std::string y_title =
      ys.size() == 1 ? fig_output_label(context.values, {ys.front()->value->symbol, std::nullopt})
      : std::all_of(ys.begin(), ys.end(),
                    [&](const ComputedVector* y) { return y->value->unit == ys.front()->value->unit; })
          ? vectors_title(context, ys)
          : "Value";
  std::string body;
  svg_axes(body, xs, ys_scale, x_title, y_title, context.summary);
  const double zero = fig_axis_pixel(ys_scale, 0);
  std::vector<LegendEntry> legend;
  // The same index i picks the class of the path, the dots and the legend entry, which ties a
  // legend entry to its curve.
  for (std::size_t i = 0; i < ys.size(); ++i) {
    std::vector<PlotPoint> points;
    for (std::size_t j = 0; j < x.entries.size(); ++j)
      points.push_back({true, x.entries[j], ys[i]->entries[j]});
    body += "<path class=\"" + std::string(class_of(kLineClasses, i)) + "\" d=\"" +
            svg_path_data(points, xs, ys_scale) + "\"/>";
    for (std::size_t j = 0; j < std::min(points.size(), kMostDots); ++j) {
      const std::string px = svg_fixed1(fig_axis_pixel(xs, points[j].x));
      const std::string py = svg_fixed1(fig_axis_pixel(ys_scale, points[j].y));
      // Stems are drawn up to 40 points; with 41 to 200 only the dots remain on the path.
      if (points.size() <= kStemsUpTo) {
        body += "<line class=\"obp-g\" x1=\"" + px + "\" y1=\"" + svg_fixed1(zero) + "\" x2=\"" + px +
                "\" y2=\"" + py + "\"/>";
      }
      body += "<circle class=\"" + std::string(class_of(kDotClasses, i)) + "\" cx=\"" + px + "\" cy=\"" + py +
              "\" r=\"3.5\"/>";
    }
    legend.push_back({ys[i]->value->symbol, class_of(kBarClasses, i)});
  }
  if (ys.size() >= 2) svg_legend(body, legend);
  FigureDraft figure;
  figure.body = std::move(body);
  figure.title = fig_truncate_text(fig_strip_parenthetical(y_title), 50) + " against " +
                 fig_decapitalize(fig_truncate_text(fig_strip_parenthetical(x_title), 50));
  figure.caption = "The computed " + symbols_of(ys, " and ") + " plotted against " + x.value->symbol + " (" +
                   std::to_string(x.entries.size()) + " points, from your inputs).";
  return figure;
}

// Names for the n entries: the first array of exactly n strings in the answer, each cut to 10
// characters, or else the numbers 1 to n. The match is by length alone, and the result has n
// labels in either case, one for each bar.
std::vector<std::string> entry_labels(const AnswerValues& values, std::size_t n) {
  std::vector<std::string> labels;
  for (const AnswerValue& value : values) {
    if (!value.value.is_array() || value.value.items().size() != n) continue;
    const json::Array& items = value.value.items();
    if (!std::all_of(items.begin(), items.end(), [](const json::Value& v) { return v.is_string(); }))
      continue;
    for (const json::Value& item : items) labels.push_back(fig_truncate_text(item.as_string(), 10));
    return labels;
  }
  for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
  return labels;
}

// The fallback when no sweep has a partner. Up to 40 entries become bars labelled by entry_labels;
// a longer list becomes a scatter plot over the entry numbers 1 to n.
FigureDraft every_entry(const FigureContext& context, const std::vector<ComputedVector>& vectors) {
  const ComputedVector& first = vectors.front();
  // The first vector is alike to itself and comes first in the list, so `shown` is never empty and
  // begins with it. The caption relies on this when it says whose entries it lists.
  const std::vector<const ComputedVector*> shown = fig_similar_vectors(vectors, first, 3);
  const std::size_t n = first.entries.size();
  const std::string y_title = shown.size() == 1
                                  ? fig_output_label(context.values, {first.value->symbol, std::nullopt})
                                  : vectors_title(context, shown);
  FigureDraft figure;
  if (n <= kBarsUpTo) {
    std::vector<BarSeries> series;
    for (const ComputedVector* v : shown)
      series.push_back({v->value->symbol, {v->entries.begin(), v->entries.end()}});
    figure.body =
        fig_draw_bars(entry_labels(context.values, n), series, {}, "Entry", y_title, context.summary);
  } else {
    SeriesPlot plot;
    for (const ComputedVector* v : shown) {
      PlotSeries line{v->value->symbol, {}, {}, {}};
      // Entry numbers start at 1, to agree with the bar labels and with x_low below.
      for (std::size_t j = 0; j < n; ++j)
        line.points.push_back({true, static_cast<double>(j + 1), v->entries[j]});
      plot.series.push_back(std::move(line));
    }
    plot.x_low = 1;
    plot.x_high = static_cast<double>(n);
    plot.x_title = "Entry";
    plot.y_title = y_title;
    plot.top_label = context.summary;
    // Only a pointer to the context's colours is stored; the plot is drawn and dropped before the
    // context can go away.
    plot.colours = &context.colours;
    plot.scatter = true;
    figure.body = fig_draw_series(plot);
  }
  figure.title = shown.size() == 1 ? fig_computed_title(fig_strip_parenthetical(fig_output_name(
                                         context.values, {first.value->symbol, std::nullopt})))
                                   : "The computed " + symbols_of(shown, ", ");
  std::vector<std::string> listed;
  // The caption quotes at most eight numbers of the first vector: 8 entries are listed in full, 9
  // or more end in "...".
  for (std::size_t j = 0; j < std::min<std::size_t>(n, 8); ++j)
    listed.push_back(fig_number(first.entries[j], 4));
  figure.caption = "Every entry of " + symbols_of(shown, ", ") + " as computed for your inputs (" +
                   std::to_string(n) + " entries" +
                   (shown.size() > 1 ? ", " + first.value->symbol + " first" : std::string()) + ": " +
                   fig_joined(listed, ", ") + (n >= 9 ? ", ..." : "") + ").";
  return figure;
}

}  // namespace

// Takes matches in list order and stops at the limit, so later ones are dropped. The reference is
// itself among the results when it is in the list and the limit has not been reached before it.
// The pointers refer into `vectors` and are valid only as long as it is unchanged.
std::vector<const ComputedVector*> fig_similar_vectors(const std::vector<ComputedVector>& vectors,
                                                       const ComputedVector& reference, std::size_t limit) {
  std::vector<const ComputedVector*> found;
  for (const ComputedVector& v : vectors) {
    if (found.size() >= limit) break;
    if (alike(v, reference)) found.push_back(&v);
  }
  return found;
}

// Nothing is returned only when the answer holds no usable number list. The order of the values
// decides between several sweeps: the first with at least one partner wins, and a sweep without
// partners is passed over.
std::optional<FigureDraft> fig_draw_curves(const FigureContext& context) {
  const std::vector<ComputedVector> vectors = computed_vectors(context.values);
  if (vectors.empty()) return std::nullopt;
  for (const ComputedVector& x : vectors) {
    if (!is_sweep(x)) continue;
    std::vector<const ComputedVector*> ys = partners(vectors, x);
    if (ys.empty()) continue;
    // Keeps the first three partners in answer order.
    if (ys.size() > kMostPartners) ys.resize(kMostPartners);
    return curves_against(context, x, ys);
  }
  return every_entry(context, vectors);
}

}  // namespace ob::figures
