#include "figures/drawers/roots_figure.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "figures/document/figure_label.h"
#include "figures/document/number_forms.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/drawers/sweep_refinement.h"
#include "figures/plot/equal_scale.h"
#include "figures/plot/mark_label.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/text_plates.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostRoots = 4;
// Two swept values closer than this share of the sweep are one to it, as the user's own value is.
constexpr double kSweepResolution = 1e-12;
using Complex = std::pair<double, double>;

struct RootValue {
  std::string symbol;
  double re = 0;
  double im = 0;
};

struct RootSample {
  double x = 0;
  std::vector<std::optional<Complex>> values;
};

std::vector<std::string> root_symbols(const AnswerValues& values) {
  std::vector<std::string> symbols;
  for (const AnswerValue& value : values) {
    if (symbols.size() >= kMostRoots) break;
    if (value.value.is_object() && value.value.find("re") != nullptr && value.value.find("im") != nullptr) {
      symbols.push_back(value.symbol);
    }
  }
  return symbols;
}

std::optional<Complex> root_of(const AnswerValues& values, const std::string& symbol) {
  const AnswerValue* found = fig_find_value(values, symbol);
  return found != nullptr ? fig_json_complex(found->value) : std::nullopt;
}

// The plane's axes, one unit the same length across and up, around the traces, the user's roots,
// the origin and, when it is drawn, the unit circle.
std::pair<AxisScale, AxisScale> plane_axes(const std::vector<std::vector<Complex>>& lines,
                                           const std::vector<RootValue>& roots, bool circle) {
  std::vector<double> res;
  std::vector<double> ims;
  for (const auto& line : lines) {
    for (const Complex& z : line) {
      res.push_back(z.first);
      ims.push_back(z.second);
    }
  }
  for (const RootValue& root : roots) {
    res.push_back(root.re);
    ims.push_back(root.im);
  }
  res.push_back(0);
  ims.push_back(0);
  if (circle) {
    res.insert(res.end(), {-1, 1});
    ims.insert(ims.end(), {-1, 1});
  }
  return fig_equal_scale_axes(res, ims);
}

struct Traces {
  std::vector<std::vector<Complex>> lines;
  // Chords that still stray from their trace where no more samples could be taken.
  bool unfollowed = false;
  // The least and greatest swept value that gave a root, with the user's own: what the lines
  // trace, where the capability refuses part of the sweep; none when no sample gave one.
  std::optional<std::pair<double, double>> answered;
};

class Tracer {
 public:
  Tracer(FigureBudget& budget, const FigureContext& context, const SweepCandidate& candidate,
         const std::vector<std::string>& symbols)
      : budget_(budget), context_(context), candidate_(candidate), symbols_(symbols) {}

  void sample(const std::vector<double>& values) {
    for (std::size_t p : fig_sample_order(values.size())) {
      if (!fig_one_more_sample(budget_)) break;
      solve_at(values[p], fig_solve_sample(budget_, inputs_at(values[p])));
    }
    sort();
  }

  // Beside a value the capability refuses (the zeros of a quadratic turn real where it needs a
  // complex pair), the traces are followed towards it, the stretch halved, until a step moves no
  // root by more than a pixel: the lines reach where the roots go before the answers stop, not a
  // sample short of it.
  void approach_refusals(const std::vector<RootValue>& roots, bool circle) {
    const auto [re_axis, im_axis] = plane_axes(lines(), roots, circle);
    const auto [lo, hi] = fig_sweep_range(candidate_);
    const double resolution = (hi - lo) * kSweepResolution;
    const std::vector<double> refused = refused_;
    for (const double edge : refused) {
      for (const bool below : {true, false}) {
        const RootSample* start = answered_beside(edge, below, refused);
        if (start == nullptr) continue;
        double at = start->x;
        std::vector<std::optional<Complex>> roots_at = start->values;
        double beyond = edge;
        while (std::fabs(beyond - at) > resolution) {
          const double m = at + (beyond - at) / 2;
          if (!fig_one_more_refining_sample(budget_)) return sort();
          const std::optional<core::Answer> answer = fig_solve_refining_sample(budget_, inputs_at(m));
          if (!answer && budget_.interrupted) return sort();
          if (!answer) {
            beyond = m;
            continue;
          }
          solve_at(m, answer);
          const double step = largest_step(roots_at, samples_.back().values, re_axis, im_axis);
          at = m;
          roots_at = samples_.back().values;
          if (step <= 1) break;
        }
      }
    }
    sort();
  }

