#include "figures/plot/series_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <tuple>
#include <utility>

#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/plot/mark_label.h"
#include "figures/plot/text_plates.h"

namespace ob::figures {
namespace {

constexpr std::size_t kLineDotsUpTo = 12;
constexpr double kLeastBandWidth = 1;  // a pixel: the narrowest band that is drawn at all

// Beside a break of any series: the samples taken closing in on one line's pole hold the other
// lines' values there too, which share its pole as often as not.
bool near_a_break(const SeriesPlot& plot, double x) {
  return std::any_of(plot.series.begin(), plot.series.end(), [&](const PlotSeries& series) {
    return std::any_of(series.breaks.begin(), series.breaks.end(),
                       [&](const PlotBreak& b) { return b.from <= x && x <= b.to; });
  });
}

std::vector<double> y_values(const SeriesPlot& plot) {
  std::vector<double> values;
  for (const PlotSeries& series : plot.series) {
    for (const PlotPoint& point : series.points) {
      if (point.present && !near_a_break(plot, point.x)) values.push_back(point.y);
    }
  }
  if (plot.mark.present) values.push_back(plot.mark.y);
  return values;
}

// Values this many spans of the values' middle away from it are outliers, cut off at the plot's edge.
constexpr double kOutlierSpans = 8;

// A value and the width along x, in pixels, that its sample stands for.
struct Weighted {
  double y = 0;
  double width = 0;
};

// The values of the lines, each weighted by half the pixels to its neighbours on either side (an
// end sample by the whole stretch to its one neighbour, so that evenly spaced samples weigh
// alike), so that the middle of the values is the middle of the curve as drawn, however densely
// the sweep sampled one stretch of it (a curve is followed by more samples where it bends).
std::vector<Weighted> weighted_values(const SeriesPlot& plot, const AxisScale& x) {
  std::vector<Weighted> values;
  for (const PlotSeries& series : plot.series) {
    const std::vector<PlotPoint>& points = series.points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (!points[k].present || near_a_break(plot, points[k].x)) continue;
      const double before = fig_axis_pixel(x, points[k == 0 ? k : k - 1].x);
      const double after = fig_axis_pixel(x, points[k + 1 == points.size() ? k : k + 1].x);
      const bool end = k == 0 || k + 1 == points.size();
      values.push_back({points[k].y, std::fabs(after - before) / (end ? 1 : 2)});
    }
  }
  return values;
}

// The value below which the share q of the weight lies.
double weighted_quantile(const std::vector<Weighted>& sorted, double total, double q) {
  double below = 0;
  for (const Weighted& v : sorted) {
    below += v.width;
    if (below > q * total) return v.y;
  }
  return sorted.back().y;
}

// Outliers beyond eight interdecile spans are cut off (the clip path hides them); the deciles are
// those of the curve along x.
void trim_outliers(const SeriesPlot& plot, const AxisScale& x, double& ymin, double& ymax) {
  std::vector<Weighted> values = weighted_values(plot, x);
  if (values.size() <= 9) return;
  double total = 0;
  for (const Weighted& v : values) total += v.width;
  if (!(total > 0)) {
    for (Weighted& v : values) v.width = 1;
    total = static_cast<double>(values.size());
  }
  std::stable_sort(values.begin(), values.end(),
                   [](const Weighted& l, const Weighted& r) { return l.y < r.y; });
  const double q1 = weighted_quantile(values, total, 0.1);
  const double q9 = weighted_quantile(values, total, 0.9);
  if (!(q9 > q1 && ymax - ymin > kOutlierSpans * (q9 - q1))) return;
  const double d = q9 - q1;
  ymin = std::max(ymin, q1 - d);
  ymax = std::min(ymax, q9 + d);
  if (plot.mark.present) {
    ymin = std::min(ymin, plot.mark.y);
    ymax = std::max(ymax, plot.mark.y);
  }
}

// One side of the mark: its points from the mark outwards, and whether they explode.
struct Side {
  std::vector<PlotPoint> points;
  bool flank = false;
};

// How far along x a point lies from the mark, in pixels.
double reach(const PlotPoint& p, const PlotPoint& mark, const AxisScale& x) {
  return std::fabs(fig_axis_pixel(x, p.x) - fig_axis_pixel(x, mark.x));
}

// Whether a point `at` pixels from the mark lies in the half of a stretch `whole` pixels long
// nearer the mark. A sample on the very middle (the sweeps halve their ranges) lies in it,
// whatever the rounding of its pixel: else how a side of few samples is judged hangs on a last bit.
bool in_nearer_half(double at, double whole) {
  constexpr double kRounding = 1e-9;  // pixels
  return at <= whole / 2 + kRounding;
}

// A stretch of a side, from the mark outwards, explodes when its value grows in size towards its
// far end faster than any low power of the distance from the mark: the largest size in its outer
// half is more than kOutlierSpans times the largest in the half nearer the mark, the mark's own
// among them (a cube grows by eight when its distance doubles), and the outermost quarter is still
// within kOutlierSpans of it, where a finite peak (a resonance) has fallen again. Sizes, not
// values: an oscillation growing in size explodes whatever the sign of its last sample, and a
// value settling towards its level does not.
bool explodes(std::span<const PlotPoint> side, const PlotPoint& mark, const AxisScale& x) {
  if (side.empty()) return false;
  const double whole = reach(side.back(), mark, x);
  double inner = std::fabs(mark.y);
  double outer = 0;
  double end = 0;
  for (const PlotPoint& p : side) {
    const double size = std::fabs(p.y);
    const double at = reach(p, mark, x);
    double& half = in_nearer_half(at, whole) ? inner : outer;
    half = std::max(half, size);
    if (at >= whole * 3 / 4) end = std::max(end, size);
  }
  return outer > kOutlierSpans * inner && end * kOutlierSpans >= outer;
}

// Whether a line grows without bound on one side of the mark: a break there that keeps the samples
// beside it out of the value axis, as a jump's does not.
bool pole_beside(const SeriesPlot& plot, bool on_the_left) {
  return std::any_of(plot.series.begin(), plot.series.end(), [&](const PlotSeries& series) {
    return std::any_of(series.breaks.begin(), series.breaks.end(), [&](const PlotBreak& b) {
      return b.from < b.to && (on_the_left ? b.x < plot.mark.x : b.x > plot.mark.x);
    });
  });
}

// Whether a side explodes. A side of one sample says nothing of how its values grow, unless the
// line grows without bound beyond it: then it explodes as that sample leaves the mark's size, and
// a side whose every sample lies on the flank of such a pole explodes.
bool side_explodes(const Side& side, bool pole, const PlotPoint& mark, const AxisScale& x) {
  if (pole) return side.points.empty() || explodes(side.points, mark, x);
  return side.points.size() >= 2 && explodes(side.points, mark, x);
}

// The two sides of the mark on the line it is marked on, each from the mark outwards.
std::pair<Side, Side> sides_of_mark(const SeriesPlot& plot, const AxisScale& x) {
  Side left;
  Side right;
  for (const PlotPoint& p : plot.series.front().points) {
    if (!p.present || near_a_break(plot, p.x)) continue;
    if (p.x < plot.mark.x) left.points.push_back(p);
    if (p.x > plot.mark.x) right.points.push_back(p);
  }
  std::reverse(left.points.begin(), left.points.end());
  left.flank = side_explodes(left, pole_beside(plot, true), plot.mark, x);
  right.flank = side_explodes(right, pole_beside(plot, false), plot.mark, x);
  return {left, right};
}

// Of the first `count` points of a side, how many lie in the half of their stretch nearer the mark.
std::size_t nearer_half(const std::vector<PlotPoint>& points, std::size_t count, const PlotPoint& mark,
                        const AxisScale& x) {
  const double whole = reach(points[count - 1], mark, x);
  std::size_t nearer = 0;
  while (nearer + 1 < count && in_nearer_half(reach(points[nearer], mark, x), whole)) ++nearer;
  return nearer;
}

// The values of a side that are calm: those of the largest of its stretches from the mark (the
// side, its half nearer the mark, that half's nearer half, ...) within which no such stretch
// explodes. A side that explodes is so calm at most over the half nearer the mark it was judged
// against, and less where that half explodes in turn; a side that does not may still rise far
// above the mark nearer to it and fall again. A stretch whose nearer half holds no sample is
// measured against the mark alone, which says how it grows only where the stretch beyond it
// explodes too, or where the mark's size is that of its neighbourhood (`mark_measures`): a flank
// that leaves the mark's size within a sample's spacing has no calm value, while a curve crossing
// zero at the mark keeps the samples beside it.
void add_calm_values(const Side& side, const PlotPoint& mark, bool mark_measures, const AxisScale& x,
                     std::vector<double>& calm) {
  const std::vector<PlotPoint>& points = side.points;
  std::size_t calm_count = points.size();
  bool exploded = side.flank;
  for (std::size_t count = points.size(); count > 0;) {
    const std::size_t nearer = nearer_half(points, count, mark, x);
    if (exploded) calm_count = nearer;
    count = nearer;
    if (count == 0) break;
    const bool measured = nearer_half(points, count, mark, x) > 0 || exploded || mark_measures;
    exploded = measured && explodes({points.data(), count}, mark, x);
  }
  for (std::size_t k = 0; k < calm_count; ++k) calm.push_back(points[k].y);
}

// Whether the mark's own size is that of its neighbourhood: the samples next to it on either side
// share its sign. Where they do not, the curve may cross zero beside the mark, and the mark's size
// then only says how near the crossing it lies; but a line through a crossing no nearer the mark
// than the sweep tells places apart (a twelfth digit of its width) makes no calm neighbour larger
// than the mark by more than the ratio of their distances to the crossing. A calm neighbour
// larger still (1e42 a hundred pixels from a mark of 1e-9, all the samples the figures' time
// allowed) is no crossing's: the mark measures it, however few samples lie between.
bool mark_measures(const Side& left, const Side& right, const PlotPoint& mark, const AxisScale& x) {
  const auto shares_sign = [&](const Side& side) {
    return side.points.empty() || side.points.front().y * mark.y > 0;
  };
  if (shares_sign(left) && shares_sign(right)) return true;
  const double nearest_crossing = kTwelfthDigit * kPlotWidth;  // in pixels
  const auto beyond_a_crossing = [&](const Side& side) {
    if (side.flank || side.points.empty()) return false;
    const PlotPoint& next = side.points.front();
    return std::fabs(next.y) > std::fabs(mark.y) * (reach(next, mark, x) / nearest_crossing + 1);
  };
  return beyond_a_crossing(left) || beyond_a_crossing(right);
}

// Where the values on one side of the user's mark explode (an unstable flank), or on both, the
// value axis is fitted to the calm values around the mark, as the outlier trim fits it to the
// middle of the values: their span on either side of them, so that the user's own region is read;
// a flank leaves the plot at its edge.
void fit_to_the_calm_side(const SeriesPlot& plot, const AxisScale& x, double& ymin, double& ymax) {
  if (!plot.mark.present || plot.series.empty()) return;
  const auto [left, right] = sides_of_mark(plot, x);
  if (!left.flank && !right.flank) return;
  if (left.flank != right.flank) {
    // A calm side is judged calm over the stretch the flank was judged on: as far from the mark as
    // the flank's nearer half.
    const Side& flank = left.flank ? left : right;
    const Side& calm_side = left.flank ? right : left;
    const double flank_reach = flank.points.empty() ? 0 : reach(flank.points.back(), plot.mark, x);
    if (calm_side.points.empty() || reach(calm_side.points.back(), plot.mark, x) < flank_reach / 2) return;
  }
  std::vector<double> calm{plot.mark.y};
  // With one flank, the calm side alone; with two, what is calm of both.
  const bool measures = mark_measures(left, right, plot.mark, x);
  if (left.flank == right.flank || !left.flank) add_calm_values(left, plot.mark, measures, x, calm);
  if (left.flank == right.flank || !right.flank) add_calm_values(right, plot.mark, measures, x, calm);
  const auto [low, high] = fig_extent(calm);
  // Where no sample beside the mark is calm, the mark's own size is the region the axis shows.
  const double d = calm.size() == 1 ? std::fabs(plot.mark.y) : high - low;
  // Calm values that do not move (a delayed step still at rest) have no span to read: fitted to
  // them the axis would show a level line and cut off the one thing that moves, so it keeps both.
  if (!(d > std::max(std::fabs(low), std::fabs(high)) * kTwelfthDigit)) return;
  if (!(ymax - ymin > kOutlierSpans * d)) return;
  ymin = std::max(ymin, low - d);
  ymax = std::min(ymax, high + d);
}

// A logarithmic value axis for positive values over more than three decades, where a linear one
// would crowd most of them at its foot: more than half in its lowest twentieth. A curve that
// swings down towards zero and back (a lightly damped step) spreads over a linear axis, and on a
// logarithmic one its dips would stretch the axis over decades that only say where the samples fell.
bool wants_log_axis(const std::vector<double>& values, double ymin, double ymax) {
  if (!(ymin > 0 && ymax / ymin > 1000)) return false;
  const double foot = ymin + (ymax - ymin) / 20;
  const auto crowded = std::count_if(values.begin(), values.end(), [&](double v) { return v < foot; });
  return 2 * static_cast<std::size_t>(crowded) > values.size();
}

// A padded linear axis leaves a value at the end of its range 12.5 px inside the frame (6 % of a
// span padded to 112 %): a mark on a logarithmic axis keeps at least that much room too.
constexpr double kMarkRoom = 0.06 / 1.12 * kPlotHeight;

// The logarithmic axis over positive values from low to high, padded by a factor of 1.3 and
// further where the mark would lie nearer the frame than kMarkRoom.
AxisScale log_axis(double low, double high, const PlotPoint& mark) {
  double a = std::log10(low / 1.3);
  double b = std::log10(high * 1.3);
  if (mark.present && mark.y > 0 && std::isfinite(a) && std::isfinite(b)) {
    const double m = std::log10(mark.y);
    const double k = kMarkRoom / kPlotHeight;
    a = std::min(a, (m - k * b) / (1 - k));
    b = std::max(b, (m - k * a) / (1 - k));
  }
  return fig_y_axis(std::pow(10.0, a), std::pow(10.0, b), true);
}

// Where one side of the mark explodes over decades (an unstable flank to 1e100 beside a calm side
// of 0.004 to 0.12), a logarithmic axis over all of them squeezes the user's own region into a few
// pixels at its foot. The calm region keeps the axis only where it has a quarter of the plot on
// it (a power law's decades on either side of the mark); else the axis is fitted to the calm side
// as a linear one is, logarithmic only where the values left on it spread over decades, and the
// flank leaves the plot. Nothing when the values keep the logarithmic axis over all of them.
std::optional<std::pair<double, double>> calm_region_on_decades(const SeriesPlot& plot, const AxisScale& x,
                                                                double ymin, double ymax) {
  double low = ymin;
  double high = ymax;
  fit_to_the_calm_side(plot, x, low, high);
  if (low == ymin && high == ymax) return std::nullopt;
  const AxisScale whole = log_axis(ymin, ymax, plot.mark);
  if (fig_axis_pixel(whole, low) - fig_axis_pixel(whole, high) >= kPlotHeight / 4) return std::nullopt;
  return std::pair{low, high};
}

struct Shading {
  std::string bands;
  std::vector<PixelBox> boxes;
  std::vector<std::string> labels;   // in order of first appearance
  std::vector<std::size_t> colours;  // of each label
};

std::vector<std::string> distinct_labels(const std::vector<ShadingSample>& shading) {
  std::vector<std::string> labels;
  for (const ShadingSample& s : shading) {
    if (s.label && std::find(labels.begin(), labels.end(), *s.label) == labels.end())
      labels.push_back(*s.label);
  }
  return labels;
}

// Each key's place in this figure, the colours of a figure drawn without an answer's colours.
std::vector<std::size_t> places_of(const std::vector<std::string>& keys) {
  std::vector<std::size_t> places(keys.size());
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
  return places;
}

Shading draw_shading(const SeriesPlot& plot, const AxisScale& x) {
  const std::vector<ShadingSample>& shading = plot.shading;
  Shading drawn;
  drawn.labels = distinct_labels(shading);
  drawn.colours = plot.colours != nullptr ? plot.colours->categories(plot.shading_output, drawn.labels)
                                          : places_of(drawn.labels);
  const std::vector<std::string>& labels = drawn.labels;
  for (std::size_t i = 0; i < shading.size();) {
    if (!shading[i].label) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < shading.size() && shading[end].label == shading[i].label) ++end;
    const std::size_t k = drawn.colours[static_cast<std::size_t>(
        std::find(labels.begin(), labels.end(), *shading[i].label) - labels.begin())];
    const double left = i == 0 ? shading[i].x : (shading[i].x + shading[i - 1].x) / 2;
    const double right =
        end == shading.size() ? shading[end - 1].x : (shading[end - 1].x + shading[end].x) / 2;
    double pl = std::max(fig_axis_pixel(x, left), kPlotLeft);
    double pr = std::min(fig_axis_pixel(x, right), kPlotRight);
    if (pr > pl && pr - pl < kLeastBandWidth) {
      // A category found in a stretch narrower than a pixel (the samples closing in on where it
      // changes) is still drawn, a pixel wide, since the legend names it.
      const double centre =
          std::clamp((pl + pr) / 2, kPlotLeft + kLeastBandWidth / 2, kPlotRight - kLeastBandWidth / 2);
      pl = centre - kLeastBandWidth / 2;
      pr = centre + kLeastBandWidth / 2;
    }
    if (pr > pl) {
      drawn.bands += "<rect class=\"" + std::string(class_of(kShadeClasses, k)) + "\" x=\"" + svg_fixed1(pl) +
                     "\" y=\"44\" width=\"" + svg_fixed1(pr - pl) + "\" height=\"234\"/>";
      drawn.boxes.push_back({pl, kPlotTop, pr, kPlotBottom});
    }
    i = end;
  }
  return drawn;
}

