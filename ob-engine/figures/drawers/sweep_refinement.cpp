#include "figures/drawers/sweep_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

namespace ob::figures {
namespace {

// A sample that lies this many pixels off the chord of its two neighbours: the chords beside it
// then stray from a smooth curve by at most a quarter of that, half a pixel.
constexpr double kTurnPixels = 2;

// Two places of a sweep closer than this share of its range are one place to it: the figures take
// a value this near the user's own for the user's own. A value still growing there grows without
// bound as far as the sweep can tell; a finite peak levels off before.
constexpr double kResolution = 1e-12;

enum class Growth { Going, Bounded };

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

// The place a bracket decides: the number of fewest significant digits inside it, so that a
// caption names it by the digits its samples tell (0.64, not 0.6396; 0 for a place within
// 1e-12 of 0 on either side).
double decided_place(double low, double high) {
  if (low <= 0 && 0 <= high) return 0;
  const double mid = low + (high - low) / 2;
  for (int digits = 1; digits <= 17; ++digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, mid);
    const double rounded = std::strtod(text, nullptr);
    if (low <= rounded && rounded <= high) return rounded;
  }
  return mid;
}

struct Bracket {
  PlotPoint a;
  PlotPoint b;
};

// Where a followed value was found to end: where it grows without bound, or where the answers end
// beside it (a refused value) with the value beyond the plot, not known to grow without bound.
struct Reached {
  double x = 0;
  bool grows = true;
  bool before = false;  // it grows without bound towards x from below x
  bool after = false;   // and from above x
};

class Refiner {
 public:
  explicit Refiner(const SweepCurves& curves) : c_(curves) {
    result_.breaks.resize(c_.series);
    result_.jumps.resize(c_.series);
    result_.unjoined.resize(c_.series);
  }

  SweepRefinement run() {
    if (const auto y = scales().second) {
      beyond_ = y->log ? y->high * (y->high / y->low)
                       : std::max(std::fabs(y->low), std::fabs(y->high)) + (y->high - y->low);
    }
    // A zero decides the value axis, which every later pixel is measured on.
    if (const auto y = scales().second; y && y->log) chase(kTowardsZero);
    chase(kTowardsInfinity);
    chase_into_gaps();
    follow_shapes();
    follow_turns();
    find_jumps();
    climb_farthest();
    // The tops' samples may move the value axis the chords were followed on.
    follow_turns();
    mark_unjoined();
    return std::move(result_);
  }

 private:
  SeriesPlot plot_now() const {
    SeriesPlot plot;
    plot.x_low = c_.x_low;
    plot.x_high = c_.x_high;
    plot.log_x = c_.log_x;
    plot.reaches_zero = result_.reaches_zero;
    plot.mark = c_.mark;
    for (std::size_t i = 0; i < c_.series; ++i)
      plot.series.push_back({"", c_.points(i), result_.breaks[i], {}});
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

  // Whether x lies among the samples of a break found already, other than at its very place (a
  // sample there, the user's own where a leading coefficient vanishes, still has a branch on its
  // other side to follow).
  bool inside_a_break(std::size_t i, double x) const {
    return std::any_of(result_.breaks[i].begin(), result_.breaks[i].end(),
                       [&](const PlotBreak& b) { return b.from <= x && x <= b.to && x != b.x; });
  }

  // The stretches between neighbouring answered samples beside every sample whose size is the
  // largest around and where the curve turns by more than its chords follow: a value growing
  // without bound makes its neighbours the largest around, the curve turning sharply there. A
  // sample a chase took (none of `earlier`) that is larger than both its neighbours needs no sharp
  // turn: it was taken closing in on a peak, and on the logarithmic axis its own values may give
  // the plot the turn is measured on, a pole beside it turns by less than a pixel.
  std::vector<Bracket> suspects(std::size_t i, const Chased& chased, const AxisScale& x, const AxisScale& y,
                                const std::vector<double>& earlier) const {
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
      // Between two answered neighbours: beside a point where the value grows without bound
      // both samples around it are the largest of their sides, one of them inside. At the
      // sweep's end the end sample is the largest of its one side, and its neighbour turns
      // towards it: a pole between the first two samples is chased like any other.
      if (!before || !after) {
        const bool first = k == 0;
        if ((first ? k + 2 >= points.size() : k < 2) || (first ? !after : !before)) continue;
        const PlotPoint& next = points[first ? k + 1 : k - 1];
        const PlotPoint& beyond = points[first ? k + 2 : k - 2];
        if (!beyond.present || !(s > chased.size(next.y))) continue;
        if (turn(first ? points[k] : beyond, next, first ? beyond : points[k], x, y) <= kTurnPixels) continue;
        add(first ? k : k - 1);
        continue;
      }
      if (chased.size(points[k - 1].y) > s || chased.size(points[k + 1].y) > s) continue;
      const bool chase_took = std::find(earlier.begin(), earlier.end(), points[k].x) == earlier.end() &&
                              chased.size(points[k - 1].y) < s && chased.size(points[k + 1].y) < s;
      if (!chase_took && turn(points[k - 1], points[k], points[k + 1], x, y) <= kTurnPixels) continue;
      add(k - 1);
      add(k);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& l, const auto& r) { return l.first > r.first; });
    std::vector<Bracket> brackets;
    for (auto& f : found) brackets.push_back(f.second);
    return brackets;
  }

