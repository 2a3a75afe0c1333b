#include "drawn_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <regex>
#include <string_view>

#include "figures/plot/plot_axes.h"

namespace ob::figures::test {

namespace {

bool is_series_class(std::string_view name) {
  return name == "obp-c" ||
         (name.size() == 6 && name.starts_with("obp-c") && std::isdigit(static_cast<unsigned char>(name[5])));
}

}  // namespace

// Found by search, not by std::regex: libstdc++'s regex recurses once per character that a
// repetition takes, and a sweep's path data runs to thousands of characters, more than the stack
// holds under the address sanitizer.
std::vector<SeriesPath> series_paths(const std::string& svg) {
  constexpr std::string_view kOpening = "<path class=\"";
  constexpr std::string_view kData = "\" d=\"";
  std::vector<SeriesPath> paths;
  for (std::size_t at = svg.find(kOpening); at != std::string::npos; at = svg.find(kOpening, at + 1)) {
    const std::size_t class_from = at + kOpening.size();
    const std::size_t class_end = svg.find('"', class_from);
    if (class_end == std::string::npos || svg.compare(class_end, kData.size(), kData) != 0) continue;
    const std::size_t data_from = class_end + kData.size();
    const std::size_t data_end = svg.find('"', data_from);
    std::string series_class = svg.substr(class_from, class_end - class_from);
    if (data_end == std::string::npos || !is_series_class(series_class)) continue;
    paths.push_back({std::move(series_class), svg.substr(data_from, data_end - data_from)});
  }
  return paths;
}

std::vector<std::vector<Pixel>> line_runs(const std::string& svg) {
  const std::vector<SeriesPath> paths = series_paths(svg);
  const auto first = std::find_if(paths.begin(), paths.end(),
                                  [](const SeriesPath& path) { return path.series_class == "obp-c"; });
  return first == paths.end() ? std::vector<std::vector<Pixel>>() : path_runs(first->data);
}

std::vector<std::vector<Pixel>> path_runs(const std::string& d) {
  std::vector<std::vector<Pixel>> runs;
  const std::regex point(R"(([ML])(-?[0-9.e+]+),(-?[0-9.e+]+))");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), point); it != std::sregex_iterator(); ++it) {
    if ((*it)[1] == "M") runs.emplace_back();
    runs.back().push_back({std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return runs;
}

double AxisRead::value(double pixel) const {
  return log ? std::pow(10.0, a + b * pixel) : a + b * pixel;
}

double AxisRead::pixel(double value) const {
  return ((log ? std::log10(value) : value) - a) / b;
}

namespace {

// The value the y title names as the one the labels count from: " \u2212 v" names v, " + v" names -v;
// 0 for a title that names none.
double y_labels_origin(const std::string& svg) {
  std::smatch found;
  if (!std::regex_search(
          svg, found,
          std::regex("rotate\\(-90\\)\" text-anchor=\"middle\">[^<]* (\u2212|\\+) ([^ <]+)</text>")))
    return 0;
  return (found[1] == "+" ? -1 : 1) * std::stod(found[2]);
}

}  // namespace

std::vector<LabelledTick> labelled_ticks(const std::string& svg, bool x_axis) {
  const std::regex tick(
      x_axis
          ? R"re(<line class="obp-g" x1="([0-9.]+)" y1="44" x2="[0-9.]+" y2="278"/><text class="obp-t" x="[0-9.]+" y="298" text-anchor="middle">([^<]*)</text>)re"
          : R"re(<line class="obp-g" x1="96" y1="([0-9.]+)" x2="504" y2="[0-9.]+"/><text class="obp-t" x="90" y="[0-9.]+" text-anchor="end">([^<]*)</text>)re");
  std::vector<LabelledTick> ticks;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator(); ++it) {
    const std::string label = (*it)[2];
    const double origin = label.starts_with('+') && !x_axis ? y_labels_origin(svg) : 0;
    ticks.push_back({std::stod((*it)[1]), label, origin + std::stod(label)});
  }
  return ticks;
}

AxisRead axis_from(const std::string& svg, bool x_axis) {
  std::vector<std::pair<double, double>> ticks;  // (pixel, value)
  for (const LabelledTick& t : labelled_ticks(svg, x_axis)) ticks.emplace_back(t.pixel, t.value);
  EXPECT_GE(ticks.size(), 2u) << svg;
  if (ticks.size() < 2) return {};
  // Three ticks a constant ratio apart but not a constant step: a logarithmic axis.
  const bool log = ticks.size() >= 3 && ticks[0].second > 0 &&
                   std::fabs((ticks[2].second - ticks[1].second) - (ticks[1].second - ticks[0].second)) >
                       1e-9 * std::fabs(ticks[2].second);
  const auto at = [&](double v) { return log ? std::log10(v) : v; };
  const auto& [p0, v0] = ticks.front();
  const auto& [p1, v1] = ticks.back();
  const double b = (at(v1) - at(v0)) / (p1 - p0);
  return {at(v0) - b * p0, b, log};
}

double distance_to_chord(Pixel p, Pixel a, Pixel b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

namespace {

constexpr int kRoundingSteps = 1000;

double cross(Pixel o, Pixel a, Pixel b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The distance between the segments p q and a b: 0 where they cross.
double distance_between_segments(Pixel p, Pixel q, Pixel a, Pixel b) {
  const double d1 = cross(a, b, p);
  const double d2 = cross(a, b, q);
  const double d3 = cross(p, q, a);
  const double d4 = cross(p, q, b);
  if (((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) && ((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0))) return 0;
  return std::min({distance_to_chord(p, a, b), distance_to_chord(q, a, b), distance_to_chord(a, p, q),
                   distance_to_chord(b, p, q)});
}

}  // namespace

double farthest_chord_middle(const std::string& svg, const std::function<double(double)>& f) {
  const AxisRead x = axis_from(svg, true);
  const AxisRead y = axis_from(svg, false);
  const auto row = [](double py) { return std::clamp(py, kPlotTop, kPlotBottom); };
  double farthest = 0;
  for (const std::vector<Pixel>& run : line_runs(svg)) {
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
      const Pixel a{run[k].x, row(run[k].y)};
      const Pixel b{run[k + 1].x, row(run[k + 1].y)};
      // The curve's points within the SVG's rounding (a tenth of a pixel) of the chord's middle,
      // and as much again for the axis read from its rounded ticks, the nearest of them to the
      // chord as drawn: a chord narrower than a pixel may rise steeply past a peak narrower still,
      // or cross the plot where its value runs through many plot heights within that rounding.
      // The curve runs between the points it is evaluated at: one that crosses the band of the
      // plot within a step of them meets a steep chord there.
      double nearest = INFINITY;
      std::optional<Pixel> before;
      for (int step = -kRoundingSteps; step <= kRoundingSteps; ++step) {
        const double px = (a.x + b.x) / 2 + 0.1 * step / kRoundingSteps;
        const double curve = y.pixel(f(x.value(px)));
        if (std::isnan(curve)) {
          before.reset();
          continue;
        }
        const Pixel here{px, row(curve)};
        nearest = std::min(
            nearest, before ? distance_between_segments(*before, here, a, b) : distance_to_chord(here, a, b));
        before = here;
      }
      if (std::isfinite(nearest)) farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

}  // namespace ob::figures::test
