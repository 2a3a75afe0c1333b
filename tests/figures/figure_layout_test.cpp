// Every figure an engineer can read: over the worked example of every capability and over the
// hardest inputs the capabilities accept, no text leaves the canvas or runs into another, no two
// figures of one answer share a title, and no plane figure draws a list of roots or coefficients
// as one vector.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figure_requests.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "misleading_requests.h"
#include "text_layout.h"

namespace ob::figures {
namespace {

// The vector names a plane figure lists in its caption ("name = (x, y)").
std::vector<std::string> plane_vector_names(const std::string& caption) {
  std::vector<std::string> names;
  const std::regex listed(R"(([A-Za-z_][A-Za-z_0-9]*) = \()");
  for (auto it = std::sregex_iterator(caption.begin(), caption.end(), listed); it != std::sregex_iterator();
       ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

class FigureLayout : public testing::Test {
 protected:
  // The window's processor-time budget would make the figures depend on machine load.
  ScopedFigureClock clock_{[]() -> std::uint64_t { return 5'000'000; }};
};

TEST_F(FigureLayout, EveryFigureKeepsItsTextsApartAndOnTheCanvas) {
  std::vector<std::string> requests = ob::test::worked_example_requests();
  ASSERT_EQ(requests.size(), 97u);
  for (const std::string& request : ob::test::hard_input_requests()) requests.push_back(request);
  for (const std::string& request : test::misleading_requests()) requests.push_back(request);
  // The lists of roots and polynomial coefficients of this model, by the symbols it gives them.
  const std::set<std::string> lists = {
      "num",          "den",         "numz",   "denz",  "poles",      "zeros",       "char_poly",
      "coefficients", "alpha",       "num_g",  "den_g", "num1",       "den1",        "num2",
      "den2",         "eigenvalues", "points", "gains", "angles_deg", "first_column"};
  for (const std::string& request : requests) {
    core::engine_solve_json(control::model(), request);
    const FigureList figures = test::parsed_figures(figure_entry(control::model, request));
    std::set<std::string> titles;
    for (const FigureRecord& figure : figures) {
      for (const std::string& fault : test::text_layout_faults(figure.svg))
        ADD_FAILURE() << figure.slug << ": " << fault;
      EXPECT_TRUE(titles.insert(figure.title).second)
          << figure.slug << " repeats the title \"" << figure.title << "\"";
      if (figure.title != "The vectors in the plane") continue;
      for (const std::string& name : plane_vector_names(figure.caption)) {
        EXPECT_FALSE(lists.count(name)) << figure.slug << " draws the list " << name << " as a vector";
      }
    }
  }
}

// A vector's line is cut away under the labels it runs through; it must keep most of its length.
TEST_F(FigureLayout, AVectorsLineKeepsMostOfItsLengthBesideTheLabels) {
  std::vector<std::string> requests = ob::test::worked_example_requests();
  for (const std::string& request : ob::test::hard_input_requests()) requests.push_back(request);
  for (const std::string& request : test::misleading_requests()) requests.push_back(request);
  const std::regex line(
      R"re(<line class="obp-c[1-4]?" x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)"/>)re");
  std::size_t lines = 0;
  for (const std::string& request : requests) {
    core::engine_solve_json(control::model(), request);
    for (const FigureRecord& figure : test::parsed_figures(figure_entry(control::model, request))) {
      if (figure.title != "The vectors in the plane") continue;
      const std::vector<test::TextBox> boxes = test::svg_text_boxes(figure.svg);
      for (auto it = std::sregex_iterator(figure.svg.begin(), figure.svg.end(), line);
           it != std::sregex_iterator(); ++it) {
        ++lines;
        const double x0 = std::stod((*it)[1]);
        const double y0 = std::stod((*it)[2]);
        const double x1 = std::stod((*it)[3]);
        const double y1 = std::stod((*it)[4]);
        double covered = 0;
        for (const test::TextBox& box : boxes) {
          // The cut's margin around a text, as the figure cuts it.
          const test::TextBox cut{box.text, box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
          covered += test::step_share_inside(cut, x0, y0, x1, y1);
        }
        EXPECT_LE(covered, 0.5) << figure.slug << ": the labels cover " << covered << " of the line from ("
                                << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
      }
    }
  }
  EXPECT_GE(lines, 4u);
}

}  // namespace
}  // namespace ob::figures
