#pragma once
// A sweep's first line read back from its SVG: its pen strokes in pixels and its axes from their
// labelled grid lines, so that a test can hold the line against the function it stands for.

#include <functional>
#include <string>
#include <vector>

namespace ob::figures::test {

struct Pixel {
  double x = 0;
  double y = 0;
};

// A line a series draws: its class ("obp-c" for the first series, "obp-c1", ... for the others)
// and its path data.
struct SeriesPath {
  std::string series_class;
  std::string data;
};
// Every series line of the SVG, in the order drawn.
std::vector<SeriesPath> series_paths(const std::string& svg);

// The drawn line of the first series: one run of pixels per pen stroke ("M" starts a run).
std::vector<std::vector<Pixel>> line_runs(const std::string& svg);
// The runs of one path's data.
std::vector<std::vector<Pixel>> path_runs(const std::string& data);

// A grid line of an axis that carries a label: its pixel, its label and the value the label
// names. Labels that count from the first tick ("+0", "+0.005") name the first tick's value, which
// the y title ends with (" \u2212 123456.785"), plus their own.
struct LabelledTick {
  double pixel = 0;
  std::string label;
  double value = 0;
};
std::vector<LabelledTick> labelled_ticks(const std::string& svg, bool x_axis);

// An axis read from its labelled grid lines, linear or logarithmic.
struct AxisRead {
  double a = 0;
  double b = 0;
  bool log = false;
  double value(double pixel) const;
  double pixel(double value) const;
};
AxisRead axis_from(const std::string& svg, bool x_axis);

// The distance from p to the chord from a to b, in pixels.
double distance_to_chord(Pixel p, Pixel a, Pixel b);

// How far the curve y = f(x), evaluated here on its own, lies from the middle of the chord it is
// drawn as, at the farthest chord, in pixels; chords and values beyond the plot count at its edge.
double farthest_chord_middle(const std::string& svg, const std::function<double(double)>& f);

}  // namespace ob::figures::test
