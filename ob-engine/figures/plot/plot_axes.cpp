#include "figures/plot/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "figures/document/figure_label.h"
#include "figures/document/number_forms.h"
#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/plot/text_plates.h"
#include "figures/reading/value_readers.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostTicks = 12;

std::int32_t saturating_int32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

// The step between linear ticks: 1, 2 or 5 times a power of ten, some fifth of the span, a whole
// number where the values are. Ends further apart than the largest double take the step of the
// halved range, doubled; an empty or non-finite span has none (NaN).
double linear_step(double low, double high, bool whole) {
  const double span = high - low;
  if (span > 0 && std::isinf(span) && std::isfinite(low) && std::isfinite(high))
    return 2 * linear_step(low / 2, high / 2, whole);
  if (!(span > 0 && std::isfinite(span))) return std::numeric_limits<double>::quiet_NaN();
  const double raw = span / 5;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double m = raw / p;
  const double nice = p * (m < 1.5 ? 1 : m < 3 ? 2 : m < 7 ? 5 : 10);
  return whole ? std::max(nice, 1.0) : nice;
}

std::vector<double> linear_ticks(double low, double high, bool whole) {
  const double span = high - low;
  if (span > 0 && std::isinf(span) && std::isfinite(low) && std::isfinite(high)) {
    // Finite ends further apart than the largest double: the ticks of the halved range, doubled.
    std::vector<double> ticks = linear_ticks(low / 2, high / 2, whole);
    for (double& t : ticks) t *= 2;
    return ticks;
  }
  const double step = linear_step(low, high, whole);
  if (std::isnan(step)) return {low};
  const double eps = 1e-9 * step;
  const double limit = high + eps;
  std::vector<double> ticks;
  for (double t = std::ceil(low / step) * step; t <= limit && ticks.size() < kMostTicks; t += step) {
    ticks.push_back(std::fabs(t) < eps ? 0.0 : t);
  }
  return ticks;
}

// The least step of decades of the series 1, 2, 3, 5, 10, 20, 30, 50, ... not below `least`.
std::int64_t decade_step(std::int64_t least) {
  for (std::int64_t power = 1;; power *= 10) {
    for (const std::int64_t m : {1, 2, 3, 5}) {
      if (m * power >= least) return m * power;
    }
  }
}

std::vector<double> log_ticks(double low, double high) {
  const std::int32_t a = saturating_int32(std::ceil(std::log10(low)));
  const std::int32_t b = saturating_int32(std::floor(std::log10(high)));
  if (b < a) return {low * std::sqrt(high / low)};
  const std::int64_t count = std::max<std::int64_t>(std::int64_t{b} - a + 1, 1);
  const std::int64_t step = decade_step(std::max<std::int64_t>((count + 5) / 6, 1));
  // Ticks at the multiples of the step (1e20, 1e40, ..., not 10, 1e+52, 1e+103): a step of 1, 2,
  // 3 or 5 decades times a power of ten always puts one inside a range of at least that many.
  const std::int64_t first = a >= 0 ? (a + step - 1) / step * step : -((-std::int64_t{a}) / step * step);
  std::vector<double> ticks;
  for (std::int64_t k = first; k <= b; k += step) ticks.push_back(std::pow(10.0, static_cast<double>(k)));
  return ticks;
}

constexpr double kCanvasWidth = 520;
constexpr double kTickSize = 14;  // tick labels: DejaVu Sans Mono at 14 px
constexpr double kTickGap = 6;    // the least room between two x tick labels
constexpr double kLegendSize = 13;
constexpr double kYTickRight = 90;

// The tick values drawn and the step between them (NaN on a logarithmic axis, whose decades are
// written with four digits): a value that repeats the one before it (additions that did not
// advance) would only repeat its line and label.
struct DrawnTicks {
  std::vector<double> values;
  double step = std::numeric_limits<double>::quiet_NaN();
};

DrawnTicks drawn_ticks(const AxisScale& scale) {
  DrawnTicks ticks{fig_nice_ticks(scale)};
  ticks.values.erase(std::unique(ticks.values.begin(), ticks.values.end()), ticks.values.end());
  if (!scale.log) ticks.step = linear_step(scale.low, scale.high, scale.whole);
  return ticks;
}

// The significant digits that write a value on ticks `step` apart as the tick it is: four, or as
// many as reach the step's decimal place (a step is one digit times a power of ten), so that
// -53.835 on ticks 0.005 apart reads "-53.835", never "-53.84", which is another tick's place.
int digits_reaching_step(double value, double step) {
  constexpr int kFourDigits = 4;
  constexpr int kMostDigits = 17;  // a double's own
  if (!(std::isfinite(value) && value != 0 && step > 0 && std::isfinite(step))) return kFourDigits;
  const double digits = std::floor(std::log10(std::fabs(value))) - std::floor(std::log10(step)) + 1;
  return static_cast<int>(std::clamp<double>(digits, kFourDigits, kMostDigits));
}