  // Chases every suspect bracket once. The samples a chase takes may show a sharper peak beside
  // the one it chased (a pole within a hair of a halving's middle leaves the halving on the wrong
  // side of it, which then levels off at the middle's value): the suspects are looked for again
  // among them, a few rounds over.
  void chase(const Chased& chased) {
    constexpr int kRounds = 3;
    std::vector<std::tuple<std::size_t, double, double>> tried;  // series, bracket
    std::vector<double> earlier;                                 // the places sampled before the chases
    for (const PlotPoint& p : c_.points(0)) earlier.push_back(p.x);
    for (int round = 0; round < kRounds && !spent_; ++round) {
      const auto [x, y] = scales();
      if (!y) return;
      bool chased_one = false;
      for (std::size_t i = 0; i < c_.series && !spent_; ++i) {
        for (const Bracket& bracket : suspects(i, chased, x, *y, earlier)) {
          if (spent_) return;
          const std::tuple<std::size_t, double, double> key{i, bracket.a.x, bracket.b.x};
          if (std::find(tried.begin(), tried.end(), key) != tried.end()) continue;
          tried.push_back(key);
          chased_one = true;
          const Found found = chase_bracket(i, bracket, chased, x);
          if (found == Found::Zero) return;
          if (found == Found::Pole) chase_the_other_lines(i, bracket, chased, x);
        }
      }
      if (!chased_one) return;
    }
  }

  // What a chase found: the values falling to zero (which decides the axis), or a place where they
  // grow without bound or end beyond the plot.
  enum class Found { Nothing, Zero, Pole };

  // Chases one bracket.
  Found chase_bracket(std::size_t i, const Bracket& bracket, const Chased& chased, const AxisScale& x) {
    if (inside_a_break(i, bracket.a.x) || inside_a_break(i, bracket.b.x)) return Found::Nothing;
    std::optional<Reached> at;
    if (const std::optional<double> closed = close_in(i, bracket, chased, x))
      at = Reached{*closed, true, true, true};
    if (!at && !chased.towards_zero && !spent_) {
      const bool a_larger = chased.size(bracket.a.y) >= chased.size(bracket.b.y);
      at = follow_to_point(i, a_larger ? bracket.a : bracket.b, a_larger ? bracket.b : bracket.a, chased);
    }
    if (!at) return Found::Nothing;
    if (chased.towards_zero) {
      result_.reaches_zero = true;
      return Found::Zero;
    }
    add_break(result_.breaks[i],
              widened(i, {at->x, bracket.a.x, bracket.b.x, at->grows, at->before, at->after}));
    return Found::Pole;
  }

  // Where line i grows without bound, the other lines may too: the entries of a gain share the
  // determinant that vanishes there. Each is chased over the same bracket, mostly on the samples the
  // first chase took; one whose bracket the first chase's samples already left too narrow to halve
  // would else not be chased at all, and would be drawn to a finite height at the pole.
  void chase_the_other_lines(std::size_t i, const Bracket& bracket, const Chased& chased,
                             const AxisScale& x) {
    for (std::size_t j = 0; j < c_.series && !spent_; ++j) {
      if (j == i) continue;
      const std::vector<PlotPoint> points = c_.points(j);
      const auto at = [&](double px) {
        return std::find_if(points.begin(), points.end(), [&](const PlotPoint& p) { return p.x == px; });
      };
      const auto a = at(bracket.a.x);
      const auto b = at(bracket.b.x);
      if (a == points.end() || b == points.end() || !a->present || !b->present) continue;
      chase_bracket(j, {*a, *b}, chased, x);
    }
  }

