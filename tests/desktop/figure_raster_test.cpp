// Figures as the window shows them, rasterised in both themes: every number in a heat cell keeps
// a contrast of 4.5 : 1 against its cell, every text the figure places keeps it against whatever
// lies behind it, and a text's ink stays inside the width that the engine's layout gives it, so
// texts that the layout keeps apart do not touch on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/theme.h"
#include "bridge/figure_bridge.h"
#include "core/solve_json.h"
#include "figure_document.h"
#include "figure_requests.h"
#include "figures/document/text_width.h"
#include "figures/sampling/figure_clock.h"
#include "platform/threads.h"
#include "raster/svg_raster.h"

namespace figure_raster_test {

using namespace ob::desktop;
using ob::figures::TextFace;

constexpr float kScale = 2.0f;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double linear(double channel) {
  const double c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgb& a, const Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel as seen on the figure card of the theme.
Rgb seen(const RasterImage& image, int x, int y, bool dark) {
  const ImU32 card = palette(dark).card;
  const std::uint8_t* p =
      &image.pixels[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4];
  const double a = p[3] / 255.0;
  const auto mix = [&](double channel, int shift) {
    return channel * a + static_cast<double>((card >> shift) & 0xFF) * (1 - a);
  };
  return {mix(p[0], IM_COL32_R_SHIFT), mix(p[1], IM_COL32_G_SHIFT), mix(p[2], IM_COL32_B_SHIFT)};
}

std::vector<FigureItem> figures_of(const std::string& request, bool dark) {
  std::vector<FigureItem> figures;
  std::optional<ScopedThread> worker = ScopedThread::start([&] {
    const ob::figures::ScopedFigureClock frozen([]() -> std::uint64_t { return 5'000'000; });
    ob::core::engine_solve_json(model_table()[0].model(), request);
    figures = compute_figures(model_table()[0], request, dark, kScale);
  });
  EXPECT_TRUE(worker.has_value()) << "no thread started";
  if (worker) worker->join();
  return figures;
}

// The lowest contrast of a cell's number against its cell: the cell's colour read at its corner,
// the number's at the pixel inside the cell that stands out most.
double weakest_cell_number(const std::string& svg, const RasterImage& image, bool dark,
                           std::size_t& numbers) {
  const std::regex cell(
      R"re(<rect class="obp-h[pn]" x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)"[^>]*/><text class="obp-ht")re");
  double weakest = 1e9;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cell); it != std::sregex_iterator(); ++it) {
    const int left = static_cast<int>(std::ceil(std::stod((*it)[1]) * kScale));
    const int top = static_cast<int>(std::ceil(std::stod((*it)[2]) * kScale));
    const int side = static_cast<int>(std::floor(std::stod((*it)[3]) * kScale));
    const Rgb background = seen(image, left + 1, top + 1, dark);
    double strongest = 1;
    for (int y = top + 1; y < top + side - 1; ++y) {
      for (int x = left + 1; x < left + side - 1; ++x)
        strongest = std::max(strongest, contrast(seen(image, x, y, dark), background));
    }
    weakest = std::min(weakest, strongest);
    ++numbers;
  }
  return weakest;
}

const char* const kIdentity6 = "1 0 0 0 0 0; 0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0; 0 0 0 0 1 0; 0 0 0 0 0 1";

TEST(FigureRaster, HeatCellNumbersKeepTheirContrastInBothThemes) {
  const std::vector<std::string> requests = {
      // P = I: the strongest shade on every diagonal cell.
      R"({"key":"ctrl_lyapunov","inputs":{"A":"-1 0; 0 -2","Q":"2 0; 0 4"},"target":null})",
      R"({"key":"ctrl_tf_to_ss","inputs":{"num":"1","den":"1, 5464.5, 22400, 1.5e5, 3e5, 1e4, 2.5e5, 7e3, 3e2"},"target":null})",
      std::string(
          R"({"key":"ctrl_lyapunov","inputs":{"A":"-1 1 0 0 0 0; 0 -2 1 0 0 0; 0 0 -3 1 0 0; 0 0 0 -4 1 0; )") +
          R"(0 0 0 0 -5 1; 0 0 0 0 0 -6","Q":")" + kIdentity6 + R"("},"target":null})",
  };
  for (const std::string& request : requests) {
    for (const bool dark : {false, true}) {
      std::size_t numbers = 0;
      for (const FigureItem& figure : figures_of(request, dark)) {
        ASSERT_TRUE(figure.image) << figure.slug;
        const double weakest = weakest_cell_number(figure.svg, *figure.image, dark, numbers);
        EXPECT_GE(weakest, 4.5) << figure.slug << (dark ? " dark" : " light");
      }
      EXPECT_GT(numbers, 0u) << request;
    }
  }
}

// The document with only the elements `keep` accepts of its body (the style sheet stays).
std::string with_body_of(const std::string& svg, const std::function<bool(std::string_view)>& keep) {
  const std::size_t body = svg.find("</desc>") + 7;
  std::string out = svg.substr(0, body);
  const std::regex element(R"(<text[^>]*>[^<]*</text>|<[^>]*>)");
  const std::string rest = svg.substr(body, svg.size() - body - 6);
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), element); it != std::sregex_iterator();
       ++it) {
    if (keep(it->str())) out += it->str();
  }
  return out + "</svg>";
}