bool unjoined_at(const PlotSeries& series, double x) {
  return std::any_of(series.unjoined.begin(), series.unjoined.end(),
                     [&](const PlotStretch& s) { return s.from <= x && x <= s.to; });
}

// The points of a series with a gap at each of its breaks, so that no line crosses one, and
// between the points of a stretch too sparse to join.
std::vector<PlotPoint> points_with_breaks(const PlotSeries& series) {
  std::vector<PlotPoint> points;
  for (const PlotPoint& p : series.points) {
    if (!points.empty() && unjoined_at(series, points.back().x) && unjoined_at(series, p.x))
      points.push_back(PlotPoint{false, p.x, 0.0});
    points.push_back(p);
  }
  // A sample at the break's very place (the user's own value where a leading coefficient
  // vanishes) stands alone: the line breaks on both sides of it.
  for (const PlotBreak& b : series.breaks) {
    const auto after =
        static_cast<std::ptrdiff_t>(std::upper_bound(points.begin(), points.end(), b.x,
                                                     [](double x, const PlotPoint& p) { return x < p.x; }) -
                                    points.begin());
    const auto before =
        static_cast<std::ptrdiff_t>(std::lower_bound(points.begin(), points.begin() + after, b.x,
                                                     [](const PlotPoint& p, double x) { return p.x < x; }) -
                                    points.begin());
    if (before != after) points.insert(points.begin() + after, PlotPoint{false, b.x, 0.0});
    points.insert(points.begin() + before, PlotPoint{false, b.x, 0.0});
  }
  return points;
}