  // A break widened over the samples beside it that lie beyond the plot by its height (and those
  // without an answer among them): the flanks of its pole, which keep out of the value axis too.
  PlotBreak widened(std::size_t i, PlotBreak b) const {
    const std::vector<PlotPoint> points = c_.points(i);
    const auto flank = [&](const PlotPoint& p) { return !p.present || std::fabs(p.y) > beyond_; };
    std::size_t k = 0;
    while (k < points.size() && points[k].x < b.from) ++k;
    for (std::size_t j = k; j-- > 0 && flank(points[j]);) b.from = points[j].x;
    k = points.size();
    while (k > 0 && points[k - 1].x > b.to) --k;
    for (std::size_t j = k; j < points.size() && flank(points[j]); ++j) b.to = points[j].x;
    return b;
  }

  // One break per place: both sides of a refused sample may find the same pole, and the samples
  // of both keep out of the value axis.
  static void add_break(std::vector<PlotBreak>& breaks, const PlotBreak& added) {
    const auto same = std::find_if(breaks.begin(), breaks.end(), [&](const PlotBreak& b) {
      return b.x == added.x ||
             (b.from <= added.to && added.from <= b.to && b.from < b.to && added.from < added.to);
    });
    if (same != breaks.end()) {
      same->from = std::min(same->from, added.from);
      same->to = std::max(same->to, added.to);
      same->grows = same->grows || added.grows;
      same->before = same->before || added.before;
      same->after = same->after || added.after;
      return;
    }
    breaks.push_back(added);
    std::sort(breaks.begin(), breaks.end(), [](const PlotBreak& l, const PlotBreak& r) { return l.x < r.x; });
  }

  // A sample that is refused may lie on a pole: beside it, where the answered value grows towards
  // the gap, the value is followed into it.
  void chase_into_gaps() {
    if (!scales().second) return;
    for (std::size_t i = 0; i < c_.series && !spent_; ++i) {
      const std::vector<PlotPoint> points = c_.points(i);
      for (std::size_t k = 0; k < points.size() && !spent_; ++k) {
        if (!points[k].present || inside_a_break(i, points[k].x)) continue;
        const double size = std::fabs(points[k].y);
        for (const bool left : {true, false}) {
          if (left ? k == 0 : k + 1 == points.size()) continue;
          const PlotPoint& gap = points[left ? k - 1 : k + 1];
          if (gap.present) continue;
          // Growing towards the gap: larger than the answered neighbour on the other side.
          const bool other = left ? k + 1 < points.size() : k > 0;
          const PlotPoint* away = other ? &points[left ? k + 1 : k - 1] : nullptr;
          if (away != nullptr && away->present && !(size > std::fabs(away->y))) continue;
          const std::optional<Reached> at = follow_to_point(i, points[k], gap, kTowardsInfinity);
          if (at)
            add_break(result_.breaks[i],
                      widened(i, {at->x, std::min(points[k].x, gap.x), std::max(points[k].x, gap.x),
                                  at->grows, at->before, at->after}));
        }
      }
    }
  }

  // Where two neighbouring answers differ in shape, the stretch between them is halved until it is
  // at most a pixel wide, and every line breaks there: the formula of the output changes.
  void follow_shapes() {
    if (!c_.shape || c_.series == 0) return;
    const AxisScale x = scales().first;
    std::vector<std::pair<double, double>> stretches;
    const std::vector<PlotPoint> points = c_.points(0);
    std::optional<std::pair<double, std::string>> before;
    for (const PlotPoint& p : points) {
      const std::optional<std::string> shape = c_.shape(p.x);
      if (!shape) continue;
      if (before && before->second != *shape) stretches.push_back({before->first, p.x});
      before = {p.x, *shape};
    }
    while (!stretches.empty()) {
      const auto [l, r] = stretches.back();
      stretches.pop_back();
      const double m = middle(l, r, c_.log_x);
      if (spent_ || fig_axis_pixel(x, r) - fig_axis_pixel(x, l) <= 1 || !(l < m && m < r)) {
        const double at = decided_place(l, r);
        for (std::size_t i = 0; i < c_.series; ++i) add_break(result_.jumps[i], {at, at, at});
        continue;
      }
      if (!take(m)) {
        stretches.push_back({l, r});  // no more samples: it breaks as it stands
        continue;
      }
      const std::optional<std::string> at_l = c_.shape(l);
      const std::optional<std::string> at_m = c_.shape(m);
      const std::optional<std::string> at_r = c_.shape(r);
      if (at_m != at_l) stretches.push_back({l, m});
      if (at_m != at_r) stretches.push_back({m, r});
    }
  }