struct Reading {
  double weakest = 1e9;  // the lowest contrast of a text's ink against a marked background
  int x = 0, y = 0;
};

// Each text's ink against the figure drawn without its texts: where the background is the card
// itself, the palette's own colour stands as given; anywhere else the ink must keep 4.5 : 1. Grid
// lines are left out of the background: a hairline at a third of its colour is not what a text
// is read against.
Reading weakest_text(const std::string& svg, bool dark) {
  const std::optional<RasterImage> texts = rasterize_svg(
      with_body_of(svg, [](std::string_view e) { return e.starts_with("<text"); }), dark, kScale);
  const std::optional<RasterImage> marks =
      rasterize_svg(with_body_of(svg,
                                 [](std::string_view e) {
                                   return !e.starts_with("<text") && !e.starts_with("<line class=\"obp-g\"");
                                 }),
                    dark, kScale);
  Reading reading;
  if (!texts || !marks) return reading;
  const ImU32 card = palette(dark).card;
  const Rgb plain{static_cast<double>((card >> IM_COL32_R_SHIFT) & 0xFF),
                  static_cast<double>((card >> IM_COL32_G_SHIFT) & 0xFF),
                  static_cast<double>((card >> IM_COL32_B_SHIFT) & 0xFF)};
  for (int y = 0; y < static_cast<int>(texts->height); ++y) {
    for (int x = 0; x < static_cast<int>(texts->width); ++x) {
      const std::uint8_t* ink =
          &texts->pixels[(static_cast<std::size_t>(y) * texts->width + static_cast<std::size_t>(x)) * 4];
      if (ink[3] < 200) continue;
      const Rgb behind = seen(*marks, x, y, dark);
      if (std::fabs(behind.r - plain.r) + std::fabs(behind.g - plain.g) + std::fabs(behind.b - plain.b) <= 6)
        continue;
      const double c = contrast(
          Rgb{static_cast<double>(ink[0]), static_cast<double>(ink[1]), static_cast<double>(ink[2])}, behind);
      if (c < reading.weakest) reading = {c, x, y};
    }
  }
  return reading;
}

TEST(FigureRaster, EveryPlacedTextKeepsItsContrastInBothThemes) {
  std::vector<std::string> requests = ob::test::worked_example_requests();
  for (const std::string& request : ob::test::hard_input_requests()) requests.push_back(request);
  std::size_t figures = 0;
  for (const std::string& request : requests) {
    for (const FigureItem& figure : figures_of(request, false)) {
      ++figures;
      for (const bool dark : {false, true}) {
        const Reading reading = weakest_text(figure.svg, dark);
        EXPECT_GE(reading.weakest, 4.5) << figure.slug << (dark ? " dark" : " light") << " at ("
                                        << reading.x / kScale << ", " << reading.y / kScale << ")";
      }
    }
  }
  EXPECT_GT(figures, 200u);
}

// The right edge of the ink in the band of rows, in document units.
double ink_right(const RasterImage& image, double top, double bottom) {
  int right = -1;
  for (int y = static_cast<int>(top * kScale); y < static_cast<int>(bottom * kScale); ++y) {
    for (int x = 0; x < static_cast<int>(image.width); ++x) {
      if (image.pixels[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4 + 3] >
          40)
        right = std::max(right, x);
    }
  }
  return (right + 1) / kScale;
}

// Each text face at its figure sizes, drawn alone from x = 10: its ink ends within a pixel of the
// width the engine measures, and not far short of it.
TEST(FigureRaster, InkStaysInsideTheMeasuredWidth) {
  struct Case {
    const char* cls;
    const char* size;
    TextFace face;
    double px;
    const char* text;
  };
  const Case cases[] = {
      {"obp-l", "", TextFace::Bold, 15, "First peak amplitude (measured from the final valu\u2026"},
      {"obp-lt", "", TextFace::Sans, 13, "underdamped WWW critically damped"},
      {"obp-bt", "", TextFace::Bold, 13, "3.149e+05 (MW)"},
      {"obp-t", "", TextFace::Mono, 14, "-2.237e+04"},
      {"obp-mt", "", TextFace::Mono, 15, "max_real_part = -0.9859"},
      {"obp-ht", " style=\"font-size:8px\"", TextFace::Mono, 8, "-5.46e+03"},
      {"obp-lt", " style=\"font-size:12px\"", TextFace::Sans, 12, "\u03b6 \u03c9n \u00b0 \u2212 \u00b5"},
  };
  for (const Case& c : cases) {
    const std::string svg = figure_test::figure_document(
        std::string("<text class=\"") + c.cls + "\" x=\"10\" y=\"40\"" + c.size + ">" + c.text + "</text>");
    const std::optional<RasterImage> image = rasterize_svg(svg, false, kScale);
    ASSERT_TRUE(image) << c.text;
    const double measured = 10 + ob::figures::fig_text_width(c.text, c.face, c.px);
    const double drawn = ink_right(*image, 40 - c.px, 40 + 0.3 * c.px);
    EXPECT_LE(drawn, measured + 1) << c.cls << " " << c.text;
    EXPECT_GE(drawn, 10 + 0.9 * (measured - 10) - 2) << c.cls << " " << c.text;
  }
}

}  // namespace figure_raster_test
