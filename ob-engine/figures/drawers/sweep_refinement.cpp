#include "figures/drawers/sweep_refinement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace ob::figures {
namespace {

// A sample that lies this many pixels off the chord of its two neighbours: the chords beside it
// then stray from a smooth curve by at most a quarter of that, half a pixel.
constexpr double kTurnPixels = 2;

enum class Growth { Going, Bounded, Unbounded };

// What a chase follows: the size of a value that may grow without bound (|y| towards a pole,
// 1 / y towards a zero of a positive curve) and the value that size stands for on the axis.
struct Chased {
  bool towards_zero = false;  // else towards infinity, where a change of sign may pass through it
  double (*size)(double y) = nullptr;
  double (*value)(double size) = nullptr;
};

double magnitude(double y) {
  return std::fabs(y);
}
double reciprocal(double y) {
  return 1 / y;
}

constexpr Chased kTowardsInfinity{false, magnitude, magnitude};
constexpr Chased kTowardsZero{true, reciprocal, reciprocal};

double middle(double a, double b, bool log) {
  return log && a > 0 && b > 0 ? std::sqrt(a) * std::sqrt(b) : a + (b - a) / 2;
}

struct Bracket {
  PlotPoint a;
  PlotPoint b;
};

class Refiner {
 public:
  explicit Refiner(const SweepCurves& curves) : c_(curves) { result_.breaks.resize(c_.series); }

  SweepRefinement run() {
    // A zero decides the value axis, which every later pixel is measured on.
    if (const auto y = scales().second; y && y->log) chase(kTowardsZero);
    chase(kTowardsInfinity);
    follow_turns();
    return std::move(result_);
  }

 private:
  SeriesPlot plot_now() const {
    SeriesPlot plot;
    plot.x_low = c_.x_low;
    plot.x_high = c_.x_high;
    plot.log_x = c_.log_x;
    plot.reaches_zero = result_.reaches_zero;
    for (std::size_t i = 0; i < c_.series; ++i) plot.series.push_back({"", c_.points(i), result_.breaks[i]});
    return plot;
  }

  std::pair<AxisScale, std::optional<AxisScale>> scales() const {
    const SeriesPlot plot = plot_now();
    return {fig_series_x_scale(plot), fig_series_y_scale(plot)};
  }

  std::optional<std::vector<std::optional<double>>> take(double x) {
    if (spent_) return std::nullopt;
    auto values = c_.sample(x);
    if (!values) spent_ = true;
    return values;
  }

  bool inside_a_break(std::size_t i, double x) const {
    return std::any_of(result_.breaks[i].begin(), result_.breaks[i].end(),
                       [&](const PlotBreak& b) { return b.from <= x && x <= b.to; });
  }