// A value a plot's height beyond the value axis on the side of `sign`, for a branch drawn on to
// the plot's edge (the largest double where the axis's own span reaches past it).
double beyond_the_axis(const AxisScale& y, double sign) {
  double beyond = 0;
  if (y.log) {
    beyond = std::pow(10.0, 2 * std::log10(y.high) - std::log10(y.low));
  } else {
    beyond = sign > 0 ? y.high + (y.high - y.low) : y.low - (y.high - y.low);
  }
  const double largest = std::numeric_limits<double>::max();
  return std::isfinite(beyond) ? beyond : (y.log || sign > 0 ? largest : -largest);
}

// The points of a line with its branches drawn on to the plot's edge at the places where it grows
// without bound from their side: the samples closing in on a pole end where the sweep can no
// longer tell them from it, and on an axis of many decades the last of them may lie inside the
// plot, a spike with a top; the line leaves the plot there instead, as the curve does.
std::vector<PlotPoint> branches_to_the_edge(std::vector<PlotPoint> points,
                                            const std::vector<PlotBreak>& breaks, const AxisScale& y) {
  for (const PlotBreak& b : breaks) {
    if (!b.grows) continue;
    // The gaps points_with_breaks put at the place: one before a sample there, one after.
    const auto first = std::find_if(points.begin(), points.end(),
                                    [&](const PlotPoint& p) { return !p.present && p.x == b.x; });
    if (first == points.end()) continue;
    auto last = first;
    while (last + 1 != points.end() && last[1].x == b.x) ++last;
    const auto at = static_cast<std::size_t>(first - points.begin());
    auto after = static_cast<std::size_t>(last - points.begin()) + 1;
    if (b.before && at > 0 && points[at - 1].present && points[at - 1].x < b.x) {
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(at),
                    PlotPoint{true, b.x, beyond_the_axis(y, points[at - 1].y < 0 ? -1 : 1)});
      ++after;
    }
    if (b.after && after < points.size() && points[after].present && points[after].x > b.x)
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(after),
                    PlotPoint{true, b.x, beyond_the_axis(y, points[after].y < 0 ? -1 : 1)});
  }
  return points;
}

