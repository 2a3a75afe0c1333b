#pragma once
// The body of a grouped bar chart: one group per category, one bar per series, a value axis,
// category labels, value labels when the bars are few, and a legend for several series.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/plot/plot_axes.h"

namespace ob::figures {

struct BarSeries {
  std::string name;  // shown only in the legend
  std::vector<std::optional<double>> values;
};

std::string fig_draw_bars(const std::vector<std::string>& labels, const std::vector<BarSeries>& series,
                          const std::vector<std::size_t>& highlighted, std::string_view x_title,
                          std::string_view y_title, std::string_view mark);
// The value axis: logarithmic past a ratio of 10000, else linear with zero inside.
std::optional<AxisScale> fig_bar_value_scale(const std::vector<BarSeries>& series);
std::string fig_draw_bars_one_series(const std::vector<std::string>& labels, const BarSeries& series,
                                     std::optional<std::size_t> highlighted, std::string_view x_title,
                                     std::string_view y_title, std::string_view mark);

}  // namespace ob::figures