// Each tick's value, to the digits its step needs. Two ticks the step apart then never read the same.
std::vector<std::string> tick_labels(const std::vector<double>& ticks, double step) {
  std::vector<std::string> labels;
  for (double v : ticks) labels.push_back(fig_number(v, digits_reaching_step(v, step)));
  return labels;
}

double widest(const std::vector<std::string>& labels) {
  double width = 0;
  for (const std::string& label : labels)
    width = std::max(width, fig_text_width(label, TextFace::Mono, kTickSize));
  return width;
}

// The x tick labels, each centred under its tick. A label that the canvas cannot hold centred is
// left out rather than shifted, since a shifted label names a place beside its line (the plot
// ends 16 px from the canvas's right edge, less than half of most labels), and so is one that
// would come closer than kTickGap to the one before it; the grid lines stay.
void x_ticks(std::string& body, const AxisScale& x) {
  double last_right = -std::numeric_limits<double>::infinity();
  const DrawnTicks ticks = drawn_ticks(x);
  const std::vector<std::string> labels = tick_labels(ticks.values, ticks.step);
  for (std::size_t i = 0; i < ticks.values.size(); ++i) {
    const double px = fig_axis_pixel(x, ticks.values[i]);
    const std::string at = svg_fixed1(px);
    body += "<line class=\"obp-g\" x1=\"" + at + "\" y1=\"44\" x2=\"" + at + "\" y2=\"278\"/>";
    const std::string& label = labels[i];
    const double half = fig_text_width(label, TextFace::Mono, kTickSize) / 2;
    if (px - half < 0 || px + half > kCanvasWidth || px - half < last_right + kTickGap) continue;
    last_right = px + half;
    body += "<text class=\"obp-t\" x=\"" + at + "\" y=\"298\" text-anchor=\"middle\">" + svg_escape(label) +
            "</text>";
  }
}

// What the y axis writes: one label per tick, its value to the digits its step needs, the end the
// title takes and the turned title's x. Labels too wide for the room the title leaves push the
// title out towards the canvas's edge; still too wide, they count from the first tick, which the
// title's end then names (" − 24.8"); a label wider still is left out, its grid line kept, as an x
// label that would touch its neighbour is.
struct YAxisTexts {
  std::vector<std::string> labels;
  std::string title_end;
  double title_x = 16;
  double room = std::numeric_limits<double>::infinity();  // the widest label that stays clear of the title
};

YAxisTexts y_axis_texts(const DrawnTicks& drawn, std::string_view title) {
  const std::vector<double>& ticks = drawn.values;
  constexpr double kTitleX = 16;
  constexpr double kTitleGap = 3;
  const double title_right = kTextDescent * kAxisTitleSize;  // the turned title's descent faces the ticks
  const double nearest_title = kTextAscent * kAxisTitleSize + 1;
  YAxisTexts texts{tick_labels(ticks, drawn.step), {}, kTitleX};
  if (title.empty() || ticks.empty()) return texts;
  const auto title_x_for = [&](const std::vector<std::string>& labels) {
    return std::min(kTitleX, std::floor(10 * (kYTickRight - widest(labels) - kTitleGap - title_right)) / 10);
  };
  if (title_x_for(texts.labels) >= kTitleX) return texts;
  if (title_x_for(texts.labels) < nearest_title) {
    // Still too wide: the labels count from the first tick, which the title names as its label
    // reads. The first tick itself is the count's zero: its label reads "+0", not the rounding
    // of its own label's text.
    const std::string first = texts.labels.front();
    std::vector<double> offsets;
    for (double v : ticks) offsets.push_back(v - ticks.front());
    texts.labels = tick_labels(offsets, drawn.step);
    for (std::string& label : texts.labels) {
      if (!label.starts_with('-')) label.insert(0, "+");
    }
    texts.title_end = first.starts_with('-') ? " + " + first.substr(1) : " \u2212 " + first;
  }
  texts.title_x = std::max(title_x_for(texts.labels), nearest_title);
  texts.room = kYTickRight - kTitleGap - title_right - texts.title_x;
  return texts;
}

// An axis end padded beyond the largest double would have no pixel: it stops at the largest one.
double finite_end(double v) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return std::clamp(v, -kLargest, kLargest);
}