// The first series, the one the mark and the title name, is drawn last, on top of the others
// where they run together.
void draw_series_lines(std::string& body, const SeriesPlot& plot, const std::vector<std::size_t>& colours,
                       const AxisScale& x, const AxisScale& y) {
  for (std::size_t i = plot.series.size(); i-- > 0;) {
    const std::size_t colour = colours[i];
    const std::vector<PlotPoint> points = points_with_breaks(plot.series[i]);
    // A count takes no value between two of its samples: no line may join them.
    const std::string d = plot.whole_y
                              ? std::string()
                              : svg_path_data(branches_to_the_edge(points, plot.series[i].breaks, y), x, y);
    if (!d.empty())
      body += "<path class=\"" + std::string(class_of(kLineClasses, colour)) + "\" d=\"" + d + "\"/>";
    const auto present = static_cast<std::size_t>(
        std::count_if(points.begin(), points.end(), [](const PlotPoint& p) { return p.present; }));
    const bool every_dot = plot.scatter || plot.whole_y || present <= kLineDotsUpTo;
    // A sample between two breaks or gaps has no segment to show it: it is drawn as a dot.
    const std::vector<PlotPoint> lone = d.empty() ? std::vector<PlotPoint>() : fig_lone_points(points, x, y);
    const auto alone = [&](const PlotPoint& p) {
      return std::any_of(lone.begin(), lone.end(),
                         [&](const PlotPoint& l) { return l.x == p.x && l.y == p.y; });
    };
    if (!every_dot && plot.series[i].unjoined.empty() && lone.empty()) continue;
    for (const PlotPoint& point : points) {
      if (!point.present || (y.log && point.y <= 0)) continue;
      if (!every_dot && !unjoined_at(plot.series[i], point.x) && !alone(point)) continue;
      body += "<circle class=\"" + std::string(class_of(kDotClasses, colour)) + "\" cx=\"" +
              svg_fixed1(fig_axis_pixel(x, point.x)) + "\" cy=\"" + svg_fixed1(fig_axis_pixel(y, point.y)) +
              "\" r=\"3\"/>";
    }
  }
}