  // More samples in the middle of every chord that strays from its trace by more than half a
  // pixel, as a sweep's line is followed (the stray is a quarter of the sharper bend at its ends,
  // the second divided difference of the pixels over the swept value, times the square of its
  // width), until every chord meets its trace, is at most a pixel long, or no more samples may be
  // taken. Returns whether chords still stray.
  bool follow(const std::vector<RootValue>& roots, bool circle) {
    std::vector<double> tried;
    while (true) {
      const std::vector<double> middles = straying_middles(roots, circle, tried);
      if (middles.empty()) return false;
      for (const double m : middles) {
        tried.push_back(m);
        if (!fig_one_more_refining_sample(budget_)) return true;
        solve_at(m, fig_solve_refining_sample(budget_, inputs_at(m)));
      }
      sort();
    }
  }

  std::optional<std::pair<double, double>> traced_range() const {
    std::optional<std::pair<double, double>> range;
    for (const RootSample& sample : samples_) {
      if (std::none_of(sample.values.begin(), sample.values.end(),
                       [](const auto& z) { return z.has_value(); }))
        continue;
      range = range ? std::pair{std::min(range->first, sample.x), std::max(range->second, sample.x)}
                    : std::pair{sample.x, sample.x};
    }
    if (range)
      range = std::pair{std::min(range->first, candidate_.value), std::max(range->second, candidate_.value)};
    return range;
  }

  std::vector<std::vector<Complex>> lines() const {
    std::vector<std::vector<Complex>> lines(symbols_.size());
    for (const RootSample& sample : samples_) {
      for (std::size_t j = 0; j < symbols_.size(); ++j) {
        if (sample.values[j]) lines[j].push_back(*sample.values[j]);
      }
    }
    return lines;
  }

 private:
  core::RequestInputs inputs_at(double x) const {
    return fig_inputs_with_value(context_.inputs, candidate_, x);
  }

  void solve_at(double x, const std::optional<core::Answer>& answer) {
    if (!answer) {
      if (!budget_.interrupted) refused_.push_back(x);
      return;
    }
    const AnswerValues answer_values = fig_answer_values(*budget_.engine, budget_.key, *answer);
    RootSample sample{x, {}};
    for (const std::string& symbol : symbols_) sample.values.push_back(root_of(answer_values, symbol));
    samples_.push_back(std::move(sample));
  }

  void sort() {
    std::stable_sort(samples_.begin(), samples_.end(),
                     [](const RootSample& a, const RootSample& b) { return a.x < b.x; });
  }

  // The answered sample nearest to a refused value on one side, when no other refused value lies
  // between them (that one is approached from there instead).
  const RootSample* answered_beside(double edge, bool below, const std::vector<double>& refused) const {
    const RootSample* nearest = nullptr;
    for (const RootSample& sample : samples_) {
      if (below ? !(sample.x < edge) : !(sample.x > edge)) continue;
      if (nearest == nullptr || std::fabs(sample.x - edge) < std::fabs(nearest->x - edge)) nearest = &sample;
    }
    if (nearest == nullptr) return nullptr;
    const bool blocked = std::any_of(refused.begin(), refused.end(), [&](double r) {
      return r != edge && std::min(nearest->x, edge) < r && r < std::max(nearest->x, edge);
    });
    return blocked ? nullptr : nearest;
  }

  // How far the roots moved between two samples, in pixels of the plane, at the farthest; a root
  // that one of them lacks moved without bound.
  static double largest_step(const std::vector<std::optional<Complex>>& from,
                             const std::vector<std::optional<Complex>>& to, const AxisScale& re_axis,
                             const AxisScale& im_axis) {
    double step = 0;
    for (std::size_t j = 0; j < from.size() && j < to.size(); ++j) {
      if (from[j].has_value() != to[j].has_value()) return INFINITY;
      if (!from[j]) continue;
      step = std::max(
          step,
          std::hypot(fig_axis_pixel(re_axis, to[j]->first) - fig_axis_pixel(re_axis, from[j]->first),
                     fig_axis_pixel(im_axis, to[j]->second) - fig_axis_pixel(im_axis, from[j]->second)));
    }
    return step;
  }