  // Whether a stretch is too narrow to halve: no double lies inside, or the sweep can no longer
  // tell its ends apart.
  bool resolved(double a, double b) const {
    const double m = middle(a, b, c_.log_x);
    if (!(a < m && m < b)) return true;
    if (c_.log_x && a > 0 && c_.x_low > 0)
      return std::log(b / a) <= std::log(c_.x_high / c_.x_low) * kResolution;
    return b - a <= (c_.x_high - c_.x_low) * kResolution;
  }

  // Halves the bracket, keeping the half where the sign changes, else the half with the larger
  // end. The smaller size at its two ends levels off where the curve stays finite, and keeps
  // growing towards a point where it does not, until the sweep can no longer tell the bracket's
  // ends apart; the x of that point, if so. A dip towards zero is decided below a pixel: deeper
  // than a pixel can show, its depth on a logarithmic axis would only say where the samples fell.
  std::optional<double> close_in(std::size_t i, Bracket bracket, const Chased& chased, const AxisScale& x) {
    PlotPoint a = bracket.a;
    PlotPoint b = bracket.b;
    std::vector<double> sizes{std::min(chased.size(a.y), chased.size(b.y))};
    while (!resolved(a.x, b.x)) {
      const double m = middle(a.x, b.x, c_.log_x);
      const auto values = take(m);
      if (!values || !(*values)[i]) return std::nullopt;  // spent, or a gap that breaks the line anyway
      const PlotPoint pm{true, m, *(*values)[i]};
      const bool keep_left =
          !chased.towards_zero && a.y * b.y < 0 ? a.y * pm.y < 0 : chased.size(a.y) >= chased.size(b.y);
      (keep_left ? b : a) = pm;
      sizes.push_back(std::min(chased.size(a.y), chased.size(b.y)));
      if (growth(sizes, 2) == Growth::Bounded) return std::nullopt;
      const bool below_a_pixel = std::fabs(fig_axis_pixel(x, b.x) - fig_axis_pixel(x, a.x)) < 1;
      if (chased.towards_zero && below_a_pixel && sizes.size() >= 7 && sizes.size() % 2 == 1)
        return decided_place(a.x, b.x);
    }
    if (sizes.size() < 5) return std::nullopt;
    return decided_place(a.x, b.x);
  }

  // Follows a value from U, its larger end, towards a point between U and F where it may grow
  // without bound on U's side only: finite on F's side (with or without a change of sign), or
  // with no answer there (F without an answer). U moves to the middle when that is larger with
  // U's sign (nearer the point on U's side); else F does. Each move of U at least halves its
  // distance to the point, so towards a pole (like any power of that distance) each move rises
  // more than the one before, while a finite value levels off and its rises shrink. A middle
  // settled from U (within a pixel of its own height, or flat like a jump's plateau) is finite too; so is a
  // value that falls again beside a gap. Growing until the sweep can no longer tell U and F apart, it grows
  // without bound there. Where F has no answer, the answers may end short of a pole (a capability refuses a
  // band around one) or where none lies (it refuses for another reason): U's own value there decides
  // (grows_towards); where it is finite but beyond the plot, the answers end there beyond the plot.
  std::optional<Reached> follow_to_point(std::size_t i, PlotPoint u, PlotPoint f, const Chased& chased) {
    std::size_t moves = 0;
    double last_rise = 0;
    const auto place = [&]() { return decided_place(std::min(u.x, f.x), std::max(u.x, f.x)); };
    // Growing on U's side of the place only.
    const auto reached = [&]() { return Reached{place(), true, u.x<f.x, u.x> f.x}; };
    // Where the value stops growing, or is too near F to tell: beside a refused F, U's value.
    const auto beside_the_gap = [&]() -> std::optional<Reached> {
      if (f.present || !(chased.size(u.y) > beyond_)) return std::nullopt;
      if (grows_towards(i, u, u.x < f.x ? -1.0 : 1.0, chased)) return reached();
      return Reached{f.x, false};
    };
    while (!resolved(std::min(u.x, f.x), std::max(u.x, f.x))) {
      const double m = middle(std::min(u.x, f.x), std::max(u.x, f.x), c_.log_x);
      const auto values = take(m);
      if (!values) return std::nullopt;
      if (!(*values)[i]) {
        f = PlotPoint{false, m, 0.0};
        continue;
      }
      const PlotPoint pm{true, m, *(*values)[i]};
      if (settled(chased.size(u.y), chased.size(pm.y))) return beside_the_gap();  // settled, or flat
      if (pm.y * u.y > 0 && chased.size(pm.y) > chased.size(u.y)) {
        const double rise = chased.size(pm.y) - chased.size(u.y);
        if (moves > 0 && rise < last_rise) return beside_the_gap();
        last_rise = rise;
        u = pm;
        ++moves;
      } else if (f.present) {
        f = pm;
      } else {
        return std::nullopt;  // falling again before the gap: the branch ends at a finite value
      }
    }
    if (!f.present) return beside_the_gap();
    if (moves < 2) return std::nullopt;
    return reached();
  }

