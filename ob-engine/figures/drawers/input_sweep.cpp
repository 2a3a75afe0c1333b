#include "figures/drawers/input_sweep.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "figures/document/figure_label.h"
#include "figures/document/number_forms.h"
#include "figures/drawers/count_changes.h"
#include "figures/drawers/sweep_refinement.h"
#include "figures/drawers/sweep_sentences.h"
#include "figures/plot/mark_label.h"
#include "figures/plot/series_plot.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {
namespace {

constexpr std::size_t kProbingAnswers = 15;
constexpr int kProbingReach = 400;
constexpr std::uint64_t kRefineFrom = 8;
constexpr std::size_t kMostShadeLabels = 4;

struct SweepSample {
  std::vector<std::optional<double>> series;
  double x = 0;
  std::optional<std::string> label;
  std::vector<std::size_t> lengths;  // of each series' list, where its length tells its entries apart
  std::optional<std::string> shape;  // of the whole answer (answer_shape), when there is one
  bool answered() const {
    return label.has_value() ||
           std::any_of(series.begin(), series.end(), [](const auto& y) { return y.has_value(); });
  }
};

std::optional<std::size_t> first_varying(const std::vector<SweepSample>& samples, std::size_t series);

class Sweep {
 public:
  Sweep(FigureBudget& budget, const FigureContext& context, const SweepCandidate& candidate)
      : budget_(budget), context_(context), c_(candidate) {}

  void probe_integers(std::size_t sweep_size) {
    samples_.push_back(read_sample(context_.values, c_.value));
    const std::size_t most_attempts = 4 * std::max<std::size_t>(sweep_size, 24);
    std::size_t attempts = 0;
    for (int k = 1; k <= kProbingReach; ++k) {
      for (double x : {c_.value - k, c_.value + k}) {
        if (answered_count() > kProbingAnswers || !fig_one_more_sample(budget_) ||
            attempts >= most_attempts) {
          return sort_samples();
        }
        if ((c_.has_lower && x < c_.lower) || (c_.has_upper && x > c_.upper)) continue;
        ++attempts;
        solve_at(x);
      }
    }
    sort_samples();
  }

  void sample_pass(const std::vector<double>& values) {
    for (std::size_t p : fig_sample_order(values.size())) {
      const double x = values[p];
      if (recorded(x)) continue;
      if (fig_is_users_value(x, c_.value)) {
        samples_.push_back(read_sample(context_.values, c_.value));
      } else if (fig_one_more_sample(budget_)) {
        solve_at(x);
      }
    }
    sort_samples();
  }

