#include "figures/plot/bar_chart.h"

#include <algorithm>
#include <cmath>

#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/text_plates.h"
#include "figures/reading/value_readers.h"

namespace ob::figures {
namespace {

constexpr double kValueSize = 13;     // value labels: bold
constexpr double kCategorySize = 14;  // category labels: mono, like the ticks
constexpr int kFewestValueDigits = 2;
constexpr double kDigitHeight = 0.73;  // DejaVu Sans Bold's digits, in ems above the baseline

std::string_view bar_class(std::size_t series_count, const std::vector<std::size_t>& highlighted,
                           std::size_t i, std::size_t j) {
  if (series_count >= 2 || highlighted.empty()) return class_of(kBarClasses, j);
  return std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end() ? "obp-b" : "obp-b4";
}

struct ValueLabel {
  double baseline = 0;
  PixelBox box;
  bool inside = false;  // within the bar, which is cut away around it
};

// Beyond the bar's end (above a bar that rises, below one that hangs), kept inside the plot and
// clear of its frame, where the digits then stay off the bar; else just inside that end. A value
// label is digits and signs only: its ink ends on the baseline.
ValueLabel value_label(bool up, double bar_top, double bar_bottom, double left, double width) {
  constexpr double kGap = 4;
  constexpr double kClear = 1;
  constexpr double kHighestBaseline = kPlotTop + 11;
  constexpr double kBelowBar = 13;  // the baseline under a hanging bar's end
  const double height = kDigitHeight * kValueSize;
  const auto label = [&](double baseline, bool inside) {
    return ValueLabel{baseline, {left, baseline - height, left + width, baseline}, inside};
  };
  if (up) {
    const double beyond = std::max(bar_top - kGap, kHighestBaseline);
    return beyond <= bar_top - kClear ? label(beyond, false) : label(bar_top + kGap + height, true);
  }
  const double beyond = std::min(bar_bottom + kBelowBar, kPlotBottom - kClear);
  return beyond - height >= bar_bottom + kClear ? label(beyond, false) : label(bar_bottom - kGap, true);
}

// A value label turned to run up along its bar, for bars too narrow for it across: beyond the
// bar's end where the plot has room, else inside that end; a short hanging bar at the plot's foot
// has its label over the zero line instead. `start` is where the text begins, its lower end.
struct TurnedLabel {
  double start = 0;
  bool inside = false;
};

TurnedLabel turned_label(bool up, double bar_top, double bar_bottom, double length) {
  constexpr double kGap = 4;
  constexpr double kClear = 2;
  if (up) {
    if (bar_top - kGap - length >= kPlotTop + kClear) return {bar_top - kGap, false};
    return {bar_top + kGap + length, true};
  }
  if (bar_bottom + kGap + length <= kPlotBottom - kClear) return {bar_bottom + kGap + length, false};
  if (bar_bottom - kGap - length >= bar_top + kClear) return {bar_bottom - kGap, true};
  return {bar_top - kGap, false};
}

// One drawn bar: its markup, value, box in pixels and whether it rises from the baseline (a
// logarithmic scale's bars all do), and the name its cut takes.
struct DrawnBar {
  std::string markup;
  double value = 0;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool up = true;
  std::string name;
};

std::string with_cut(const DrawnBar& bar, bool cut, const PixelBox& box) {
  return cut ? svg_cut_around(bar.markup, {box}, bar.name) : bar.markup;
}

// The bar and its value across it: a shorter form when it must, beyond the bar's end where the
// plot has room for it, else inside that end, where the bar is cut away around it.
std::string across_label(const DrawnBar& bar, double room) {
  const std::string value =
      fig_fit_number(bar.value, 4, kFewestValueDigits, TextFace::Bold, kValueSize, room);
  const double width = fig_text_width(value, TextFace::Bold, kValueSize);
  const double middle = bar.left + bar.width / 2;
  const ValueLabel label = value_label(bar.up, bar.top, bar.top + bar.height, middle - width / 2, width);
  return with_cut(bar, label.inside, label.box) + "<text class=\"obp-bt\" x=\"" + svg_fixed1(middle) +
         "\" y=\"" + svg_fixed1(label.baseline) + "\" text-anchor=\"middle\">" + svg_escape(value) +
         "</text>";
}

// The bar and its value turned along it, its digits centred on the bar's middle.
std::string turned_value_label(const DrawnBar& bar, double size) {
  constexpr double kMostLength = 72;
  const std::string value =
      fig_fit_number(bar.value, 4, kFewestValueDigits, TextFace::Bold, size, kMostLength);
  const double length = fig_text_width(value, TextFace::Bold, size);
  const TurnedLabel label = turned_label(bar.up, bar.top, bar.top + bar.height, length);
  const double baseline = bar.left + bar.width / 2 + kDigitHeight * size / 2;
  const PixelBox box{baseline - kDigitHeight * size, label.start - length, baseline, label.start};
  return with_cut(bar, label.inside, box) + "<text class=\"obp-bt\" transform=\"translate(" +
         svg_fixed1(baseline) + "," + svg_fixed1(label.start) + ") rotate(-90)\"" +
         (size == kValueSize ? std::string() : svg_font_size(size)) + ">" + svg_escape(value) + "</text>";
}

// Whether every bar's value fits across its own width (its slot when it is alone).
bool labels_fit_across(const std::vector<BarSeries>& series, double room) {
  for (const BarSeries& s : series) {
    for (const std::optional<double>& v : s.values) {
      if (v && fig_fit_number(*v, 4, kFewestValueDigits, TextFace::Bold, kValueSize, room).empty())
        return false;
    }
  }
  return true;
}

}  // namespace

std::optional<AxisScale> fig_bar_value_scale(const std::vector<BarSeries>& series) {
  std::optional<double> f;
  std::optional<double> g;
  for (const BarSeries& s : series) {
    for (const std::optional<double>& v : s.values) {
      if (!v || std::isnan(*v)) continue;
      f = f ? std::min(*f, *v) : *v;
      g = g ? std::max(*g, *v) : *v;
    }
  }
  if (!f) return std::nullopt;
  if (*f > 0 && *g / *f > 10000) return fig_y_axis(*f / 1.3, *g * 1.3, true);
  double a = std::min(*f, 0.0);
  double b = std::max(*g, 0.0);
  fig_pad_range(a, b);
  return fig_y_axis(a, b);
}

std::string fig_draw_bars(const std::vector<std::string>& labels, const std::vector<BarSeries>& series,
                          const std::vector<std::size_t>& highlighted, std::string_view x_title,
                          std::string_view y_title, std::string_view mark) {
  const std::optional<AxisScale> scale = labels.empty() ? std::nullopt : fig_bar_value_scale(series);
  if (!scale) return {};
  std::string body;
  svg_axes(body, std::nullopt, scale, x_title, y_title, mark);
  const std::size_t n = labels.size();
  const std::size_t k = std::max<std::size_t>(series.size(), 1);
  const double slot = kPlotWidth / static_cast<double>(n);
  const double w = std::min(0.78 * slot / static_cast<double>(k), 60.0);
  const double y0 = scale->log ? kPlotBottom : fig_axis_pixel(*scale, 0);
  // Every bar carries its value: across the bar where every value fits so, else all turned to
  // run along their bars, in a size the bars' spacing leaves room for.
  const double pitch = k == 1 ? slot : w;
  const bool across = labels_fit_across(series, pitch - 2);
  const double turned_size = std::min(kValueSize, pitch - 3);
  const std::size_t label_step = std::max<std::size_t>((n + 13) / 14, 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double xc = kPlotLeft + (static_cast<double>(i) + 0.5) * slot;
    for (std::size_t j = 0; j < series.size(); ++j) {
      if (i >= series[j].values.size() || !series[j].values[i]) continue;
      const double v = *series[j].values[i];
      const double y = fig_axis_pixel(*scale, v);
      const double left = xc - static_cast<double>(k) * w / 2 + static_cast<double>(j) * w;
      const double top = std::min(y, y0);
      const double h = std::fabs(y - y0);
      const DrawnBar bar{"<rect class=\"" + std::string(bar_class(series.size(), highlighted, i, j)) +
                             "\" x=\"" + svg_fixed1(left) + "\" y=\"" + svg_fixed1(top) + "\" width=\"" +
                             svg_fixed1(std::max(w - 1, 1.0)) + "\" height=\"" +
                             svg_fixed1(std::max(h, 0.5)) + "\"/>",
                         v,
                         left,
                         top,
                         w,
                         h,
                         scale->log || v >= 0,
                         "v" + std::to_string(i * k + j)};
      body += across ? across_label(bar, pitch - 2) : turned_value_label(bar, turned_size);
    }
    if (i % label_step == 0) {
      body += "<text class=\"obp-t\" x=\"" + svg_fixed1(xc) + "\" y=\"298\" text-anchor=\"middle\">" +
              svg_escape(fig_fit_text(labels[i], TextFace::Mono, kCategorySize,
                                      slot * static_cast<double>(label_step) - 4)) +
              "</text>";
    }
  }
  if (series.size() >= 2) {
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < series.size(); ++j)
      entries.push_back({series[j].name, class_of(kBarClasses, j)});
    svg_legend(body, entries);
  }
  return body;
}

std::string fig_draw_bars_one_series(const std::vector<std::string>& labels, const BarSeries& series,
                                     std::optional<std::size_t> highlighted, std::string_view x_title,
                                     std::string_view y_title, std::string_view mark) {
  std::vector<std::size_t> marked;
  if (highlighted) marked.push_back(*highlighted);
  return fig_draw_bars(labels, {series}, marked, x_title, y_title, mark);
}

}  // namespace ob::figures