// Where v lies between the axis ends, 0 at low and 1 at high. A linear span beyond the largest
// double is measured in halves, which are exact and cannot overflow.
double axis_fraction(const AxisScale& scale, double v) {
  if (scale.log) {
    return (std::log10(v) - std::log10(scale.low)) / (std::log10(scale.high) - std::log10(scale.low));
  }
  const double span = scale.high - scale.low;
  if (std::isfinite(span)) return (v - scale.low) / span;
  return (v / 2 - scale.low / 2) / (scale.high / 2 - scale.low / 2);
}

// A turned y title as drawn: its text and, set smaller than the axis titles' face, its style. A
// title too long for the room is set smaller before it is cut: "Determinant of the
// controllability matrix" reads whole, where a cut title or the output's bare symbol would not.
struct YTitle {
  std::string style;
  std::string text;
};

constexpr double kYTitleSizes[] = {kAxisTitleSize, 13, 12};
constexpr double kSmallestYTitle = kYTitleSizes[std::size(kYTitleSizes) - 1];

YTitle fitted_y_title(std::string_view title, std::string_view end) {
  const std::string whole = std::string(title) + std::string(end);
  const auto style = [](double size) {
    return size == kAxisTitleSize ? std::string() : " style=\"font-size:" + svg_number(size) + "px\"";
  };
  for (const double size : kYTitleSizes) {
    if (fig_text_width(whole, TextFace::Bold, size) <= kYTitleRoom) return {style(size), whole};
  }
  return {style(kSmallestYTitle),
          fig_fit_text_keeping_end(title, end, TextFace::Bold, kSmallestYTitle, kYTitleRoom)};
}

// A text of one code point: UTF-8 bytes after the first are all continuation bytes.
bool one_character(std::string_view text) {
  return !text.empty() && std::all_of(text.begin() + 1, text.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

}  // namespace

AxisScale fig_x_axis(double low, double high, bool log) {
  return {finite_end(low), finite_end(high), kPlotLeft, kPlotRight, log};
}
AxisScale fig_y_axis(double low, double high, bool log) {
  return {finite_end(low), finite_end(high), kPlotBottom, kPlotTop, log};
}

double fig_axis_pixel(const AxisScale& scale, double v) {
  return scale.pixel_low + axis_fraction(scale, v) * (scale.pixel_high - scale.pixel_low);
}

std::pair<double, double> fig_extent(const std::vector<double>& values) {
  double low = std::numeric_limits<double>::quiet_NaN();
  double high = low;
  for (double v : values) {
    if (std::isnan(v)) continue;
    low = std::isnan(low) ? v : std::min(low, v);
    high = std::isnan(high) ? v : std::max(high, v);
  }
  return {low, high};
}

void fig_pad_empty_range(double& low, double& high) {
  if (low < high && std::isfinite(high - low)) return;
  const double pad = low == 0 ? 1 : 0.1 * std::fabs(low);
  low -= pad;
  high += pad;
}

void fig_pad_range(double& low, double& high) {
  fig_pad_empty_range(low, high);
  const double d = 0.06 * (high - low);
  low -= d;
  high += d;
}

std::vector<double> fig_nice_ticks(const AxisScale& scale) {
  return scale.log ? log_ticks(scale.low, scale.high) : linear_ticks(scale.low, scale.high, scale.whole);
}

bool fig_y_title_fits(std::string_view title) {
  return fig_text_width(title, TextFace::Bold, kSmallestYTitle) <= kYTitleRoom;
}

std::string fig_fitting_y_title(const std::vector<std::string>& titles) {
  const auto fits = std::find_if(titles.begin(), titles.end(),
                                 [](const std::string& title) { return fig_y_title_fits(title); });
  return fits != titles.end() ? *fits : titles.back();
}

int fig_digits_among_ticks(const AxisScale& scale, double value) {
  return digits_reaching_step(value, drawn_ticks(scale).step);
}

void svg_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
              std::string_view x_title, std::string_view y_title, std::string_view top_label) {
  if (x) x_ticks(body, *x);
  const DrawnTicks y_drawn = y ? drawn_ticks(*y) : DrawnTicks();
  const std::vector<double>& y_ticks = y_drawn.values;
  const YAxisTexts y_texts = y_axis_texts(y_drawn, y_title);
  for (std::size_t i = 0; i < y_ticks.size(); ++i) {
    const double py = fig_axis_pixel(*y, y_ticks[i]);
    body += "<line class=\"obp-g\" x1=\"96\" y1=\"" + svg_fixed1(py) + "\" x2=\"504\" y2=\"" +
            svg_fixed1(py) + "\"/>";
    if (fig_text_width(y_texts.labels[i], TextFace::Mono, kTickSize) > y_texts.room) continue;
    body += "<text class=\"obp-t\" x=\"90\" y=\"" + svg_fixed1(py + 5) + "\" text-anchor=\"end\">" +
            svg_escape(y_texts.labels[i]) + "</text>";
  }
  body += "<rect class=\"obp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  if (!x_title.empty()) {
    body += "<text class=\"obp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
            svg_escape(fig_fit_text(x_title, TextFace::Bold, kAxisTitleSize, kXTitleRoom)) + "</text>";
  }
  if (one_character(y_title)) {
    // Turned, a lone letter has no word to show which way it reads ("Z" reads as "N"): it stands
    // upright, centred where the turned title's line would run.
    const double centre = y_texts.title_x + (kTextDescent - kTextAscent) * kAxisTitleSize / 2;
    const double baseline = 161 + (kTextAscent - kTextDescent) * kAxisTitleSize / 2;
    body += "<text class=\"obp-l\" x=\"" + svg_fixed1(centre) + "\" y=\"" + svg_fixed1(baseline) +
            "\" text-anchor=\"middle\">" + svg_escape(y_title) + "</text>";
  } else if (!y_title.empty()) {
    const YTitle fitted = fitted_y_title(y_title, y_texts.title_end);
    body += "<text class=\"obp-l\"" + fitted.style + " transform=\"translate(" + svg_number(y_texts.title_x) +
            ",161.0) rotate(-90)\" text-anchor=\"middle\">" + svg_escape(fitted.text) + "</text>";
  }
  svg_mark_label(body, top_label);
}