  // Inner points across the stretch where answers were found, when most samples had none.
  void refine() {
    const std::size_t answered = answered_count();
    if (answered == 0 || 2 * answered >= samples_.size() || fig_samples_left(budget_) < kRefineFrom) return;
    std::size_t first = 0;
    while (!samples_[first].answered()) ++first;
    std::size_t last = samples_.size() - 1;
    while (!samples_[last].answered()) --last;
    const double lo = samples_[first == 0 ? 0 : first - 1].x;
    const double hi = samples_[last + 1 == samples_.size() ? last : last + 1].x;
    const std::uint64_t left = fig_samples_left(budget_);
    const std::uint64_t n =
        std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(left, 8), left / 2), 25);
    std::vector<double> inner;
    for (std::uint64_t i = 1; i < n; ++i) {
      inner.push_back(lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(n));
    }
    sample_pass(inner);
  }

  // More samples where the first ones do not yet show the curve (sweep_refinement.h), until its
  // chords meet it: the sample count, which sizes the sweeps, does not stop them; the refining
  // allowance and the window do.
  void refine_curves() {
    // The curves the figure draws: from the first series that moves on, whose values alone set
    // the value axis their chords are measured on.
    std::vector<SweepSample> answered;
    for (const SweepSample& s : samples_) {
      if (s.answered()) answered.push_back(s);
    }
    refined_from_ = first_varying(answered, c_.series.size()).value_or(0);
    SweepCurves curves = sweep_curves();
    // The chords are measured on the value axis the figure will have, which the user's mark helps
    // choose.
    if (refined_from_ < c_.series.size()) {
      if (const std::optional<double> y = fig_series_value(context_.values, c_.series[refined_from_]))
        curves.mark = {true, c_.value, *y};
    }
    refinement_ = fig_refine_sweep(curves);
  }

  // Where a count changes between two samples, the samples that find where (count_changes.h).
  void find_count_changes() { fig_find_count_changes(sweep_curves()); }

  // Where the shading's category changes between two neighbouring answered samples, the stretch
  // is halved until it is a pixel wide, as a count's change is found: a band then ends where its
  // category does, not halfway to the next of the first samples (a marginal user's value beside
  // a stable stretch would otherwise share its band with half the stable one).
  void find_label_changes() {
    if (!c_.label_output) return;
    const SweepCurves curves = sweep_curves();
    if (!(curves.x_low < curves.x_high)) return;
    const AxisScale x = fig_x_axis(curves.x_low, curves.x_high, curves.log_x);
    using Labelled = std::pair<double, std::optional<std::string>>;
    std::vector<std::pair<Labelled, Labelled>> stretches;
    std::optional<Labelled> before;
    for (const SweepSample& s : samples_) {
      if (!s.answered()) continue;
      if (before && before->second != s.label) stretches.push_back({*before, {s.x, s.label}});
      before = Labelled{s.x, s.label};
    }
    while (!stretches.empty()) {
      const auto [left, right] = stretches.back();
      stretches.pop_back();
      const double m = curves.log_x && left.first > 0 ? std::sqrt(left.first) * std::sqrt(right.first)
                                                      : left.first + (right.first - left.first) / 2;
      if (fig_axis_pixel(x, right.first) - fig_axis_pixel(x, left.first) <= 1 ||
          !(left.first < m && m < right.first))
        continue;
      if (!curves.sample(m)) return;  // no more samples may be taken
      const SweepSample* middle = sample_at(m);
      if (middle == nullptr || !middle->answered()) continue;
      const Labelled at{m, middle->label};
      if (at.second != left.second) stretches.push_back({left, at});
      if (at.second != right.second) stretches.push_back({at, right});
    }
  }

  std::optional<FigureDraft> draft() const;

  // Whether every series is a count (a whole number as the answer writes it), drawn as points.
  bool counts() const {
    return std::all_of(c_.series.begin(), c_.series.end(),
                       [&](const OutputRef& ref) { return fig_series_is_whole(context_.values, ref); });
  }

 private:
  // The series from the first refined one on, of the samples as the refinements read them and of
  // one more sample taken on the refining allowance.
  SweepCurves sweep_curves() {
    SweepCurves curves;
    curves.series = c_.series.size() - refined_from_;
    curves.points = [this](std::size_t i) { return points_of(i + refined_from_); };
    curves.sample = [this](double x) -> std::optional<std::vector<std::optional<double>>> {
      if (const SweepSample* known = sample_at(x)) return refined_series(known->series);
      if (!fig_one_more_refining_sample(budget_)) return std::nullopt;
      solve_at(x, true);
      sort_samples();
      if (const SweepSample* taken = sample_at(x)) return refined_series(taken->series);
      // Too long to compute here: no value, like a gap; stopped by the budget: no more samples.
      if (budget_.too_long) return std::vector<std::optional<double>>(c_.series.size() - refined_from_);
      return std::nullopt;
    };
    curves.shape = [this](double x) -> std::optional<std::string> {
      const SweepSample* known = sample_at(x);
      return known != nullptr ? known->shape : std::nullopt;
    };
    const auto [lo, hi] = answered_range();
    curves.x_low = lo;
    curves.x_high = hi;
    curves.log_x = c_.range_kind == RangeKind::Decades;
    return curves;
  }

  // A sample's values from the first refined series on.
  std::vector<std::optional<double>> refined_series(const std::vector<std::optional<double>>& values) const {
    return std::vector<std::optional<double>>(values.begin() + static_cast<std::ptrdiff_t>(refined_from_),
                                              values.end());
  }

  // Where series i grows without bound (none when the sweep was not refined).
  std::vector<PlotBreak> breaks_of(std::size_t i) const { return refined(refinement_.breaks, i); }
  std::vector<PlotBreak> jumps_of(std::size_t i) const { return refined(refinement_.jumps, i); }
  std::vector<PlotStretch> unjoined_of(std::size_t i) const { return refined(refinement_.unjoined, i); }
  // What the refinement found for series i, which it counted from the first that moves.
  template <typename T>
  std::vector<T> refined(const std::vector<std::vector<T>>& found, std::size_t i) const {
    return i >= refined_from_ && i - refined_from_ < found.size() ? found[i - refined_from_]
                                                                  : std::vector<T>();
  }

  std::vector<PlotPoint> points_of(std::size_t i) const {
    std::vector<PlotPoint> points;
    for (const SweepSample& s : samples_)
      points.push_back({s.series[i].has_value(), s.x, s.series[i].value_or(0.0)});
    return points;
  }

  const SweepSample* sample_at(double x) const {
    const auto found =
        std::find_if(samples_.begin(), samples_.end(), [&](const SweepSample& s) { return s.x == x; });
    return found == samples_.end() ? nullptr : &*found;
  }

  // The least and greatest x of the answered samples, widened to the user's value.
  std::pair<double, double> answered_range() const {
    double lo = c_.value;
    double hi = c_.value;
    for (const SweepSample& s : samples_) {
      if (!s.answered()) continue;
      lo = std::min(lo, s.x);
      hi = std::max(hi, s.x);
    }
    return {lo, hi};
  }

  SweepSample read_sample(const AnswerValues& values, double x) const {
    SweepSample sample;
    sample.x = x;
    for (const OutputRef& ref : c_.series) {
      const SeriesReading reading = fig_read_series(context_.values, values, ref);
      sample.series.push_back(reading.value);
      sample.lengths.push_back(reading.length);
    }
    if (c_.label_output && !values.empty()) {
      if (const AnswerValue* found = fig_find_value(values, *c_.label_output))
        sample.label = fig_input_value_text(found->value);
    }
    if (!values.empty()) sample.shape = fig_answer_shape(values);
    return sample;
  }

  void solve_at(double x, bool refining = false) {
    const core::RequestInputs inputs = fig_inputs_with_value(context_.inputs, c_, x);
    const std::optional<core::Answer> answer =
        refining ? fig_solve_refining_sample(budget_, inputs) : fig_solve_sample(budget_, inputs);
    if (!answer && budget_.too_long) {
      too_long_.push_back(x);
    } else if (!answer && budget_.interrupted) {
      return;  // stopped when the request's allowance or window ran out: not computed, not too long
    } else if (!answer) {
      SweepSample gap;
      gap.x = x;
      gap.series.resize(c_.series.size());
      gap.lengths.resize(c_.series.size());
      samples_.push_back(std::move(gap));
    } else {
      samples_.push_back(read_sample(fig_answer_values(*budget_.engine, budget_.key, *answer), x));
    }
  }

  bool recorded(double x) const {
    return std::any_of(samples_.begin(), samples_.end(), [&](const SweepSample& s) { return s.x == x; }) ||
           std::find(too_long_.begin(), too_long_.end(), x) != too_long_.end();
  }

  std::size_t answered_count() const {
    return static_cast<std::size_t>(
        std::count_if(samples_.begin(), samples_.end(), [](const SweepSample& s) { return s.answered(); }));
  }

  void sort_samples() {
    std::stable_sort(samples_.begin(), samples_.end(),
                     [](const SweepSample& a, const SweepSample& b) { return a.x < b.x; });
  }

  FigureBudget& budget_;
  const FigureContext& context_;
  const SweepCandidate& c_;
  std::vector<SweepSample> samples_;
  std::vector<double> too_long_;
  SweepRefinement refinement_;
  std::size_t refined_from_ = 0;
};

