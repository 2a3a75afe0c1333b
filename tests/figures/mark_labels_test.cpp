// What a marked point's label says and where it stands, over requests no other test makes: it
// lies off the drawn line, beside a resonance's peak too; its numbers take the digits that place
// them among their axis' ticks; and no text of a figure writes a long run of digits where its
// ticks and caption write the exponent form.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "text_layout.h"

namespace ob::figures {
namespace {

class MarkLabels : public testing::Test {
 protected:
  static FigureList figures_of(const std::string& request) {
    core::engine_solve_json(control::model(), request);
    const FigureList figures = test::parsed_figures(figure_entry(control::model, request));
    EXPECT_FALSE(figures.empty()) << request;
    return figures;
  }
  // The window's processor-time budget would make the figures depend on machine load.
  ScopedFigureClock clock_{[]() -> std::uint64_t { return 5'000'000; }};
};

// The text of the mark's label, drawn right after the mark's circle.
std::optional<std::string> mark_text(const std::string& svg) {
  static const std::regex label(R"re(r="6"/><text class="obp-mt"[^>]*>([^<]*)</text>)re");
  std::smatch found;
  if (!std::regex_search(svg, found, label)) return std::nullopt;
  return found[1].str();
}

// A resonance on either side of the marked frequency, sharp and less so, and sweeps of the
// coefficients that move it across the mark: every label lies clear of the line, which no label
// cuts.
TEST_F(MarkLabels, AMarksLabelLiesOffTheLine) {
  const std::vector<std::string> requests = {
      R"({"key":"ctrl_bode_point","inputs":{"num":[10000.0],"den":[1.0,0.02,10000.0],"w":150.0}})",
      R"({"key":"ctrl_bode_point","inputs":{"num":[40000.0],"den":[1.0,0.05,40000.0],"w":260.0}})",
      R"({"key":"ctrl_bode_point","inputs":{"num":[90000.0],"den":[1.0,0.3,90000.0],"w":210.0}})",
      R"({"key":"ctrl_bode_point","inputs":{"num":[2500.0],"den":[1.0,0.004,2500.0],"w":31.0}})",
      R"({"key":"ctrl_bode_point","inputs":{"num":[160000.0],"den":[1.0,0.08,160000.0],"w":330.0}})",
      R"({"key":"ctrl_bode_point","inputs":{"num":[640000.0],"den":[1.0,0.16,640000.0],"w":1100.0}})",
  };
  std::size_t labels = 0;
  for (const std::string& request : requests) {
    for (const FigureRecord& figure : figures_of(request)) {
      const std::optional<std::string> text = mark_text(figure.svg);
      const std::vector<std::vector<test::Pixel>> runs = test::line_runs(figure.svg);
      if (!text || runs.empty()) continue;
      ++labels;
      EXPECT_EQ(figure.svg.find("-c\"><path clip-rule"), std::string::npos)
          << figure.slug << ": the line is cut around \"" << *text << "\"";
      for (const test::TextBox& box : test::svg_text_boxes(figure.svg)) {
        if (box.text != *text) continue;
        for (const std::vector<test::Pixel>& run : runs) {
          for (std::size_t k = 0; k + 1 < run.size(); ++k) {
            EXPECT_EQ(test::step_share_inside(box, run[k].x, run[k].y, run[k + 1].x, run[k + 1].y), 0.0)
                << figure.slug << ": \"" << *text << "\" lies on the line at (" << run[k].x << ", "
                << run[k].y << ")";
          }
        }
      }
    }
  }
  EXPECT_GE(labels, 12u);
}

// The place of a number's last written digit: 1e-5 for "99.99991", 1 for "100", 1e3 for "6.592e6".
double last_digit_place(const std::string& text) {
  const std::size_t e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

// A percent overshoot a hair below 100 % over an axis ticked in its last digits: the marked value
// and the caption's say as many digits as place it among the ticks, and are its correct rounding.
TEST_F(MarkLabels, AMarkedValueTakesTheDigitsOfItsAxis) {
  for (const char* zeta_text : {"4.1e-7", "2.3e-6", "0.37"}) {
    const double zeta = std::stod(zeta_text);
    const std::string request =
        R"({"key":"ctrl_percent_overshoot","inputs":{"zeta":)" + std::string(zeta_text) + "}}";
    const double overshoot = 100 * std::exp(-M_PI * zeta / std::sqrt(1 - zeta * zeta));
    const FigureRecord figure = figures_of(request).front();
    const std::optional<std::string> text = mark_text(figure.svg);
    ASSERT_TRUE(text) << figure.slug;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(*text, found, std::regex(R"(^PO = ([-0-9.e]+) at )"))) << *text;
    const std::string written = found[1];
    const std::vector<std::string> ticks = test::svg_texts_after(figure.svg, "x=\"90\" ");
    ASSERT_GE(ticks.size(), 2u) << figure.slug;
    const auto tick_value = [](const std::string& tick) {
      return std::stod(tick.substr(tick.rfind('>') + 1));
    };
    const double step = std::fabs(tick_value(ticks[1]) - tick_value(ticks[0]));
    const double place = last_digit_place(written);
    EXPECT_LE(place, step * (1 + 1e-9)) << "\"" << written << "\" on ticks " << step << " apart";
    EXPECT_LE(std::fabs(std::stod(written) - overshoot), place / 2 * (1 + 1e-9))
        << written << " for " << overshoot;
    EXPECT_NE(figure.caption.find("gives PO = " + written + "."), std::string::npos) << figure.caption;
  }
}

// Large values, by a time constant of years and by products of large coefficients: the mark's
// label, the top line and the bars write them in the exponent form the ticks and captions use,
// never as runs of eight or more digits.
TEST_F(MarkLabels, LargeNumbersTakeTheExponentForm) {
  const std::vector<std::string> requests = {
      R"({"key":"ctrl_first_order_specs","inputs":{"K":1.5,"tau":7.3e9}})",
      R"({"key":"ctrl_series_connection","inputs":{"num1":[0.071,5120],"den1":[1,4.1,2210],"num2":[1,8317.2],"den2":[1,1.7e3,6.4e5]}})",
      R"({"key":"ctrl_parallel_connection","inputs":{"num1":[3.3e4,1.9e5],"den1":[1,12.5],"num2":[7.7e5],"den2":[1,0.6,41]}})",
  };
  const std::regex long_run(R"(\d{8,})");
  std::size_t texts = 0;
  for (const std::string& request : requests) {
    for (const FigureRecord& figure : figures_of(request)) {
      for (const test::TextBox& box : test::svg_text_boxes(figure.svg)) {
        ++texts;
        EXPECT_FALSE(std::regex_search(box.text, long_run)) << figure.slug << ": \"" << box.text << "\"";
      }
    }
  }
  EXPECT_GE(texts, 30u);
}

}  // namespace
}  // namespace ob::figures