namespace {

// One point of a path: where the pen moves to, lifted ("M") or drawing ("L").
struct PathStroke {
  bool move = false;
  double px = 0;
  double py = 0;
  PlotPoint point;
};

std::vector<PathStroke> path_strokes(const std::vector<PlotPoint>& points, const AxisScale& x,
                                     const AxisScale& y) {
  std::vector<PathStroke> strokes;
  bool pen_down = false;
  for (const PlotPoint& point : points) {
    if (!point.present || (x.log && !(point.x > 0)) || (y.log && !(point.y > 0))) {
      pen_down = false;
      continue;
    }
    const double px = fig_axis_pixel(x, point.x);
    const double py = fig_axis_pixel(y, point.y);
    if (!std::isfinite(px) || !std::isfinite(py)) {
      pen_down = false;
      continue;
    }
    strokes.push_back({!pen_down, px, py, point});
    pen_down = true;
  }
  return strokes;
}

}  // namespace

std::string svg_path_data(const std::vector<PlotPoint>& points, const AxisScale& x, const AxisScale& y) {
  std::string d;
  for (const PathStroke& stroke : path_strokes(points, x, y))
    d += (stroke.move ? "M" : "L") + svg_fixed1(stroke.px) + "," + svg_fixed1(stroke.py) + " ";
  if (!d.empty()) d.pop_back();
  return d;
}

std::vector<PlotPoint> fig_lone_points(const std::vector<PlotPoint>& points, const AxisScale& x,
                                       const AxisScale& y) {
  const std::vector<PathStroke> strokes = path_strokes(points, x, y);
  std::vector<PlotPoint> lone;
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    if (strokes[k].move && (k + 1 == strokes.size() || strokes[k + 1].move)) lone.push_back(strokes[k].point);
  }
  return lone;
}

void svg_legend(std::string& body, const std::vector<LegendEntry>& entries) {
  constexpr int kMostEntries = 4;
  constexpr double kSwatchAndGaps = 22;  // swatch 12, 4 to its label, 6 to the next entry
  double x = kPlotRight;
  int drawn = 0;
  for (auto entry = entries.rbegin(); entry != entries.rend() && drawn < kMostEntries; ++entry) {
    if (entry->label.empty()) continue;
    const std::string label = fig_truncate_text(entry->label, 22);
    const double width = fig_text_width(label, TextFace::Sans, kLegendSize) + kSwatchAndGaps;
    if (x - width < kPlotLeft) break;  // no room left on the legend row
    x -= width;
    body += "<rect class=\"" + std::string(entry->css_class) + "\" x=\"" + svg_fixed1(x) +
            "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"obp-lt\" x=\"" + svg_fixed1(x + 16) +
            "\" y=\"37\">" + svg_escape(label) + "</text>";
    ++drawn;
  }
}

void svg_mark_label(std::string& body, std::string_view text) {
  if (text.empty()) return;
  const std::string fitted = fig_fit_text(text, TextFace::Mono, kTopLabelSize, kTopLabelRoom);
  body += "<text class=\"obp-mt\" x=\"96\" y=\"20\">" + svg_escape(fitted) + "</text>";
}

void svg_open_plot_clip(std::string& body) {
  body +=
      "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
      "<g clip-path=\"url(#CLIPID)\">";
}

}  // namespace ob::figures