// The distinct label texts of the answered samples in order along x.
std::vector<std::string> distinct_labels(const std::vector<SweepSample>& samples) {
  std::vector<std::string> labels;
  for (const SweepSample& s : samples) {
    if (s.label && std::find(labels.begin(), labels.end(), *s.label) == labels.end())
      labels.push_back(*s.label);
  }
  return labels;
}

// The least and greatest value of the series from `from` up to (not including) `to`; none when
// they hold no value.
std::optional<std::pair<double, double>> series_extent(const std::vector<SweepSample>& samples,
                                                       std::size_t from, std::size_t to) {
  std::optional<std::pair<double, double>> extent;
  for (const SweepSample& s : samples) {
    for (std::size_t i = from; i < std::min(to, s.series.size()); ++i) {
      const std::optional<double>& y = s.series[i];
      if (!y) continue;
      extent =
          extent ? std::pair{std::min(extent->first, *y), std::max(extent->second, *y)} : std::pair{*y, *y};
    }
  }
  return extent;
}

// The first series that moves along the sweep: by more than rounding, and by a pixel of the plot
// it would be drawn on, which it shares with the series after it (a gain entry may move by a
// solver's last digits only); none when no series moves, and the sweep has no line worth drawing.
// The series before it are not drawn: a monic polynomial's leading 1, which never moves, does not
// stretch the plot the next entry is measured on (-exp(-T/a) of a sampling time of 1e-3 moves by
// a third of a percent, all of its own plot).
std::optional<std::size_t> first_varying(const std::vector<SweepSample>& samples, std::size_t series) {
  for (std::size_t i = 0; i < series; ++i) {
    const auto own = series_extent(samples, i, i + 1);
    const auto shared = series_extent(samples, i, series);
    if (!own || !shared) continue;
    const double pixel = (shared->second - shared->first) / kPlotHeight;
    const double rounding = std::max(std::fabs(own->first), std::fabs(own->second)) * kTwelfthDigit;
    if (own->second - own->first > std::max(rounding, pixel)) return i;
  }
  return std::nullopt;
}