  // Whether the value grows without bound towards U from its side `side` (away from a refused
  // value beside it): at distances from U quartered from a pixel, as long as the sweep can tell
  // them from U, each quartering rises more than the one before, as towards a pole; a value finite
  // at U levels off towards it, whatever it grew like before.
  bool grows_towards(std::size_t i, const PlotPoint& u, double side, const Chased& chased) {
    // The place a share of the sweep's extent from U on that side.
    const auto away = [&](double share) {
      if (c_.log_x && u.x > 0 && c_.x_low > 0) return u.x * std::pow(c_.x_high / c_.x_low, side * share);
      return u.x + side * share * (c_.x_high - c_.x_low);
    };
    std::vector<double> sizes;
    for (double share = 1 / kPlotWidth; !resolved(std::min(u.x, away(share)), std::max(u.x, away(share)));
         share /= 4) {
      const auto values = take(away(share));
      if (!values || !(*values)[i]) return false;  // spent, or refused: not known to grow
      sizes.push_back(chased.size(*(*values)[i]));
      if (growth(sizes, 1) == Growth::Bounded) return false;
    }
    return sizes.size() >= 3;
  }

  // Sizes at distances from a point that shrink by a quarter each `stride` of them (a pair of
  // halvings, or one quartering), judged over each quartering: a size that has settled, or whose
  // rise shrinks, levels off; one whose rise keeps growing may grow without bound (like a power of
  // the distance to the point, whatever the power). The sizes alone decide, not the pixels of a
  // value axis: a pole on an axis over 160 decades rises by less than a pixel at each
  // quartering, and still grows without bound.
  static Growth growth(const std::vector<double>& sizes, std::size_t stride) {
    const std::size_t n = sizes.size();
    if (n < 1 + stride || (n - 1) % stride != 0) return Growth::Going;
    const double rise = sizes[n - 1] - sizes[n - 1 - stride];
    if (!(rise > 0) || settled(sizes[n - 1 - stride], sizes[n - 1])) return Growth::Bounded;
    if (n >= 1 + 2 * stride && rise < sizes[n - 1 - stride] - sizes[n - 1 - 2 * stride])
      return Growth::Bounded;
    return Growth::Going;
  }

  // Whether a size has settled from a to b: it moved by less than a pixel of an axis from 0 to
  // the larger of them. Measured on the size itself, never on the plot's value axis, whose scale
  // the first samples chose: towards a pole each step at least doubles the size.
  static bool settled(double a, double b) {
    return std::fabs(b - a) <= std::max(std::fabs(a), std::fabs(b)) / kPlotHeight;
  }

  // How far the middle sample lies off the chord of its neighbours, in pixels of the plot's
  // scale, beyond the plot too: a peak whose three samples all lie beyond the value axis (trimmed
  // to the calm values around it) turns as sharply as one inside it, so whether it is chased
  // depends on the curve, not on where the axis happens to end.
  static double turn(const PlotPoint& p0, const PlotPoint& p1, const PlotPoint& p2, const AxisScale& x,
                     const AxisScale& y) {
    const double x0 = fig_axis_pixel(x, p0.x);
    const double x1 = fig_axis_pixel(x, p1.x);
    const double x2 = fig_axis_pixel(x, p2.x);
    const double y0 = fig_axis_pixel(y, p0.y);
    const double y1 = fig_axis_pixel(y, p1.y);
    const double y2 = fig_axis_pixel(y, p2.y);
    if (!(x2 > x0) || !std::isfinite(y0) || !std::isfinite(y1) || !std::isfinite(y2)) return 0;
    return std::fabs(y1 - (y0 + (y2 - y0) * (x1 - x0) / (x2 - x0)));
  }

