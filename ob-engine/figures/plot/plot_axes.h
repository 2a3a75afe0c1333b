#pragma once
// The plot primitives every figure with axes shares: the canvas layout, value-to-pixel mapping,
// tick values, grid, frame, axis titles, path data, the legend row and the top label.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ob::figures {

// The plot area of the 520 x 340 canvas.
inline constexpr double kPlotLeft = 96;
inline constexpr double kPlotRight = 504;
inline constexpr double kPlotTop = 44;
inline constexpr double kPlotBottom = 278;
inline constexpr double kPlotWidth = 408;
inline constexpr double kPlotHeight = 234;

// The room a label keeps from the canvas's left and right edges.
inline constexpr double kCanvasMargin = 4;

// Axis titles, bold at 15 px, and the width each has on the canvas: the x title is centred at
// x = 300, the y title runs upwards centred at y = 161.
inline constexpr double kAxisTitleSize = 15;
inline constexpr double kXTitleRoom = 432;
inline constexpr double kYTitleRoom = 314;

struct AxisScale {
  double low = 0;
  double high = 1;
  double pixel_low = kPlotLeft;
  double pixel_high = kPlotRight;
  bool log = false;
  bool whole = false;  // the values are whole numbers: ticks at whole numbers only
};

struct PlotPoint {
  bool present = false;
  double x = 0;
  double y = 0;
};

struct LegendEntry {
  std::string label;
  std::string_view css_class;
};

AxisScale fig_x_axis(double low, double high, bool log = false);
AxisScale fig_y_axis(double low, double high, bool log = false);
double fig_axis_pixel(const AxisScale& scale, double v);

// The least and greatest of the values, NaN passed over; NaN and NaN when none is a number.
std::pair<double, double> fig_extent(const std::vector<double>& values);

// An empty or non-finite range widened by 10 % of its low end (1 when that is 0).
void fig_pad_empty_range(double& low, double& high);
// fig_pad_empty_range, then 6 % of the span added on each side.
void fig_pad_range(double& low, double& high);

std::vector<double> fig_nice_ticks(const AxisScale& scale);
// The significant digits a value on this axis is written with to be placed among its ticks: four,
// or as many as reach the decimal place of the tick step (99.99993 on ticks 99.9995, 99.9996, ...
// reads "99.9999", not "100", which no tick shows).
int fig_digits_among_ticks(const AxisScale& scale, double value);

// Whether a y title fits its room whole, set as small as the axis sets a long title.
bool fig_y_title_fits(std::string_view title);
// Of titles fullest first, the first that fits whole; else the last.
std::string fig_fitting_y_title(const std::vector<std::string>& titles);

void svg_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
              std::string_view x_title, std::string_view y_title, std::string_view top_label);
// The path through the points, lifted only at a point without a value (a gap or a break the caller
// put there): where a line breaks is the caller's to know (a pole, a jump, a refused band), never
// guessed from how steeply it runs.
std::string svg_path_data(const std::vector<PlotPoint>& points, const AxisScale& x, const AxisScale& y);
// The points a path moves to without drawing from them: between two gaps or breaks a path draws
// nothing of them, so a figure marks them as dots.
std::vector<PlotPoint> fig_lone_points(const std::vector<PlotPoint>& points, const AxisScale& x,
                                       const AxisScale& y);
void svg_legend(std::string& body, const std::vector<LegendEntry>& entries);
void svg_mark_label(std::string& body, std::string_view text);

// The opening of the group clipped to the plot area, whose id fig_push_figure fills in.
void svg_open_plot_clip(std::string& body);

}  // namespace ob::figures