// Where the list that series i takes its entry from changes length between two neighbouring
// samples: entry k of either list is another item, and no line may join them.
std::vector<PlotBreak> length_changes(const std::vector<const SweepSample*>& kept, std::size_t i) {
  std::vector<PlotBreak> breaks;
  const SweepSample* before = nullptr;
  for (const SweepSample* s : kept) {
    if (!s->series[i]) continue;
    if (before != nullptr && before->lengths[i] != s->lengths[i]) {
      const double at = before->x + (s->x - before->x) / 2;
      breaks.push_back({at, at, at});
    }
    before = s;
  }
  return breaks;
}

// Whether two lines have their points at the same samples, each within a pixel of the other's.
bool within_a_pixel(const std::vector<PlotPoint>& a, const std::vector<PlotPoint>& b, const AxisScale& y) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].present != b[k].present) return false;
    if (a[k].present && !(std::fabs(fig_axis_pixel(y, a[k].y) - fig_axis_pixel(y, b[k].y)) <= 1))
      return false;
  }
  return true;
}

// Whether a sample of the line within the stretch lies on the value axis, where its dot is seen.
bool shows_a_point(const PlotSeries& line, const PlotStretch& stretch, const std::optional<AxisScale>& y) {
  return !y || std::any_of(line.points.begin(), line.points.end(), [&](const PlotPoint& p) {
    return p.present && stretch.from <= p.x && p.x <= stretch.to && y->low <= p.y && p.y <= y->high;
  });
}

std::string unit_suffix(std::string_view unit) {
  return unit.empty() || unit == "1" ? std::string() : " " + std::string(unit);
}

std::string y_axis_title(const FigureContext& context, const std::vector<OutputRef>& followed,
                         std::size_t plotted) {
  if (plotted == 0) return {};
  const OutputRef& first = followed.front();
  const AnswerValue* found = fig_find_value(context.values, first.symbol);
  if (followed.size() == 1 || plotted == 1) {
    // In words: the axis sets a long title smaller before it cuts it, and a meaning too long even
    // so, or cut short by its name's length, is named without its closing parenthetical.
    const std::string label = fig_output_label(context.values, first);
    if (found == nullptr || found->meaning.empty() || (!label.ends_with("...") && fig_y_title_fits(label)))
      return label;
    std::string words = fig_capitalize(fig_strip_parenthetical(fig_name_in_words(found->meaning)));
    if (first.entry) words += ", entry " + std::to_string(*first.entry + 1);
    return words + fig_unit_part(found->unit);
  }
  // Several lines: what they are, in the fullest words that fit.
  return fig_fitting_y_title(fig_lines_labels(context.values, followed));
}

// "{quantity} as {the swept input} varies", each named in words.
std::string sweep_title(const std::string& quantity, const SweepCandidate& candidate) {
  return fig_capitalize(fig_truncate_text(quantity, 60)) + " as " +
         fig_decapitalize(fig_candidate_words(candidate, 50)) + " varies";
}

