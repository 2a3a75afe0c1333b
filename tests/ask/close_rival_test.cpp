// Whether a later complete reading competes with the chosen one: within the rival factor always,
// and at half the score only when both ask for the same result.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/reading.h"
#include "framework/model_record.h"

namespace ob::ask {
namespace {

Reading reading(const std::string& key, float score, std::optional<std::string> target,
                std::vector<std::string> told = {}) {
  Reading r;
  r.key = key;
  r.score = score;
  r.target = std::move(target);
  r.told_siblings = std::move(told);
  return r;
}

TEST(CloseRival, WithinTheRivalFactorOrTheSameResultAtHalfTheScore) {
  const struct {
    Reading chosen;
    Reading later;
    bool rival;
  } cases[] = {
      // 8.4 x 1.2 = 10.08 reaches 10 whatever the results; 8 x 1.2 = 9.6 does not.
      {reading("ctrl_dc_gain", 10.0F, "dc_gain"), reading("ctrl_poles_zeros", 8.4F, "gain"), true},
      {reading("ctrl_dc_gain", 10.0F, "dc_gain"), reading("ctrl_poles_zeros", 8.0F, "gain"), false},
      // The same target at half the score; 4.9 x 2 = 9.8 falls short.
      {reading("ctrl_settling_time", 10.0F, "Ts"), reading("ctrl_true_settling_time", 8.0F, "Ts"), true},
      {reading("ctrl_settling_time", 10.0F, "Ts"), reading("ctrl_true_settling_time", 4.9F, "Ts"), false},
      // Outputs described alike ("DC gain G(0)") ask for the same result under any symbol.
      {reading("ctrl_dc_gain", 10.0F, "dc_gain"), reading("ctrl_ss_dc_gain", 6.0F, "dc_gain"), true},
      // A reading without a target competes only by the rival factor.
      {reading("ctrl_dc_gain", 10.0F, "dc_gain"), reading("ctrl_poles_zeros", 6.0F, std::nullopt), false},
      // A sibling the question tells the chosen capability from is no rival for the same result
      // at half the score, but within the rival factor it competes all the same.
      {reading("ctrl_true_settling_time", 10.0F, "Ts", {"ctrl_settling_time"}),
       reading("ctrl_settling_time", 8.0F, "Ts"), false},
      {reading("ctrl_poles_zeros", 10.0F, "gain", {"ctrl_dc_gain"}), reading("ctrl_dc_gain", 8.5F, "dc_gain"),
       true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(close_rival(control::model(), c.chosen, c.later), c.rival)
        << c.chosen.key << " " << c.chosen.score << " / " << c.later.key << " " << c.later.score;
}

}  // namespace
}  // namespace ob::ask