  // The stretches between neighbouring answered samples beside every sample whose size is the
  // largest around and where the curve turns by more than its chords follow: a value growing
  // without bound makes its neighbours the largest around, the curve turning sharply there.
  std::vector<Bracket> suspects(std::size_t i, const Chased& chased, const AxisScale& x,
                                const AxisScale& y) const {
    const std::vector<PlotPoint> points = c_.points(i);
    // Each with its rank: a change of sign first (through infinity the value changes sign at
    // an odd power), then the larger sizes, and of the two sides of one sample the steeper,
    // where a value that grows without bound on one side only lies.
    std::vector<std::pair<std::tuple<bool, double, double>, Bracket>> found;
    const auto add = [&](std::size_t k) {
      const PlotPoint& a = points[k];
      const PlotPoint& b = points[k + 1];
      if (!a.present || !b.present || inside_a_break(i, a.x) || inside_a_break(i, b.x)) return;
      const bool known =
          std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.second.a.x == a.x; });
      const double sa = chased.size(a.y);
      const double sb = chased.size(b.y);
      if (!known)
        found.push_back(
            {{!chased.towards_zero && a.y * b.y < 0, std::max(sa, sb), -std::min(sa, sb)}, Bracket{a, b}});
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (!points[k].present || !std::isfinite(chased.size(points[k].y))) continue;
      const double s = chased.size(points[k].y);
      const bool before = k > 0 && points[k - 1].present;
      const bool after = k + 1 < points.size() && points[k + 1].present;
      // Only between two answered neighbours: beside a point where the value grows without
      // bound both samples around it are the largest of their sides, one of them inside.
      if (!before || !after || chased.size(points[k - 1].y) > s || chased.size(points[k + 1].y) > s) continue;
      if (turn(points[k - 1], points[k], points[k + 1], x, y) <= kTurnPixels) continue;
      add(k - 1);
      add(k);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& l, const auto& r) { return l.first > r.first; });
    std::vector<Bracket> brackets;
    for (auto& f : found) brackets.push_back(f.second);
    return brackets;
  }

  void chase(const Chased& chased) {
    const auto [x, y] = scales();
    if (!y) return;
    for (std::size_t i = 0; i < c_.series && !spent_; ++i) {
      for (const Bracket& bracket : suspects(i, chased, x, *y)) {
        if (spent_) return;
        if (inside_a_break(i, bracket.a.x) || inside_a_break(i, bracket.b.x)) continue;
        std::optional<double> at = close_in(i, bracket, chased, x, *y);
        if (!at && !chased.towards_zero && !spent_) at = close_in_one_side(i, bracket, chased, x, *y);
        if (!at) continue;
        if (chased.towards_zero) {
          result_.reaches_zero = true;
          return;
        }
        result_.breaks[i].push_back({*at, bracket.a.x, bracket.b.x});
        std::sort(result_.breaks[i].begin(), result_.breaks[i].end(),
                  [](const PlotBreak& l, const PlotBreak& r) { return l.x < r.x; });
      }
    }
  }

  // Halves the bracket, keeping the half where the sign changes, else the half with the larger
  // end. The smaller size at its two ends settles to a finite value where the curve stays finite,
  // and grows without end towards a point where it does not; the x of that point, if so.
  std::optional<double> close_in(std::size_t i, Bracket bracket, const Chased& chased, const AxisScale& x,
                                 const AxisScale& y) {
    PlotPoint a = bracket.a;
    PlotPoint b = bracket.b;
    std::vector<double> sizes{std::min(chased.size(a.y), chased.size(b.y))};
    const double beyond = frame_beyond(y, chased);
    for (;;) {
      const double m = middle(a.x, b.x, c_.log_x);
      if (!(a.x < m && m < b.x)) return std::nullopt;
      const auto values = take(m);
      if (!values || !(*values)[i]) return std::nullopt;  // spent, or a gap that breaks the line anyway
      const PlotPoint pm{true, m, *(*values)[i]};
      const bool keep_left =
          !chased.towards_zero && a.y * b.y < 0 ? a.y * pm.y < 0 : chased.size(a.y) >= chased.size(b.y);
      (keep_left ? b : a) = pm;
      sizes.push_back(std::min(chased.size(a.y), chased.size(b.y)));
      const double width = std::fabs(fig_axis_pixel(x, b.x) - fig_axis_pixel(x, a.x));
      switch (growth(sizes, chased, y, width, beyond)) {
        case Growth::Bounded: return std::nullopt;
        case Growth::Unbounded: return middle(a.x, b.x, c_.log_x);
        case Growth::Going: break;
      }
    }
  }

  // A value that grows without bound on one side of a point only, finite on the other (with or
  // without a change of sign), keeps the smaller end of the bracket settled, and the halving above follows
  // its larger end away from the point. Here the larger end U stays while the middle is no larger (it lies on
  // the finite side, which becomes the other end), and moves to the middle when that is larger (nearer the
  // point on U's side). Each move of U at least halves its distance to the point, so its size
  // grows by at least a fixed factor per move where the value grows without bound (like any
  // power of that distance): a middle within a pixel of U (settled, or flat like a jump's
  // plateau) says it is finite; beyond the plot by its height
  // once the bracket is below a pixel wide, it grows without bound. Two halvings below a pixel
  // that leave U where it is decide it the same way.
  std::optional<double> close_in_one_side(std::size_t i, const Bracket& bracket, const Chased& chased,
                                          const AxisScale& x, const AxisScale& y) {
    const bool a_larger = chased.size(bracket.a.y) >= chased.size(bracket.b.y);
    PlotPoint u = a_larger ? bracket.a : bracket.b;
    PlotPoint f = a_larger ? bracket.b : bracket.a;
    const double beyond = frame_beyond(y, chased);
    std::size_t moves = 0;
    std::size_t still = 0;  // halvings since U last moved
    const auto pixels = [&](double from, double to) {
      return std::fabs(fig_axis_pixel(y, chased.value(to)) - fig_axis_pixel(y, chased.value(from)));
    };
    for (;;) {
      const double m = middle(std::min(u.x, f.x), std::max(u.x, f.x), c_.log_x);
      if (!(std::min(u.x, f.x) < m && m < std::max(u.x, f.x))) return std::nullopt;
      const auto values = take(m);
      if (!values || !(*values)[i]) return std::nullopt;  // spent, or a gap that breaks the line anyway
      const PlotPoint pm{true, m, *(*values)[i]};
      if (pixels(chased.size(u.y), chased.size(pm.y)) <= 1) return std::nullopt;  // settled, or flat
      if (pm.y * u.y > 0 && chased.size(pm.y) > chased.size(u.y)) {
        u = pm;
        ++moves;
        still = 0;
      } else {
        f = pm;
        ++still;
      }
      const double width = std::fabs(fig_axis_pixel(x, f.x) - fig_axis_pixel(x, u.x));
      if (width < 1 && moves >= 2 && chased.size(u.y) > beyond) return middle(u.x, f.x, c_.log_x);
      if (width < 1 && still >= 2) return std::nullopt;
    }
  }

  // The size past which the curve has left the plot by the plot's own height, so that the line
  // runs off the plot towards a value growing without bound. A value falling to zero turns the
  // axis linear, where it lies inside the plot: there the growth alone decides.
  static double frame_beyond(const AxisScale& y, const Chased& chased) {
    if (chased.towards_zero) return 0;
    if (y.log) return y.high * (y.high / y.low);
    return std::max(std::fabs(y.low), std::fabs(y.high)) + (y.high - y.low);
  }

  // Judged over pairs of halvings, each of which quarters the bracket: a size that rises by less
  // than a pixel has settled, one whose rise shrinks is settling; one whose rise keeps growing
  // while the bracket is narrower than a pixel, until the curve has left the plot, grows
  // without bound (like a power of the distance to a point, whatever the power).
  static Growth growth(const std::vector<double>& sizes, const Chased& chased, const AxisScale& y,
                       double width_pixels, double beyond) {
    const std::size_t n = sizes.size();
    if (n < 3 || n % 2 == 0) return Growth::Going;
    const double rise = sizes[n - 1] - sizes[n - 3];
    const double pixels = std::fabs(fig_axis_pixel(y, chased.value(sizes[n - 1])) -
                                    fig_axis_pixel(y, chased.value(sizes[n - 3])));
    if (!(rise > 0) || !(pixels > 1)) return Growth::Bounded;
    if (n >= 5 && rise < sizes[n - 3] - sizes[n - 5]) return Growth::Bounded;
    if (n >= 7 && width_pixels < 1 && sizes[n - 1] > beyond) return Growth::Unbounded;
    return Growth::Going;
  }

  // How far the middle sample lies off the chord of its neighbours, in pixels of the plot; what
  // lies beyond the plot counts at its edge.
  static double turn(const PlotPoint& p0, const PlotPoint& p1, const PlotPoint& p2, const AxisScale& x,
                     const AxisScale& y) {
    const auto row = [&](double v) { return std::clamp(fig_axis_pixel(y, v), kPlotTop, kPlotBottom); };
    const double x0 = fig_axis_pixel(x, p0.x);
    const double x1 = fig_axis_pixel(x, p1.x);
    const double x2 = fig_axis_pixel(x, p2.x);
    const double y0 = row(p0.y);
    const double y2 = row(p2.y);
    if (!(x2 > x0) || !std::isfinite(y0) || !std::isfinite(y2) || !std::isfinite(row(p1.y))) return 0;
    return std::fabs(row(p1.y) - (y0 + (y2 - y0) * (x1 - x0) / (x2 - x0)));
  }

  // Halves every stretch between two samples at both of which the curve turns more than its chords
  // follow (an end sample, which has no turn of its own, counting as turning), the sharpest turns
  // first, until none is left wider than a pixel or no sample may be taken. A turn at one end only
  // is the edge of a feature inside the next stretch, which its own two turns find.
  void follow_turns() {
    std::vector<double> tried;
    while (!spent_) {
      // Named, not bound: a lambda below takes them, which clang does not allow of bindings.
      const std::pair<AxisScale, std::optional<AxisScale>> axes = scales();
      const AxisScale& x = axes.first;
      const std::optional<AxisScale>& y = axes.second;
      if (!y) return;
      std::vector<std::pair<double, double>> middles;  // (turn, x)
      for (std::size_t i = 0; i < c_.series; ++i) {
        const std::vector<PlotPoint> points = c_.points(i);
        const auto turn_at = [&](std::size_t k) {
          if (k == 0 || k + 1 == points.size() || !points[k - 1].present || !points[k + 1].present)
            return std::numeric_limits<double>::infinity();
          return turn(points[k - 1], points[k], points[k + 1], x, *y);
        };
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
          const PlotPoint& l = points[k];
          const PlotPoint& r = points[k + 1];
          if (!l.present || !r.present || across_a_break(i, l.x, r.x)) continue;
          const double bend = std::min(turn_at(k), turn_at(k + 1));
          const double m = middle(l.x, r.x, c_.log_x);
          if (bend > kTurnPixels && std::isfinite(bend) &&
              fig_axis_pixel(x, r.x) - fig_axis_pixel(x, l.x) > 1 && l.x < m && m < r.x &&
              std::find(tried.begin(), tried.end(), m) == tried.end())
            middles.push_back({bend, m});
        }
      }
      if (middles.empty()) return;
      std::stable_sort(middles.begin(), middles.end(),
                       [](const auto& l, const auto& r) { return l.first > r.first; });
      for (const auto& [bend, m] : middles) {
        if (std::find(tried.begin(), tried.end(), m) != tried.end()) continue;
        tried.push_back(m);
        if (!take(m)) return;
      }
    }
  }

  bool across_a_break(std::size_t i, double from, double to) const {
    return std::any_of(result_.breaks[i].begin(), result_.breaks[i].end(),
                       [&](const PlotBreak& b) { return from <= b.x && b.x <= to; });
  }

  const SweepCurves& c_;
  SweepRefinement result_;
  bool spent_ = false;
};

}  // namespace

SweepRefinement fig_refine_sweep(const SweepCurves& curves) {
  return Refiner(curves).run();
}

}  // namespace ob::figures