  // The pixel row of a value, what lies beyond the plot counting at its edge.
  static double row(const AxisScale& y, double v) {
    return std::clamp(fig_axis_pixel(y, v), kPlotTop, kPlotBottom);
  }

  // How sharply the curve bends at every sample, in pixels per pixel squared (the second divided
  // difference of its pixels); infinite at an end or beside a gap, where it is unknown.
  static std::vector<double> bends(const std::vector<PlotPoint>& points, const AxisScale& x,
                                   const AxisScale& y) {
    std::vector<double> at(points.size(), std::numeric_limits<double>::infinity());
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      if (!points[k - 1].present || !points[k].present || !points[k + 1].present) continue;
      const double x0 = fig_axis_pixel(x, points[k - 1].x);
      const double x1 = fig_axis_pixel(x, points[k].x);
      const double x2 = fig_axis_pixel(x, points[k + 1].x);
      const double y0 = row(y, points[k - 1].y);
      const double y1 = row(y, points[k].y);
      const double y2 = row(y, points[k + 1].y);
      const double b = std::fabs((y2 - y1) / (x2 - x1) - (y1 - y0) / (x1 - x0)) / (x2 - x0);
      at[k] = std::isfinite(b) ? b : 0;
    }
    return at;
  }

  // How far the chord between samples k and k + 1 strays from the curve, in pixels: a parabola of
  // the sharper of the bends at its ends strays by a quarter of that bend times the square of the
  // chord's width. Both ends count, as one sample at a crossing can lie on the chord of a whole
  // swing; nothing known at either end: it cannot be told.
  static double stray(const std::vector<double>& bends, const std::vector<PlotPoint>& points, std::size_t k,
                      const AxisScale& x) {
    const double l = bends[k];
    const double r = bends[k + 1];
    const double b = !std::isfinite(l) ? r : !std::isfinite(r) ? l : std::max(l, r);
    const double width = fig_axis_pixel(x, points[k + 1].x) - fig_axis_pixel(x, points[k].x);
    return b * width * width / 4;
  }

  bool joined(std::size_t i, const PlotPoint& l, const PlotPoint& r) const {
    return l.present && r.present && !across(result_.breaks[i], l.x, r.x) &&
           !across(result_.jumps[i], l.x, r.x);
  }

  // Halves every chord that strays from its curve by more than half a pixel, the farthest first,
  // until none is left wider than a pixel or no sample may be taken.
  void follow_turns() {
    std::vector<double> tried;
    while (!spent_) {
      // Named, not bound: a lambda below takes them, which clang does not allow of bindings.
      const std::pair<AxisScale, std::optional<AxisScale>> axes = scales();
      const AxisScale& x = axes.first;
      const std::optional<AxisScale>& y = axes.second;
      if (!y) return;
      std::vector<std::pair<double, double>> middles;  // (stray, x)
      for (std::size_t i = 0; i < c_.series; ++i) {
        const std::vector<PlotPoint> points = c_.points(i);
        const std::vector<double> at = bends(points, x, *y);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
          const PlotPoint& l = points[k];
          const PlotPoint& r = points[k + 1];
          if (!joined(i, l, r)) continue;
          const double b = stray(at, points, k, x);
          const double m = middle(l.x, r.x, c_.log_x);
          if (b > kChordStrayPixels && std::isfinite(b) &&
              fig_axis_pixel(x, r.x) - fig_axis_pixel(x, l.x) > 1 && l.x < m && m < r.x &&
              std::find(tried.begin(), tried.end(), m) == tried.end())
            middles.push_back({b, m});
        }
      }
      if (middles.empty()) return;
      std::stable_sort(middles.begin(), middles.end(),
                       [](const auto& l, const auto& r) { return l.first > r.first; });
      for (const auto& [b, m] : middles) {
        if (std::find(tried.begin(), tried.end(), m) != tried.end()) continue;
        tried.push_back(m);
        if (!take(m)) return;
      }
    }
  }

  // A stretch at most a pixel wide that still rises by more than its chord may stray, between
  // two turns: halved, keeping the half that rises more, a continuous curve's rise shrinks
  // towards half each time, a jump's stays; a rise that stays until the sweep can no longer
  // tell the ends apart is a jump, and the line breaks there.
  void find_jumps() {
    const std::pair<AxisScale, std::optional<AxisScale>> axes = scales();
    if (!axes.second) return;
    const AxisScale& x = axes.first;
    const AxisScale& y = *axes.second;
    const auto rise = [&](const PlotPoint& l, const PlotPoint& r) {
      return std::fabs(row(y, r.y) - row(y, l.y));
    };
    // Answers carry twelve significant digits: two that differ by no more than that rounding are
    // one value to the sweep, and a step of their last digit is no jump.
    const auto rounding_apart = [](const PlotPoint& l, const PlotPoint& r) {
      return std::fabs(r.y - l.y) <= std::max(std::fabs(l.y), std::fabs(r.y)) * kTwelfthDigit;
    };
    for (std::size_t i = 0; i < c_.series && !spent_; ++i) {
      const std::vector<PlotPoint> points = c_.points(i);
      const std::vector<double> at = bends(points, x, y);
      for (std::size_t k = 0; k + 1 < points.size() && !spent_; ++k) {
        PlotPoint l = points[k];
        PlotPoint r = points[k + 1];
        if (!joined(i, l, r) || fig_axis_pixel(x, r.x) - fig_axis_pixel(x, l.x) > 1) continue;
        if (!(rise(l, r) > kTurnPixels) || !(stray(at, points, k, x) > kChordStrayPixels) ||
            rounding_apart(l, r))
          continue;
        bool continuous = false;
        while (!continuous && !resolved(l.x, r.x)) {
          const double m = middle(l.x, r.x, c_.log_x);
          const auto values = take(m);
          if (!values || !(*values)[i]) break;
          const PlotPoint pm{true, m, *(*values)[i]};
          const double before = rise(l, r);
          (rise(l, pm) >= rise(pm, r) ? r : l) = pm;
          continuous = rise(l, r) < 0.75 * before || !(rise(l, r) > 1) || rounding_apart(l, r);
        }
        if (!continuous && resolved(l.x, r.x)) {
          const double at_jump = decided_place(l.x, r.x);
          add_break(result_.jumps[i], {at_jump, at_jump, at_jump});
        }
      }
    }
  }

  // Where a line runs farthest beyond the value axis the caption names its height, the curve's
  // own: so every stretch it runs beyond the axis has its top climbed, the farthest first, until
  // the samples on both sides of the highest agree with it to the four digits the caption writes
  // it with (a smooth top then lies within a quarter of that digit's unit of it). A resonance of
  // 500 reads 500, not the 497.6 a sample on its flank gave, and the highest of the swings of an
  // oscillation beyond the plot is the one named, not the highest of its samples.
  void climb_farthest() {
    const std::optional<AxisScale> y = scales().second;
    if (!y) return;
    SeriesPlot plot = plot_now();
    for (std::size_t i = 0; i < c_.series; ++i)
      plot.series[i].breaks.insert(plot.series[i].breaks.end(), result_.jumps[i].begin(),
                                   result_.jumps[i].end());
    for (std::size_t i = 0; i < c_.series && !spent_; ++i) {
      const std::optional<PlotExit> exit = fig_series_exit(plot, i, *y);
      if (!exit || !exit->farthest) continue;
      const auto beyond = [&](double v) { return std::max(y->low - v, v - y->high); };
      std::vector<PlotPoint> tops;  // each stretch's farthest sample
      for (const PlotExitRun& run : exit->runs) {
        std::optional<PlotPoint> top;
        for (const PlotPoint& p : plot.series[i].points) {
          if (p.present && run.from <= p.x && p.x <= run.to && (!top || beyond(p.y) > beyond(top->y)))
            top = p;
        }
        if (top) tops.push_back(*top);
      }
      std::stable_sort(tops.begin(), tops.end(),
                       [&](const PlotPoint& l, const PlotPoint& r) { return beyond(l.y) > beyond(r.y); });
      for (const PlotPoint& top : tops) climb(i, top, top.y > y->high ? 1.0 : -1.0);
    }
  }

  // Climbs the top of the curve beside its sample `top` (`up`: a top above the axis, else one
  // below it). Where that sample stands at an end of its line (the sweep's end, a gap, a break),
  // the curve may still rise beside it: the middle towards its one neighbour, if higher, has the
  // top between them.
  void climb(std::size_t i, const PlotPoint& top, double up) {
    const std::vector<PlotPoint> points = c_.points(i);
    const auto at =
        std::find_if(points.begin(), points.end(), [&](const PlotPoint& p) { return p.x == top.x; });
    if (at == points.end()) return;
    const auto neighbour = [&](bool before) -> std::optional<PlotPoint> {
      if (before ? at == points.begin() : at + 1 == points.end()) return std::nullopt;
      const PlotPoint& p = *(before ? at - 1 : at + 1);
      if (!p.present || !joined(i, before ? p : top, before ? top : p)) return std::nullopt;
      return p;
    };
    const auto higher = [&](const PlotPoint& p, const PlotPoint& q) { return up * p.y > up * q.y; };
    const std::optional<PlotPoint> left = neighbour(true);
    const std::optional<PlotPoint> right = neighbour(false);
    std::vector<PlotPoint> bracket;
    if (left && right) {
      bracket = {*left, top, *right};
    } else if (left || right) {
      const PlotPoint& other = left ? *left : *right;
      const double m = middle(std::min(top.x, other.x), std::max(top.x, other.x), c_.log_x);
      const auto values = take(m);
      if (!values || !(*values)[i] || !higher({true, m, *(*values)[i]}, top)) return;
      bracket = {top, {true, m, *(*values)[i]}, other};
      if (left) std::reverse(bracket.begin(), bracket.end());
    } else {
      return;
    }
    while (!higher(bracket[0], bracket[1]) && !higher(bracket[2], bracket[1]) &&
           !resolved(bracket[0].x, bracket[2].x)) {
      const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(bracket[1].y))) - 3);
      if (up * (bracket[1].y - bracket[0].y) <= unit / 2 && up * (bracket[1].y - bracket[2].y) <= unit / 2)
        return;
      std::vector<PlotPoint> five{bracket[0]};
      for (std::size_t k = 0; k < 2; ++k) {
        const double m = middle(bracket[k].x, bracket[k + 1].x, c_.log_x);
        const auto values = take(m);
        if (!values || !(*values)[i]) return;
        five.push_back({true, m, *(*values)[i]});
        five.push_back(bracket[k + 1]);
      }
      const auto best =
          std::max_element(five.begin() + 1, five.end() - 1,
                           [&](const PlotPoint& p, const PlotPoint& q) { return higher(q, p); });
      bracket = {*(best - 1), *best, *(best + 1)};
    }
  }

  // The stretches whose chords still stray from the curve where the samples ran out: drawn as
  // points, not joined. Where they ran out, a chord narrower than a pixel may stray too (a curve
  // swinging many times within a pixel column).
  void mark_unjoined() {
    const std::pair<AxisScale, std::optional<AxisScale>> axes = scales();
    if (!axes.second) return;
    for (std::size_t i = 0; i < c_.series; ++i) {
      const std::vector<PlotPoint> points = c_.points(i);
      const std::vector<double> at = bends(points, axes.first, *axes.second);
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const PlotPoint& l = points[k];
        const PlotPoint& r = points[k + 1];
        const double b = stray(at, points, k, axes.first);
        if (!joined(i, l, r) || !(b > kChordStrayPixels) || !std::isfinite(b)) continue;
        if (!spent_ && fig_axis_pixel(axes.first, r.x) - fig_axis_pixel(axes.first, l.x) <= 1) continue;
        // Stretches less than a pixel apart are one stretch of points.
        std::vector<PlotStretch>& unjoined = result_.unjoined[i];
        if (!unjoined.empty() &&
            fig_axis_pixel(axes.first, l.x) - fig_axis_pixel(axes.first, unjoined.back().to) <= 1)
          unjoined.back().to = r.x;
        else
          unjoined.push_back({l.x, r.x});
      }
    }
  }

  static bool across(const std::vector<PlotBreak>& breaks, double from, double to) {
    return std::any_of(breaks.begin(), breaks.end(),
                       [&](const PlotBreak& b) { return from <= b.x && b.x <= to; });
  }

  const SweepCurves& c_;
  SweepRefinement result_;
  bool spent_ = false;
  // Past this size the curve has left the plot the first samples drew by the plot's own height.
  double beyond_ = std::numeric_limits<double>::infinity();
};

}  // namespace

SweepRefinement fig_refine_sweep(const SweepCurves& curves) {
  return Refiner(curves).run();
}

}  // namespace ob::figures