  std::vector<double> straying_middles(const std::vector<RootValue>& roots, bool circle,
                                       const std::vector<double>& tried) const {
    const auto [re_axis, im_axis] = plane_axes(lines(), roots, circle);
    std::vector<double> middles;
    for (std::size_t j = 0; j < symbols_.size(); ++j) {
      // The trace's samples in pixels, with their swept values.
      std::vector<std::pair<double, Complex>> at;
      for (const RootSample& sample : samples_) {
        if (const auto& z = sample.values[j])
          at.push_back({sample.x, {fig_axis_pixel(re_axis, z->first), fig_axis_pixel(im_axis, z->second)}});
      }
      std::vector<double> bend(at.size(), 0);
      for (std::size_t k = 1; k + 1 < at.size(); ++k) {
        const auto slope = [&](std::size_t a, std::size_t b, double Complex::*part) {
          return (at[b].second.*part - at[a].second.*part) / (at[b].first - at[a].first);
        };
        const double width = at[k + 1].first - at[k - 1].first;
        const double bx = (slope(k, k + 1, &Complex::first) - slope(k - 1, k, &Complex::first)) / width;
        const double by = (slope(k, k + 1, &Complex::second) - slope(k - 1, k, &Complex::second)) / width;
        bend[k] = std::isfinite(std::hypot(bx, by)) ? std::hypot(bx, by) : 0;
      }
      for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const double h = at[k + 1].first - at[k].first;
        const double stray = std::max(bend[k], bend[k + 1]) * h * h / 4;
        const double length = std::hypot(at[k + 1].second.first - at[k].second.first,
                                         at[k + 1].second.second - at[k].second.second);
        const double m = at[k].first + h / 2;
        if (stray > kChordStrayPixels && length > 1 && at[k].first < m && m < at[k + 1].first &&
            std::find(tried.begin(), tried.end(), m) == tried.end() &&
            std::find(middles.begin(), middles.end(), m) == middles.end())
          middles.push_back(m);
      }
    }
    return middles;
  }

  FigureBudget& budget_;
  const FigureContext& context_;
  const SweepCandidate& candidate_;
  const std::vector<std::string>& symbols_;
  std::vector<RootSample> samples_;
  std::vector<double> refused_;  // swept values the capability gave no answer for
};

Traces traces(FigureBudget& budget, const FigureContext& context, const SweepCandidate& candidate,
              const std::vector<std::string>& symbols, const std::vector<RootValue>& roots, bool circle) {
  const std::uint64_t left = fig_samples_left(budget);
  const std::uint64_t m = std::max<std::uint64_t>(std::min<std::uint64_t>(left, 9), left * 3 / 10);
  const std::size_t count = std::min<std::uint64_t>(std::max<std::uint64_t>(m, 2), 31);
  Tracer tracer(budget, context, candidate, symbols);
  tracer.sample(fig_sample_values(candidate, count));
  tracer.approach_refusals(roots, circle);
  const bool unfollowed = tracer.follow(roots, circle);
  return {tracer.lines(), unfollowed, tracer.traced_range()};
}

// A trace that spans more than a pixel either way: a root that stays within one draws only a dot.
bool moves(const std::vector<Complex>& line, const AxisScale& re_axis, const AxisScale& im_axis) {
  const auto spans = [&](double (*part)(const Complex&), const AxisScale& axis) {
    const auto [low, high] = std::minmax_element(
        line.begin(), line.end(), [&](const Complex& a, const Complex& b) { return part(a) < part(b); });
    return low != line.end() &&
           std::fabs(fig_axis_pixel(axis, part(*high)) - fig_axis_pixel(axis, part(*low))) > 1;
  };
  return spans([](const Complex& z) { return z.first; }, re_axis) ||
         spans([](const Complex& z) { return z.second; }, im_axis);
}

// What the lines show as the entry runs: each root, the roots that move and those that do not,
// that none moves, or that no sample gave a finite root.
std::string traces_sentence(const std::vector<std::string>& moving, const std::vector<std::string>& still,
                            const std::string& entry, const std::string& range) {
  const std::string as = " as " + entry + " runs from " + range + " (the other inputs as entered)";
  if (moving.empty() && still.empty()) return " No finite root was found" + as + ".";
  if (moving.empty()) return " No root moves" + as + ".";
  if (still.empty()) return " The lines trace each root" + as + ".";
  return " The lines trace " + fig_joined(moving, ", ") + as + "; " + fig_joined(still, ", ") +
         (still.size() == 1 ? " does not move." : " do not move.");
}

bool shows_unit_circle(const AnswerValues& values) {
  return std::any_of(values.begin(), values.end(), [](const AnswerValue& v) {
    return v.meaning.find("radius") != std::string::npos || v.symbol == "radius";
  });
}

}  // namespace