struct Mark {
  std::string svg;
  PixelBox label;
  bool on_a_curve = false;
};

// The marked point and its label, placed off the curves; nothing when the mark is not drawn.
std::optional<Mark> placed_mark(const SeriesPlot& plot, const AxisScale& x, const AxisScale& y) {
  if (!plot.mark.present || (y.log && !(plot.mark.y > 0))) return std::nullopt;
  const double px = fig_axis_pixel(x, plot.mark.x);
  const double py = fig_axis_pixel(y, plot.mark.y);
  // What the label must not lie on: the lines, or the dots of counts, which no line joins.
  std::vector<std::vector<PlotPoint>> curves;
  for (const PlotSeries& series : plot.series) {
    if (!plot.whole_y) {
      curves.push_back(series.points);
      continue;
    }
    for (const PlotPoint& point : series.points) curves.push_back({point});
  }
  // The whole label where it finds a place off the curves, else its short form where that does.
  std::string text;
  MarkLabel label;
  std::vector<PixelBox> taken;
  for (const std::string& form : {plot.mark_text, plot.mark_short_text}) {
    if (form.empty() && !text.empty()) continue;
    std::string fitted = fig_fit_text(form, TextFace::Mono, kMarkTextSize, kMarkLabelRoom);
    std::vector<PixelBox> boxes;
    const MarkLabel place = fig_place_mark_label(
        curves, x, y, px, py, fig_text_width(fitted, TextFace::Mono, kMarkTextSize), boxes);
    if (!text.empty() && place.on_a_curve) continue;
    text = std::move(fitted);
    label = place;
    taken = std::move(boxes);
    if (!label.on_a_curve) break;
  }
  return Mark{"<circle class=\"obp-m\" cx=\"" + svg_fixed1(px) + "\" cy=\"" + svg_fixed1(py) +
                  "\" r=\"6\"/><text class=\"obp-mt\" x=\"" + svg_fixed1(label.x) + "\" y=\"" +
                  svg_fixed1(label.y) + "\" text-anchor=\"" + std::string(label.anchor) + "\">" +
                  svg_escape(text) + "</text>",
              taken.back(), label.on_a_curve};
}

