// Unrelated quantities are not drawn on one value axis: what a value is measured in comes from its
// unit text, or, where that is empty, from what its meaning names.

#include "figures/reading/quantity_unit.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figure_requests.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"

namespace ob::figures {
namespace {

TEST(QuantityUnit, AnEmptyUnitTextTakesWhatTheMeaningNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"damping ratio", ""},
      {"pole angle from the negative real axis, degrees", "deg"},
      {"peak gain in dB", "dB"},
      {"percent overshoot (%)", "%"},
      {"initial slope y'(0+)", "slope"},
      {"rank of the controllability matrix", "count"},
      {"determinant of the controllability matrix", "determinant"},
      {"H2 norm", ""},
      {"squared H2 norm", "square"},
      {"angle of z in radians, s_im T", "rad"},
      {"decay rate zeta wn (1/s)", "1/s"},
      {"static gain x/F = 1/k in m/N", "m/N"},
      {"gain margin (ratio)", ""},
      {"a crank's dBm reading", ""},  // words count whole only
  };
  for (const auto& [meaning, unit] : cases)
    EXPECT_EQ(fig_quantity_unit({"v", "", meaning, json::Value::number(1.0)}), unit) << meaning;
  EXPECT_EQ(fig_quantity_unit({"v", "rad/s", "phase in degrees", json::Value::number(1.0)}), "rad/s")
      << "a unit text holds over the meaning";
}

// Over the worked examples and the hardest inputs: the values drawn side by side never mix a
// meaning that names degrees, dB or a percentage with one that does not.
TEST(QuantityUnit, ValuesSideBySideShareWhatTheirMeaningsName) {
  ScopedFigureClock clock([]() -> std::uint64_t { return 5'000'000; });
  std::vector<std::string> requests = ob::test::worked_example_requests();
  for (const std::string& request : ob::test::hard_input_requests()) requests.push_back(request);
  const std::regex member(R"(([A-Za-z_0-9]+) \(([^;]*)\) = [^;.]+)");
  const std::regex named(R"(\bdegrees\b|\bdB\b|%)");
  for (const std::string& request : requests) {
    core::engine_solve_json(control::model(), request);
    for (const FigureRecord& figure : test::parsed_figures(figure_entry(control::model, request))) {
      if (figure.title != "The computed values side by side") continue;
      std::set<std::string> kinds;
      const std::string list = figure.caption.substr(0, figure.caption.find(". "));
      for (auto it = std::sregex_iterator(list.begin(), list.end(), member); it != std::sregex_iterator();
           ++it) {
        const std::string meaning = (*it)[2];
        std::smatch found;
        kinds.insert(std::regex_search(meaning, found, named) ? found.str() : std::string());
      }
      EXPECT_LE(kinds.size(), 1u) << figure.slug << ": " << figure.caption;
    }
  }
}

}  // namespace
}  // namespace ob::figures
