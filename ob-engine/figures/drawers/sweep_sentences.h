#pragma once
// The sentences of a sweep's caption that say where its line leaves the plot and where it grows
// without bound, each true of the line as drawn: a stretch named as beyond the plot lies beyond it
// whole or says how often the line leaves within it, a value named as reached is the farthest the
// line goes, and a place where the line grows without bound is named between two samples only
// where no sample lies on it and answered samples lie on both its sides.

#include <functional>
#include <string>
#include <vector>

#include "figures/plot/series_plot.h"

namespace ob::figures {

// How a caption writes a place along the sweep.
using PlaceText = std::function<std::string(double x)>;

// The runs of an exit on either side of the user's mark, each side as one stretch from its first
// run's start to its last run's end, with the count of runs in it. Where no two samples a pixel
// apart lie within the plot between the two sides (the user's own alone), the two are one stretch:
// the samples do not show the line inside the plot there, so the caption does not say it is.
struct ExitSpan {
  double from = 0;
  double to = 0;
  std::size_t runs = 0;
};
std::vector<ExitSpan> fig_exit_spans(const PlotExit& exit, const PlotPoint& mark);

// " y leaves the plot where x runs from a to b, reaching F at x = c." and its kin, for a line
// drawn on the value axis y.
std::string fig_exit_sentence(const std::string& name, const std::string& entry, const PlotExit& exit,
                              const PlotPoint& mark, const PlaceText& place, const AxisScale& y);

// The samples of a sweep: the place of every one, and the stretch from the first answered one to
// the last.
struct SweepPlaces {
  std::vector<double> sampled;
  double answered_low = 0;
  double answered_high = 0;
};

// Where a line grows without bound (its breaks that grow).
struct LineBreaks {
  std::string name;
  std::vector<PlotBreak> breaks;
};

// " The line of y breaks where it grows without bound between two samples (x = a)." for the places
// it grows without bound between answered samples, and " The line of y grows without bound towards
// x = b" for the others: on a sample's own place (one refused there, or the user's own on the
// other formula) or where the answers end (at the sweep's end, beyond the last answered sample).
// Lines that grow without bound at the same places share one sentence ("The lines of K[1] and K[2]
// grow without bound towards B[1] = -1 and -0.5."); a line that does nowhere has none.
std::string fig_unbounded_sentences(const std::vector<LineBreaks>& lines, const std::string& entry,
                                    const SweepPlaces& places);

// Where a line's samples are drawn as points, to the digits the x axis's ticks show: "x = a to b,
// c to d", stretches that read as touching written as one; past three, how many and over which
// range ("21 stretches between x = a and b").
std::string fig_unjoined_places(const std::string& entry, const std::vector<PlotStretch>& stretches,
                                const AxisScale& x);

}  // namespace ob::figures