// A plot of the bands alone has no value axis to mark the user's point on: a line across the plot
// at the user's value, with the mark's text beside it at the top, shows which band the user's
// inputs lie in. Nothing when there is a value axis, no text, or the value lies off the plot.
std::optional<Mark> placed_mark_line(const SeriesPlot& plot, const AxisScale& x) {
  if (plot.mark_text.empty() || plot.shading.empty()) return std::nullopt;
  const double px = fig_axis_pixel(x, plot.mark.x);
  if (!(px >= kPlotLeft && px <= kPlotRight)) return std::nullopt;
  const std::string text = fig_fit_text(plot.mark_text, TextFace::Mono, kMarkTextSize, kMarkLabelRoom);
  const double width = fig_text_width(text, TextFace::Mono, kMarkTextSize);
  constexpr double kGap = 8;
  const double ty = kPlotTop + 20;
  std::string_view anchor = "middle";
  double left = (kPlotLeft + kPlotRight - width) / 2;
  double tx = left + width / 2;
  if (px + kGap + width <= kPlotRight) {
    anchor = "start";
    tx = left = px + kGap;
  } else if (px - kGap - width >= kPlotLeft) {
    anchor = "end";
    tx = px - kGap;
    left = tx - width;
  }
  const PixelBox box{left, ty - 0.8 * kMarkTextSize, left + width, ty + 0.25 * kMarkTextSize};
  return Mark{"<line class=\"obp-k\" x1=\"" + svg_fixed1(px) + "\" y1=\"" + svg_fixed1(kPlotTop) +
                  "\" x2=\"" + svg_fixed1(px) + "\" y2=\"" + svg_fixed1(kPlotBottom) +
                  "\"/><text class=\"obp-mt\" x=\"" + svg_fixed1(tx) + "\" y=\"" + svg_fixed1(ty) +
                  "\" text-anchor=\"" + std::string(anchor) + "\">" + svg_escape(text) + "</text>",
              box, false};
}

