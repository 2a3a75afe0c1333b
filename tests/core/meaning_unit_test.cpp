// The unit a pure-number input's meaning names, and the "%" it offers.

#include "core/meaning_unit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/unit_text.h"
#include "framework/model_record.h"

namespace ob::core {
namespace {

std::optional<double> five_in(const std::string& meaning, const std::string& unit) {
  return value_in_meaning_unit(meaning, 5.0, *parse_unit(unit));
}

// Only the unit the meaning names reads, as the number itself; "%" reads as a fraction only
// where the meaning writes a value against it.
TEST(MeaningUnit, ReadsTheUnitTheMeaningNames) {
  const struct {
    std::string meaning;
    std::string unit;
    std::optional<double> value;
  } cases[] = {
      {"natural frequency in rad/s", "rad/s", 5.0},
      {"natural frequency in rad/s", "Hz", std::nullopt},
      {"natural frequency in rad/s", "rpm", std::nullopt},
      {"time constant in seconds", "s", 5.0},
      {"time constant in seconds", "ms", std::nullopt},
      {"2 % settling time in seconds", "s", 5.0},
      {"2 % settling time in seconds", "%", std::nullopt},
      {"time to 28.3 % of the change (s)", "s", 5.0},
      {"time to 28.3 % of the change (s)", "%", std::nullopt},
      {"pole corner frequency (rad/s), p > z", "rad/s", 5.0},
      {"real part of the s-plane pole (1/s)", "1/s", 5.0},
      {"required maximum phase lead in degrees (0 to 90)", "\u00B0", 5.0},
      {"rotor inertia in kg*m^2", "kg*m^2", 5.0},
      {"torque (= back-emf) constant in N*m/A", "N*m/A", 5.0},
      {"armature resistance in ohm", "ohm", 5.0},
      {"overshoot (write 20% or 0.2)", "%", 0.05},
      {"settling band: 2% (default) or 5%", "%", 0.05},
      {"settling band (default 2%)", "%", 0.05},
      {"damping ratio (0 <= zeta < 1)", "%", std::nullopt},
      {"damping ratio (0 <= zeta < 1)", "s", std::nullopt},
      {"step size (default 1)", "s", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(five_in(c.meaning, c.unit), c.value) << c.meaning << " / " << c.unit;
  EXPECT_EQ(read_number_in_meaning_unit("frequency in rad/s", InputValue::text(" 2.5 rad/s ")), 2.5);
  EXPECT_EQ(read_number_in_meaning_unit("frequency in rad/s", InputValue::text("2.5")), std::nullopt);
  EXPECT_EQ(read_number_in_meaning_unit("frequency in rad/s", InputValue::text("2.5 rad/")), std::nullopt);
}

// The pages that offer "%" are those whose hint writes a value with it; a percentage that names
// a quantity ("2 % settling time", "28.3 % of the change") offers nothing.
TEST(MeaningUnit, ThePagesThatOfferPercent) {
  std::vector<std::string> offering;
  for (const ProcedureSpec& procedure : control::model().procedures)
    for (const InputSpec& input : procedure.inputs)
      if (meaning_offers_percent(input.meaning)) offering.push_back(procedure.key + " " + input.symbol);
  EXPECT_EQ(offering, (std::vector<std::string>{"ctrl_damping_from_overshoot OS", "ctrl_settling_time band",
                                                "ctrl_specs_to_poles OS", "ctrl_true_settling_time band"}));
}

// Every fraction mark divides where the page offers a percentage, and only there; a page that
// counts its value in "%" takes the number itself.
TEST(MeaningUnit, FractionMarksFollowThePercentRule) {
  const struct {
    const char* meaning;
    const char* written;
    std::optional<double> value;
  } cases[] = {
      {"settling band: 2% (default) or 5%", "5%", 0.05},
      {"settling band: 2% (default) or 5%", "5 percent", 0.05},
      {"settling band: 2% (default) or 5%", "5 Per Cent", 0.05},
      {"settling band: 2% (default) or 5%", "5 pct", 0.05},
      {"settling band: 2% (default) or 5%", "50\u2030", 0.05},
      {"settling band: 2% (default) or 5%", "500\u2031", 0.05},
      {"percent overshoot (%)", "20 percent", 20.0},
      {"natural frequency in rad/s", "20%", std::nullopt},
      {"natural frequency in rad/s", "20 percent", std::nullopt},
      {"natural frequency in rad/s", "20\u2030", std::nullopt},
      {"time to 28.3 % of the change (s)", "20 per cent", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_number_in_meaning_unit(c.meaning, InputValue::text(c.written)), c.value) << c.written;
}

}  // namespace
}  // namespace ob::core