// The quantity a sweep follows, in words: its first output that moves, or the output its bands
// show.
std::string swept_quantity(const FigureContext& context, const SweepCandidate& candidate,
                           const std::vector<OutputRef>& followed) {
  if (!followed.empty()) return fig_output_words(context.values, followed.front());
  if (candidate.label_output)
    return fig_name_in_words(fig_output_display_name(context.values, *candidate.label_output));
  return {};
}

std::optional<FigureDraft> Sweep::draft() const {
  const std::size_t answered = answered_count();
  const bool discrete = c_.integer || c_.stepped;
  if (answered < (discrete ? 2u : 3u)) return std::nullopt;
  std::vector<SweepSample> answered_samples;
  for (const SweepSample& s : samples_) {
    if (s.answered()) answered_samples.push_back(s);
  }
  const std::vector<std::string> labels = distinct_labels(answered_samples);
  const bool useful_labels = labels.size() >= 2 && labels.size() <= kMostShadeLabels;
  // The sweep follows the first output that moves, from there on.
  const std::optional<std::size_t> varying = first_varying(answered_samples, c_.series.size());
  const bool constant = !varying;
  if (constant && !useful_labels) return std::nullopt;

  double xmin = answered_samples.front().x;
  double xmax = xmin;
  for (const SweepSample& s : answered_samples) {
    xmin = std::min(xmin, s.x);
    xmax = std::max(xmax, s.x);
  }
  const double v = c_.value;
  const double lo = std::min(xmin, v);
  const double hi = std::max(xmax, v);
  std::vector<const SweepSample*> kept;
  for (const SweepSample& s : samples_) {
    if (s.x >= lo && s.x <= hi) kept.push_back(&s);
  }

  const std::size_t first = varying.value_or(0);
  const std::vector<OutputRef> followed(c_.series.begin() + static_cast<std::ptrdiff_t>(first),
                                        c_.series.end());
  SeriesPlot plot;
  std::vector<LineBreaks> unbounded;
  std::vector<std::pair<std::size_t, std::vector<PlotStretch>>> as_points;  // by line
  std::vector<OutputRef> resized;
  std::vector<std::string> coinciding;
  if (!constant) {
    std::vector<std::size_t> drawn;  // the series index of each line
    for (std::size_t i = first; i < c_.series.size(); ++i) {
      PlotSeries line{fig_output_ref_text(c_.series[i]), {}, breaks_of(i), unjoined_of(i)};
      std::size_t present = 0;
      for (const SweepSample* s : kept) {
        const std::optional<double>& y = s->series[i];
        line.points.push_back({y.has_value(), s->x, y.value_or(0.0)});
        present += y.has_value();
      }
      const std::vector<PlotBreak> changes = length_changes(kept, i);
      line.breaks.insert(line.breaks.end(), changes.begin(), changes.end());
      const std::vector<PlotBreak> jumps = jumps_of(i);
      line.breaks.insert(line.breaks.end(), jumps.begin(), jumps.end());
      std::sort(line.breaks.begin(), line.breaks.end(),
                [](const PlotBreak& l, const PlotBreak& r) { return l.x < r.x; });
      if (present > 1) {
        plot.series.push_back(std::move(line));
        drawn.push_back(i);
      }
    }
    // A line within a pixel of an earlier one all along would be drawn over it and hide it: the
    // earlier line shows both.
    if (const std::optional<AxisScale> y = fig_series_y_scale(plot)) {
      for (std::size_t j = plot.series.size(); j-- > 1;) {
        for (std::size_t k = 0; k < j; ++k) {
          if (!within_a_pixel(plot.series[k].points, plot.series[j].points, *y)) continue;
          coinciding.insert(coinciding.begin(), plot.series[k].label + " and " + plot.series[j].label);
          plot.series.erase(plot.series.begin() + static_cast<std::ptrdiff_t>(j));
          drawn.erase(drawn.begin() + static_cast<std::ptrdiff_t>(j));
          break;
        }
      }
    }
    for (std::size_t j = 0; j < drawn.size(); ++j) {
      if (!breaks_of(drawn[j]).empty()) unbounded.push_back({plot.series[j].label, breaks_of(drawn[j])});
      if (!plot.series[j].unjoined.empty()) as_points.push_back({j, plot.series[j].unjoined});
      if (!length_changes(kept, drawn[j]).empty()) resized.push_back(c_.series[drawn[j]]);
    }
  }
  if (useful_labels) {
    for (const SweepSample* s : kept) plot.shading.push_back({s->x, s->label});
    plot.shading_output = *c_.label_output;
  }
  const std::optional<double> y_user =
      followed.empty() ? std::nullopt : fig_series_value(context_.values, followed.front());
  const bool marked = !followed.empty() && !constant && y_user.has_value();
  const double y_mark = y_user.value_or(0.0);
  // Unmarked, the user's value still stands at x: a sweep of the bands alone draws it there.
  plot.mark = {marked, v, y_mark};

  const std::string entry = fig_entry_label(c_);
  const std::string first_text = followed.empty() ? std::string() : fig_output_ref_text(followed.front());
  plot.x_low = lo;
  plot.x_high = hi;
  plot.x_title = fig_input_axis_title(c_, kXTitleRoom);
  plot.y_title = y_axis_title(context_, followed, plot.series.size());
  plot.top_label = context_.summary;
  plot.colours = &context_.colours;
  plot.scatter = discrete;
  plot.whole_y = !constant && std::all_of(followed.begin(), followed.end(), [&](const OutputRef& ref) {
    return fig_series_is_whole(context_.values, ref);
  });
  plot.log_x = c_.range_kind == RangeKind::Decades;
  plot.reaches_zero = refinement_.reaches_zero;
  // Where each line runs beyond the value axis.
  const std::optional<AxisScale> y_scale = fig_series_y_scale(plot);
  std::vector<std::optional<PlotExit>> exits(plot.series.size());
  for (std::size_t j = 0; y_scale && j < plot.series.size(); ++j)
    exits[j] = fig_series_exit(plot, j, *y_scale);
  // The places along the sweep that the caption names side by side, the user's own among them,
  // take the digits that tell them apart.
  std::vector<double> places{xmin, xmax, v};
  for (const std::optional<PlotExit>& exit : exits) {
    if (!exit) continue;
    if (exit->farthest) places.push_back(exit->farthest->x);
    for (const ExitSpan& span : fig_exit_spans(*exit, plot.mark))
      places.insert(places.end(), {span.from, span.to});
  }
  const int place_digits = fig_digits_telling_apart(places);
  const auto place = [place_digits](double x) { return fig_number(x, place_digits); };
  // The mark's numbers take the digits that place them among their axis' ticks.
  LabelPart x_part = fig_number_part((marked ? "" : "your ") + entry, v);
  x_part.digits = std::max(fig_digits_among_ticks(fig_series_x_scale(plot), v), place_digits);
  LabelPart y_part = fig_number_part(first_text, y_mark);
  if (y_scale && marked) y_part.digits = fig_digits_among_ticks(*y_scale, y_mark);
  const FigureLabel mark_label = marked ? FigureLabel{{y_part, x_part}, " at "} : FigureLabel{{x_part}, {}};
  plot.mark_text = fig_fit_label(mark_label, TextFace::Mono, kMarkTextSize, kMarkLabelRoom);
  if (marked)
    plot.mark_short_text = fig_fit_label({{y_part}, {}}, TextFace::Mono, kMarkTextSize, kMarkLabelRoom);

  const std::string quantity = swept_quantity(context_, c_, constant ? std::vector<OutputRef>() : followed);
  FigureDraft figure;
  figure.title = sweep_title(quantity, c_);
  figure.body = fig_draw_series(plot);

  const std::string unit = unit_suffix(c_.unit);
  std::string caption = fig_capitalize(quantity) + " as " + entry + " runs from " + place(xmin) + " to " +
                        place(xmax) + unit + ", every other input as you entered it (" +
                        std::to_string(answered) + " solutions).";
  const auto gaps = static_cast<std::size_t>(
      std::count_if(kept.begin(), kept.end(), [](const SweepSample* s) { return !s->answered(); }));
  if (gaps > 0) {
    caption += " Values in this range where the inputs admit no answer (" + std::to_string(gaps) + " of " +
               std::to_string(kept.size()) + ") are left out.";
  }
  const auto too_long = static_cast<std::size_t>(
      std::count_if(too_long_.begin(), too_long_.end(), [&](double x) { return x >= lo && x <= hi; }));
  if (too_long > 0) {
    caption += " " + std::to_string(too_long) +
               (too_long == 1 ? " value that would take too long to compute here is left out."
                              : " values that would take too long to compute here are left out.");
  }
  // The numbers as the mark's label writes them whole ("q0 = 50002", not "5e4" beside it).
  if (marked)
    caption += " Marked: your " + fig_label_text({{x_part}, {}}) + unit + " gives " +
               fig_label_text({{y_part}, {}}) + ".";
  SweepPlaces sweep_places{{}, xmin, xmax};
  for (const SweepSample& s : samples_) sweep_places.sampled.push_back(s.x);
  caption += fig_unbounded_sentences(unbounded, entry, sweep_places);
  for (std::size_t j = 0; j < plot.series.size(); ++j) {
    if (exits[j])
      caption += fig_exit_sentence(plot.series[j].label, entry, *exits[j], plot.mark, place, *y_scale);
  }
  const std::string fewer_why = budget_.clock_cut ? "the figures' time ran out before more could be computed."
                                                  : "more would take more work than the figures may spend.";
  for (const auto& [j, stretches] : as_points) {
    const PlotSeries& line = plot.series[j];
    // A stretch whose every sample lies beyond the value axis shows no point: said so, not drawn.
    std::vector<PlotStretch> shown;
    std::vector<PlotStretch> beyond;
    for (const PlotStretch& s : stretches) (shows_a_point(line, s, y_scale) ? shown : beyond).push_back(s);
    const auto where = [&](const std::vector<PlotStretch>& at) {
      return " Where the samples of " + line.label + " are too few to follow its curve (" +
             fig_unjoined_places(entry, at, fig_series_x_scale(plot)) + ")";
    };
    if (!shown.empty()) caption += where(shown) + ", they are drawn as points without a line: " + fewer_why;
    if (!beyond.empty())
      caption += where(beyond) + ", they lie beyond the plot and no line is drawn there" +
                 (shown.empty() ? ": " + fewer_why : std::string("."));
  }
  if (budget_.clock_cut && as_points.empty())
    caption +=
        " The figures' time ran out before every sample was computed: on a less busy machine this "
        "curve has more.";
  for (const std::string& pair : coinciding)
    caption += " " + pair + " lie within a pixel of each other along the sweep: one line shows both.";
  for (const OutputRef& ref : resized) {
    caption += " The line of " + fig_output_ref_text(ref) + " breaks where " + ref.symbol +
               " changes its number of entries.";
  }
  if (useful_labels) {
    caption += " Shaded by " + fig_decapitalize(fig_output_display_name(context_.values, *c_.label_output)) +
               ": " + fig_joined(labels, ", ") + ".";
  }
  figure.caption = std::move(caption);
  return figure;
}

}  // namespace

std::string fig_left_out_sweep_sentence(const FigureContext& context, const SweepCandidate& candidate) {
  return " The figure \"" + sweep_title(swept_quantity(context, candidate, candidate.series), candidate) +
         "\" is left out: the figures' time ran out before it could be computed.";
}

std::optional<FigureDraft> fig_draw_input_sweep(FigureBudget& budget, const FigureContext& context,
                                                const SweepCandidate& candidate, std::size_t sweep_size) {
  if (candidate.series.empty() && !candidate.label_output) return std::nullopt;
  Sweep sweep(budget, context, candidate);
  if (candidate.range_kind == RangeKind::IntegerProbing) {
    sweep.probe_integers(sweep_size);
  } else {
    sweep.sample_pass(fig_sample_values(candidate, std::max<std::size_t>(sweep_size, 3)));
    if (!candidate.integer && !candidate.stepped && !candidate.explicit_values) {
      sweep.refine();
      // Counts are drawn as points: no chord to follow, but the places where they change.
      if (sweep.counts()) {
        sweep.find_count_changes();
      } else {
        sweep.refine_curves();
      }
      sweep.find_label_changes();
    }
  }
  return sweep.draft();
}

}  // namespace ob::figures