// The bands, cut away around the mark's label where it lies on one.
std::string bands_under(const Shading& shading, const std::optional<Mark>& mark) {
  const bool on_a_band =
      mark && std::any_of(shading.boxes.begin(), shading.boxes.end(),
                          [&](const PixelBox& band) { return fig_boxes_meet(band, mark->label); });
  return on_a_band ? svg_cut_around(shading.bands, {mark->label}, "m") : shading.bands;
}

}  // namespace

AxisScale fig_series_x_scale(const SeriesPlot& plot) {
  if (plot.log_x && 0 < plot.x_low && plot.x_low < plot.x_high) {
    return plot.scatter ? fig_x_axis(plot.x_low / 1.3, plot.x_high * 1.3, true)
                        : fig_x_axis(plot.x_low, plot.x_high, true);
  }
  double low = plot.x_low;
  double high = plot.x_high;
  fig_pad_empty_range(low, high);
  if (plot.x_low == plot.x_high || plot.scatter) {
    const double d = 0.06 * (high - low);
    low -= d;
    high += d;
  }
  return fig_x_axis(low, high);
}

std::optional<AxisScale> fig_series_y_scale(const SeriesPlot& plot) {
  const std::vector<double> values = y_values(plot);
  if (values.empty()) return std::nullopt;
  auto [ymin, ymax] = fig_extent(values);
  const AxisScale x = fig_series_x_scale(plot);
  if (!plot.reaches_zero && wants_log_axis(values, ymin, ymax)) {
    const std::optional<std::pair<double, double>> calm = calm_region_on_decades(plot, x, ymin, ymax);
    if (!calm) return log_axis(ymin, ymax, plot.mark);
    std::tie(ymin, ymax) = *calm;
    std::vector<double> inside;
    for (double v : values) {
      if (ymin <= v && v <= ymax) inside.push_back(v);
    }
    if (wants_log_axis(inside, ymin, ymax)) return log_axis(ymin, ymax, plot.mark);
  }
  trim_outliers(plot, x, ymin, ymax);
  fit_to_the_calm_side(plot, x, ymin, ymax);
  fig_pad_range(ymin, ymax);
  AxisScale y = fig_y_axis(ymin, ymax);
  y.whole = plot.whole_y;
  return y;
}

