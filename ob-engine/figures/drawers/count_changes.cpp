/*
 * Finds where counts change along a sweep by repeated halving. The samples already taken become
 * rows of one count per series, and two neighbouring rows that differ become a stretch on a work
 * list. A stretch is sampled at its middle, and a half whose ends still differ goes back on the
 * list, until it is a pixel wide or the sampler gives nothing.
 */
#include "figures/drawers/count_changes.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "figures/plot/plot_axes.h"

namespace ob::figures {
namespace {

using Counts = std::vector<std::optional<double>>;

// The counts of every series at each sample, ascending in x; a sample no series answered is left
// out, so a gap is no change.
std::vector<std::pair<double, Counts>> counted_samples(const SweepCurves& curves) {
  std::vector<std::pair<double, Counts>> samples;
  for (std::size_t i = 0; i < curves.series; ++i) {
    const std::vector<PlotPoint> points = curves.points(i);
    if (samples.empty()) {
      for (const PlotPoint& p : points) samples.push_back({p.x, Counts(curves.series)});
    }
    // Series are matched by position, not by x, so they must list the same samples in the same
    // order.
    for (std::size_t k = 0; k < points.size() && k < samples.size(); ++k) {
      if (points[k].present) samples[k].second[i] = points[k].y;
    }
  }
  std::erase_if(samples, [](const auto& s) {
    for (const std::optional<double>& c : s.second) {
      if (c) return false;
    }
    return true;
  });
  return samples;
}

double halfway(double a, double b, bool log) {
  // On a log axis the middle of 1 and 100 is 10, on a linear one 50.5. Taking the roots first
  // keeps a * b from overflowing.
  return log && a > 0 && b > 0 ? std::sqrt(a) * std::sqrt(b) : a + (b - a) / 2;
}

}  // namespace

void fig_find_count_changes(const SweepCurves& curves) {
  if (curves.series == 0 || !(curves.x_low < curves.x_high)) return;
  const AxisScale x = fig_x_axis(curves.x_low, curves.x_high, curves.log_x);
  std::vector<std::pair<std::pair<double, Counts>, std::pair<double, Counts>>> stretches;
  const std::vector<std::pair<double, Counts>> samples = counted_samples(curves);
  for (std::size_t k = 1; k < samples.size(); ++k) {
    if (samples[k - 1].second != samples[k].second) stretches.push_back({samples[k - 1], samples[k]});
  }
  while (!stretches.empty()) {
    // A copy, because pop_back destroys the element.
    const auto [left, right] = stretches.back();
    stretches.pop_back();
    const double m = halfway(left.first, right.first, curves.log_x);
    // The second test ends the halving when rounding leaves no number strictly between the ends.
    if (fig_axis_pixel(x, right.first) - fig_axis_pixel(x, left.first) <= 1 ||
        !(left.first < m && m < right.first))
      continue;
    const std::optional<Counts> counts = curves.sample(m);
    if (!counts) return;  // no more samples may be taken
    const std::pair<double, Counts> middle{m, *counts};
    // The ends differ, so at least one half is pushed; counts 1, 2, 3 push both.
    if (middle.second != left.second) stretches.push_back({left, middle});
    if (middle.second != right.second) stretches.push_back({middle, right});
  }
}

}  // namespace ob::figures