std::optional<FigureDraft> fig_draw_roots(FigureBudget& budget, const FigureContext& context,
                                          const SweepCandidate* candidate) {
  const std::vector<std::string> symbols = root_symbols(context.values);
  if (symbols.empty()) return std::nullopt;
  std::vector<RootValue> roots;
  for (const std::string& symbol : symbols) {
    if (const auto z = root_of(context.values, symbol)) roots.push_back({symbol, z->first, z->second});
  }
  const bool circle = shows_unit_circle(context.values);
  const Traces traced = candidate != nullptr
                            ? traces(budget, context, *candidate, symbols, roots, circle)
                            : Traces{std::vector<std::vector<Complex>>(symbols.size()), false, std::nullopt};
  const std::vector<std::vector<Complex>>& lines = traced.lines;
  const auto [re_axis, im_axis] = plane_axes(lines, roots, circle);

  std::string body;
  svg_axes(body, re_axis, im_axis, "Real part", "Imaginary part", context.summary);
  std::string traces;
  svg_open_plot_clip(traces);
  if (circle) {
    const double ox = fig_axis_pixel(re_axis, 0);
    traces += "<circle class=\"obp-c4\" stroke-dasharray=\"5 4\" cx=\"" + svg_fixed1(ox) + "\" cy=\"" +
              svg_fixed1(fig_axis_pixel(im_axis, 0)) + "\" r=\"" +
              svg_fixed1(std::fabs(fig_axis_pixel(re_axis, 1) - ox)) + "\"/>";
  }
  std::vector<std::string> moving;
  std::vector<std::string> still;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const bool traced = moves(lines[i], re_axis, im_axis);
    (traced ? moving : still).push_back(symbols[i]);
    if (!traced) continue;  // a dot under the root's own mark
    std::vector<PlotPoint> points;
    for (const Complex& z : lines[i]) points.push_back({true, z.first, z.second});
    const std::string d = svg_path_data(points, re_axis, im_axis);
    if (!d.empty())
      traces += "<path class=\"" + std::string(class_of(kLineClasses, i)) + "\" d=\"" + d + "\"/>";
  }
  traces += "</g>";
  std::vector<std::vector<PlotPoint>> curves;
  for (const auto& line : lines) {
    curves.emplace_back();
    for (const Complex& z : line) curves.back().push_back({true, z.first, z.second});
  }
  std::vector<std::string> listed;
  std::vector<PixelBox> taken;
  std::vector<PixelBox> on_traces;  // labels that no free place was found for
  std::string marks;
  for (const RootValue& root : roots) {
    const std::string text = root.symbol + " = " + fig_complex_text(root.re, root.im);
    const double px = fig_axis_pixel(re_axis, root.re);
    const double py = fig_axis_pixel(im_axis, root.im);
    const FigureLabel root_label{{{root.symbol, LabelPart::Kind::Complex, {root.re, root.im}, {}, {}}}, {}};
    const std::string drawn = fig_fit_label(root_label, TextFace::Mono, kMarkTextSize, kMarkLabelRoom);
    const MarkLabel label = fig_place_mark_label(curves, re_axis, im_axis, px, py,
                                                 fig_text_width(drawn, TextFace::Mono, kMarkTextSize), taken);
    if (label.on_a_curve) on_traces.push_back(taken.back());
    marks += "<circle class=\"obp-m\" cx=\"" + svg_fixed1(px) + "\" cy=\"" + svg_fixed1(py) +
             "\" r=\"6\"/><text class=\"obp-mt\" x=\"" + svg_fixed1(label.x) + "\" y=\"" +
             svg_fixed1(label.y) + "\" text-anchor=\"" + std::string(label.anchor) + "\">" +
             svg_escape(drawn) + "</text>";
    listed.push_back(text);
  }
  body += svg_cut_around(traces, std::move(on_traces), "c") + marks;

  FigureDraft figure;
  figure.title = "The roots in the complex plane";
  // Every complex output may lack a finite value; the sentence then says so instead of listing none.
  figure.caption = listed.empty() ? "Your inputs give no finite root."
                                  : "Your inputs give " + fig_joined(listed, ", ") + ".";
  if (candidate != nullptr) {
    const std::string entry = fig_entry_label(*candidate);
    const auto [lo, hi] = traced.answered.value_or(fig_sweep_range(*candidate));
    figure.title += " as " + entry + " varies";
    const int digits = fig_digits_telling_apart({lo, hi});
    figure.caption +=
        traces_sentence(moving, still, entry, fig_number(lo, digits) + " to " + fig_number(hi, digits));
    if (traced.unfollowed && !moving.empty()) {
      figure.caption +=
          budget.clock_cut
              ? " Where a line bends sharply it is drawn by chords from fewer samples than it needs: "
                "the figures' time ran out before more could be computed."
              : " Where a line bends sharply it is drawn by chords from fewer samples than it needs: "
                "more would take more work than the figures may spend.";
    }
  }
  if (circle) figure.caption += " Dashed: the unit circle.";
  figure.body = std::move(body);
  return figure;
}

}  // namespace ob::figures
