/*
 * Words the places where a finished sweep's line leaves the plot, grows without bound or is drawn
 * as points. An exit is first cut into spans by fig_exit_spans, which fig_exit_sentence then puts
 * into words; unbounded growth is grouped by its places, and each place is sorted by the samples
 * around it. Sentences start with a space, ready to be appended to a caption, while
 * fig_unjoined_places returns a bare phrase. Nothing is kept between calls.
 */
#include "figures/drawers/sweep_sentences.h"

#include <algorithm>

#include "figures/document/number_forms.h"
#include "figures/plot/plot_axes.h"
#include "figures/reading/wording.h"

namespace ob::figures {
namespace {

std::string times(std::size_t count) {
  if (count == 1) return {};
  if (count == 2) return "twice ";
  return std::to_string(count) + " times ";
}

// "a", "a and b", "a, b and c".
std::string listed(std::vector<std::string> items) {
  if (items.size() < 2) return fig_joined(items, "");
  const std::string last = items.back();
  items.pop_back();
  return fig_joined(items, ", ") + " and " + last;
}

}  // namespace

// Without a mark every run counts as on the same side, so all of them merge into one span. With a
// mark at 5 and runs 1 to 2, 3 to 4 and 7 to 8, the last after a stretch inside, the spans are 1
// to 4 with two runs and 7 to 8 with one. A merge only moves the end, so runs must come in
// ascending order.
std::vector<ExitSpan> fig_exit_spans(const PlotExit& exit, const PlotPoint& mark) {
  const auto side = [&](const PlotExitRun& run) { return mark.present && run.from > mark.x; };
  std::vector<ExitSpan> spans;
  for (std::size_t k = 0; k < exit.runs.size(); ++k) {
    const PlotExitRun& run = exit.runs[k];
    // The k > 0 test has to come first: exit.runs[k - 1] and spans.back() exist only once the
    // first run has been pushed.
    if (k > 0 && (side(exit.runs[k - 1]) == side(run) || !run.after_a_stretch_inside)) {
      spans.back().to = run.to;
      ++spans.back().runs;
    } else {
      spans.push_back({run.from, run.to, 1});
    }
  }
  return spans;
}

std::string fig_exit_sentence(const std::string& name, const std::string& entry, const PlotExit& exit,
                              const PlotPoint& mark, const PlaceText& place, const AxisScale& y) {
  // The height takes the digits that tell it from the axis's ends, which it lies beyond: on an
  // axis offset to 0.9999994 + 2e-7 a height of 1.000013 does not read "1".
  const auto height = [&](double v) { return fig_number(v, fig_digits_telling_apart({v, y.low, y.high})); };
  // The exit must have at least one run, as the first span is read unconditionally.
  const std::vector<ExitSpan> spans = fig_exit_spans(exit, mark);
  const ExitSpan& first = spans.front();
  if (spans.size() == 1 && first.runs == 1 && first.from == first.to) {
    return " " + name + " leaves the plot at " + entry + " = " + place(first.from) +
           (exit.farthest ? ", where it is " + height(exit.farthest->y) : std::string()) + ".";
  }
  std::vector<std::string> stretches;
  // A stretch of one sample is a place, not a run from it to itself.
  for (const ExitSpan& span : spans)
    stretches.push_back(times(span.runs) + "where " + entry +
                        (span.from == span.to ? " is " + place(span.from)
                                              : " runs from " + place(span.from) + " to " + place(span.to)));
  std::string sentence = " " + name + " leaves the plot " + fig_joined(stretches, " and ");
  if (exit.farthest)
    sentence += ", reaching " + height(exit.farthest->y) + " at " + entry + " = " + place(exit.farthest->x);
  return sentence + ".";
}

std::string fig_unbounded_sentences(const std::vector<LineBreaks>& lines, const std::string& entry,
                                    const SweepPlaces& places) {
  // The lines by the places where they grow without bound, each set of places once.
  std::vector<std::pair<std::vector<std::string>, std::vector<double>>> groups;
  for (const LineBreaks& line : lines) {
    std::vector<double> at;
    for (const PlotBreak& b : line.breaks) {
      if (b.grows) at.push_back(b.x);
    }
    if (at.empty()) continue;
    // Places match only when they are equal as doubles and in the same order. Groups stay in the
    // order in which their first line came, and so do the sentences.
    const auto same =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.second == at; });
    if (same != groups.end())
      same->first.push_back(line.name);
    else
      groups.push_back({{line.name}, at});
  }
  std::string text;
  for (const auto& [names, at] : groups) {
    std::vector<std::string> towards;
    std::vector<std::string> between;
    for (const double x : at) {
      // With samples at 0, 1 and 2, all answered, a break at 1.5 is between samples; one at 1 lies
      // on a sample and one at 2.5 lies past the answers, so both are worded as "towards".
      const bool on_a_sample =
          std::find(places.sampled.begin(), places.sampled.end(), x) != places.sampled.end();
      const bool inside = places.answered_low < x && x < places.answered_high;
      (on_a_sample || !inside ? towards : between).push_back(fig_four_digits(x));
    }
    const bool one = names.size() == 1;
    const std::string grows = one ? "grows" : "grow";
    std::vector<std::string> parts;
    if (!towards.empty())
      parts.push_back(grows + " without bound towards " + entry + " = " + listed(towards));
    if (!between.empty())
      parts.push_back((one ? "breaks where it " : "break where they ") + grows +
                      " without bound between two samples (" + entry + " = " + listed(between) + ")");
    text += " The line" + std::string(one ? "" : "s") + " of " + listed(names) + " " +
            fig_joined(parts, " and ") + ".";
  }
  return text;
}

std::string fig_unjoined_places(const std::string& entry, const std::vector<PlotStretch>& stretches,
                                const AxisScale& x) {
  constexpr std::size_t kMostListed = 3;
  const auto tick_text = [&](double v) { return fig_number(v, fig_digits_among_ticks(x, v)); };
  std::vector<std::pair<std::string, std::string>> read;  // each stretch's ends as written
  for (const PlotStretch& s : stretches) {
    const std::string from = tick_text(s.from);
    const std::string to = tick_text(s.to);
    // Joined by the written text, not by value: where the ticks show tenths, 0.11 to 0.18 and 0.22
    // to 0.31 read as 0.1 to 0.2 and 0.2 to 0.3, and become 0.1 to 0.3.
    if (!read.empty() && read.back().second == from)
      read.back().second = to;
    else
      read.push_back({from, to});
  }
  // Counted after the joining, so the number is of stretches that read as separate.
  if (read.size() > kMostListed)
    return std::to_string(read.size()) + " stretches between " + entry + " = " + read.front().first +
           " and " + read.back().second;
  std::vector<std::string> at;
  for (const auto& [from, to] : read) at.push_back(from == to ? from : from + " to " + to);
  return entry + " = " + fig_joined(at, ", ");
}

}  // namespace ob::figures