std::optional<PlotExit> fig_series_exit(const SeriesPlot& plot, std::size_t i, const AxisScale& y) {
  const std::vector<PlotBreak>& breaks = plot.series[i].breaks;
  const auto break_between = [&](double a, double b, bool poles_only) -> std::optional<double> {
    for (const PlotBreak& brk : breaks) {
      if (a <= brk.x && brk.x <= b && (!poles_only || brk.grows)) return brk.x;
    }
    return std::nullopt;
  };
  const auto side_of = [&](double v) { return v > y.high ? 1 : v < y.low ? -1 : 0; };
  const auto beyond = [&](double v) { return std::max(y.low - v, v - y.high); };
  PlotExit exit;
  std::optional<PlotPoint> farthest;
  std::optional<PlotPoint> run_farthest;
  int run_side = 0;
  // Since the last sample with a value: whether the line passed a place where it grows without
  // bound (and where), or any break.
  bool passed_pole = false;
  double pole = 0;
  bool broken = false;
  // The first and last samples within the plot since the last run, in pixels along x.
  const AxisScale x = fig_series_x_scale(plot);
  std::optional<std::pair<double, double>> inside;
  const auto end_run = [&]() {
    if (run_side == 0) return;
    if (passed_pole) {
      exit.runs.back().to = pole;
    } else if (!farthest || beyond(run_farthest->y) > beyond(farthest->y)) {
      farthest = run_farthest;
    }
    run_side = 0;
  };
  const std::vector<PlotPoint>& points = plot.series[i].points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const PlotPoint& p = points[k];
    if (k > 0) {
      // A refused sample may lie on the very place where the line grows without bound.
      if (const std::optional<double> at = break_between(points[k - 1].x, p.x, true)) {
        passed_pole = true;
        pole = *at;
      }
      broken = broken || break_between(points[k - 1].x, p.x, false).has_value();
    }
    if (!p.present) {
      broken = true;
      continue;
    }
    const int side = side_of(p.y);
    if (run_side != 0 && (side != run_side || broken)) end_run();
    if (side != 0 && run_side == 0) {
      exit.runs.push_back({passed_pole ? pole : p.x, p.x, inside && inside->second - inside->first >= 1});
      run_side = side;
      run_farthest = p;
    }
    const double px = fig_axis_pixel(x, p.x);
    if (side != 0)
      inside.reset();
    else
      inside = {inside ? inside->first : px, px};
    if (side != 0) {
      exit.runs.back().to = p.x;
      if (beyond(p.y) > beyond(run_farthest->y)) run_farthest = p;
    }
    passed_pole = false;
    broken = false;
  }
  end_run();
  if (exit.runs.empty()) return std::nullopt;
  // A line that grows without bound anywhere reaches past every height: no sample's is its
  // farthest, not even one on a run that ends short of the break's place.
  if (std::none_of(breaks.begin(), breaks.end(), [](const PlotBreak& b) { return b.grows; }))
    exit.farthest = farthest;
  return exit;
}

std::string fig_draw_series(const SeriesPlot& plot) {
  std::string body;
  const AxisScale x = fig_series_x_scale(plot);
  const std::optional<AxisScale> y = fig_series_y_scale(plot);
  const std::optional<Mark> mark = y ? placed_mark(plot, x, *y) : placed_mark_line(plot, x);
  const Shading shading = plot.shading.empty() ? Shading() : draw_shading(plot, x);
  // A line takes the answer's colour of its output only where a legend names it.
  std::vector<std::string> names;
  for (const PlotSeries& series : plot.series) names.push_back(series.label);
  const std::vector<std::size_t> colours =
      plot.series.size() > 1 && plot.colours != nullptr ? plot.colours->lines(names) : places_of(names);
  body += bands_under(shading, mark);
  svg_axes(body, x, y, plot.x_title, plot.y_title, plot.top_label);
  // One legend row above the plot, where no band lies under a swatch: the bands' labels, then
  // the series, which the row keeps first when it runs out of room.
  std::vector<LegendEntry> legend;
  for (std::size_t k = 0; k < std::min<std::size_t>(shading.labels.size(), 4); ++k)
    legend.push_back({shading.labels[k], class_of(kShadeClasses, shading.colours[k])});
  if (y && plot.series.size() > 1) {
    for (std::size_t i = 0; i < plot.series.size(); ++i)
      legend.push_back({plot.series[i].label, class_of(kBarClasses, colours[i])});
  }
  if (y) {
    std::string lines;
    svg_open_plot_clip(lines);
    draw_series_lines(lines, plot, colours, x, *y);
    lines += "</g>";
    body += mark && mark->on_a_curve ? svg_cut_around(lines, {mark->label}, "c") : lines;
  }
  svg_legend(body, legend);
  if (mark) body += mark->svg;
  return body;
}

}  // namespace ob::figures
