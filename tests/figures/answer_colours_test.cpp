// One category, one colour: a category or a line of a legend keeps the colour it got in the first
// figure that drew it in every later figure of the answer, while the keys of one figure always
// differ in colour.

#include "figures/reading/answer_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figure_requests.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "misleading_requests.h"

namespace ob::figures {
namespace {

TEST(AnswerColours, LinesKeepTheirColourAndOneFigureNeverRepeatsOne) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> figures;  // each figure's lines, in its order
    std::vector<std::vector<std::size_t>> colours;
  };
  const std::vector<Case> cases = {
      {"order in the legend does not matter", {{"y", "z"}, {"z", "y"}}, {{0, 1}, {1, 0}}},
      {"a new line takes the next colour", {{"a"}, {"b", "a"}, {"c"}}, {{0}, {1, 0}, {2}}},
      // The fifth line of the answer would share the first's colour: inside one figure with the
      // first it takes the colour that figure leaves free.
      {"more lines than colours", {{"a", "b", "c", "d"}, {"e", "a"}}, {{0, 1, 2, 3}, {1, 0}}},
  };
  for (const Case& c : cases) {
    AnswerColours colours;
    for (std::size_t f = 0; f < c.figures.size(); ++f)
      EXPECT_EQ(colours.lines(c.figures[f]), c.colours[f]) << c.what << ", figure " << f;
  }
  AnswerColours families;
  families.categories("y", {"x"});
  EXPECT_EQ(families.lines({"x", "y"}), (std::vector<std::size_t>{0, 1})) << "a line is no category";
}

// A category's colour follows its text, not the order the answer meets it in: "yes" has one colour
// in every answer, alone or beside others, and one figure's categories always differ in colour,
// taking the same colours whatever their order.
TEST(AnswerColours, ACategoryHasTheColourOfItsTextInEveryAnswer) {
  const std::vector<std::vector<std::string>> sets = {
      {"yes", "no"},
      {"stable", "unstable", "marginally stable"},
      {"overdamped", "underdamped", "critically damped", "undamped"},
      {"a", "b", "c", "d", "e"},
  };
  for (const std::vector<std::string>& set : sets) {
    std::map<std::string, std::size_t> alone;
    for (const std::string& text : set) alone[text] = AnswerColours().categories("verdict", {text}).front();
    std::vector<std::string> order = set;
    std::map<std::string, std::size_t> first_order;
    do {
      AnswerColours answer;
      const std::vector<std::size_t> colours = answer.categories("verdict", order);
      std::set<std::size_t> distinct(colours.begin(), colours.end());
      EXPECT_EQ(distinct.size(), std::min<std::size_t>(order.size(), 4)) << set.front() << ": colours repeat";
      for (std::size_t i = 0; i < order.size(); ++i) {
        const auto [known, inserted] = first_order.emplace(order[i], colours[i]);
        EXPECT_EQ(colours[i], known->second) << order[i] << " changes colour with the order of its figure";
        // Later figures of the answer keep it, alone or not.
        EXPECT_EQ(answer.categories("verdict", {order[i]}).front(), colours[i]) << order[i];
      }
    } while (std::next_permutation(order.begin(), order.end()));
    // Beside others a category keeps the colour of its text unless one of them holds it.
    std::size_t as_alone = 0;
    for (const auto& [text, colour] : first_order) as_alone += colour == alone[text];
    EXPECT_GE(as_alone, std::min<std::size_t>(set.size(), 4) / 2) << set.front();
  }
  EXPECT_EQ(AnswerColours().categories("verdict", {"yes"}), AnswerColours().categories("holds", {"yes"}))
      << "yes of two outputs";
  EXPECT_EQ(AnswerColours().categories("holds", {"no", "yes"}),
            (std::vector<std::size_t>{AnswerColours().categories("holds", {"no"}).front(),
                                      AnswerColours().categories("holds", {"yes"}).front()}))
      << "yes and no each keep the colour of their text beside each other";
}

// A category drawn before keeps its colour beside a new one whose text names the same colour,
// whichever comes first in byte order: the stability sweeps of s^2 + 1 draw "unstable" beside
// "marginally stable", then beside "asymptotically stable" too.
TEST(AnswerColours, ACategoryDrawnBeforeKeepsItsColourBesideANewOne) {
  const auto alone = [](const std::string& text) {
    return AnswerColours().categories("verdict", {text}).front();
  };
  std::vector<std::string> texts;
  for (char c = 'a'; c <= 'z'; ++c) texts.push_back(std::string("case ") + c);
  for (const std::string& drawn : texts) {
    for (const std::string& added : texts) {
      if (!(added < drawn) || alone(added) != alone(drawn)) continue;
      SCOPED_TRACE(drawn + " drawn before " + added);
      AnswerColours answer;
      const std::size_t colour = answer.categories("verdict", {drawn}).front();
      const std::vector<std::size_t> both = answer.categories("verdict", {drawn, added});
      EXPECT_EQ(both[0], colour);
      EXPECT_NE(both[1], colour);
    }
  }
}

// The colour class number of each legend label (swatches of bands, bars and lines alike).
std::map<std::string, std::string> legend_colours(const std::string& svg) {
  std::map<std::string, std::string> colours;
  const std::regex swatch(
      R"re(<rect class="obp-[sb](\d?)"[^>]*/><text class="obp-lt"[^>]*>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), swatch); it != std::sregex_iterator(); ++it)
    colours[(*it)[2]] = (*it)[1].length() == 0 ? "1" : std::string((*it)[1]);
  return colours;
}

TEST(AnswerColours, ALegendLabelHasOneColourInAllFiguresOfAnAnswer) {
  ScopedFigureClock clock([]() -> std::uint64_t { return 5'000'000; });
  std::vector<std::string> requests = ob::test::worked_example_requests();
  for (const std::string& request : test::misleading_requests()) requests.push_back(request);
  std::size_t shared = 0;  // labels drawn in two or more figures of one answer
  for (const std::string& request : requests) {
    core::engine_solve_json(control::model(), request);
    std::map<std::string, std::pair<std::string, std::string>> first;  // label: colour, slug
    for (const FigureRecord& figure : test::parsed_figures(figure_entry(control::model, request))) {
      for (const auto& [label, colour] : legend_colours(figure.svg)) {
        const auto [known, inserted] = first.emplace(label, std::pair{colour, figure.slug});
        if (inserted) continue;
        ++shared;
        EXPECT_EQ(colour, known->second.first)
            << "\"" << label << "\" in " << figure.slug << " and " << known->second.second;
      }
    }
  }
  // The routh example with its stable "yes" and the mass-spring-damper's damping cases at least.
  EXPECT_GE(shared, 4u);
}

}  // namespace
}  // namespace ob::figures
