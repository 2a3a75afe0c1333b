// The sampling budget's numbers: sample limit, work allowance, per-sample work limit, samples
// left, the 250 ms window and the calibration, under a clock the test sets.

#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "figures/sampling/figure_budget.h"
#include "figures/sampling/figure_clock.h"
#include "runtime/work_meter.h"

namespace ob::figures {
namespace sampling_budget_test {

std::uint64_t g_now = 1'000'000;
std::uint64_t frozen_clock() {
  return g_now;
}

class SamplingBudget : public testing::Test {
 protected:
  void SetUp() override {
    g_now = 1'000'000;
    test::fixture() = {};
    test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) {
      return test::done({{"y", test::number_json(2 * test::number_arg(args, "x"))}});
    };
  }
  FigureBudget open(std::optional<std::uint64_t> most = std::nullopt,
                    std::optional<double> ms = std::nullopt) {
    return fig_open_budget(test::fixture_pack(), "fig_line", std::nullopt, most, ms);
  }
  const core::RequestInputs inputs_{{"x", core::InputValue::text("2")}};
  ScopedFigureClock clock_{frozen_clock};
};

TEST_F(SamplingBudget, SampleLimitAndAllowance) {
  EXPECT_EQ(open(0).most, 1u);
  EXPECT_EQ(open(1000).most, 400u);
  EXPECT_EQ(open().most, 400u);

  FigureBudget timed = open(std::nullopt, 3.0);
  fig_calibrate_from_cache(timed, 10'000);
  EXPECT_EQ(fig_work_allowance(timed), 1'500'000u);

  FigureBudget plain = open();
  fig_calibrate_from_cache(plain, 100);  // cheaper than the floor
  EXPECT_EQ(plain.cost, 2000u);
  EXPECT_EQ(fig_work_allowance(plain), 1'200'000u);
  EXPECT_EQ(fig_samples_left(plain), 400u);

  FigureBudget expensive = open(5, 1.0);
  fig_calibrate_from_cache(expensive, 20'000);
  EXPECT_EQ(fig_sample_limit(expensive), 400u);  // the allowance limits, not the count
  FigureBudget cheap = open(5, 1.0);
  fig_calibrate_from_cache(cheap, 19'999);
  EXPECT_EQ(fig_sample_limit(cheap), 5u);
}

TEST_F(SamplingBudget, PerSampleWorkLimitAndInterruption) {
  FigureBudget budget = open();
  fig_calibrate_from_cache(budget, 2000);
  std::uint64_t seen_limit = 0;
  test::fixture().charge = [&](const core::ProcedureArgs&) {
    seen_limit = rt::work_meter().limit - rt::work_meter().steps;
    return 1'000'000;  // more than any per-sample limit
  };
  EXPECT_FALSE(fig_solve_sample(budget, inputs_));
  EXPECT_TRUE(budget.interrupted);
  EXPECT_TRUE(budget.too_long) << "it ran past its own limit";
  EXPECT_LE(seen_limit, 150'000u);  // A / 8 = 150,000 (the engine's own steps come first)
  EXPECT_GT(seen_limit, 140'000u);
  EXPECT_EQ(budget.used, 150'001u);  // the step past the limit is counted
  EXPECT_EQ(budget.limited_count, 1u);
  EXPECT_EQ(rt::work_meter().limit, UINT64_MAX);  // no limit outside a sample
  EXPECT_FALSE(rt::work_meter().interrupted);

  test::fixture().charge = nullptr;
  EXPECT_TRUE(fig_solve_sample(budget, inputs_));
  EXPECT_FALSE(budget.interrupted);  // cleared by the next call
  EXPECT_FALSE(budget.too_long);
  EXPECT_EQ(budget.taken, 2u);
}

// A sample that only had what was left of the allowance is stopped, but its value was never given
// its own limit: it must not be called too long to compute.
TEST_F(SamplingBudget, StopByASpentAllowanceIsNotTooLong) {
  FigureBudget budget = open();
  fig_calibrate_from_cache(budget, 2000);
  budget.used = fig_work_allowance(budget) - 5000;
  test::fixture().charge = [](const core::ProcedureArgs&) { return 10'000; };  // well inside 150,000
  EXPECT_FALSE(fig_solve_sample(budget, inputs_));
  EXPECT_TRUE(budget.interrupted);
  EXPECT_FALSE(budget.too_long);
}

TEST_F(SamplingBudget, CalibrationSolveCountsAsOneSample) {
  FigureBudget budget = open();
  ASSERT_TRUE(fig_solve_sample(budget, inputs_));
  EXPECT_TRUE(budget.calibrated);
  EXPECT_EQ(budget.taken, 1u);
  EXPECT_GE(budget.cost, 3000u);  // the procedure alone charges 3000
  EXPECT_EQ(budget.used, budget.cost);
  EXPECT_EQ(budget.limited_count, 0u);
}

TEST_F(SamplingBudget, WindowOfTwoHundredFiftyMilliseconds) {
  FigureBudget budget = open();
  fig_calibrate_from_cache(budget, 2000);
  g_now += 100'000;
  ASSERT_TRUE(fig_solve_sample(budget, inputs_));
  EXPECT_EQ(fig_samples_left(budget), 1u);  // 150 ms left at 100 ms per sample
  g_now += 149'999;
  EXPECT_EQ(fig_samples_left(budget), 0u);  // past 249,999 microseconds
  EXPECT_TRUE(fig_one_more_sample(budget));
  g_now += 1;
  EXPECT_FALSE(fig_one_more_sample(budget));
  const std::uint64_t calls = test::fixture().calls;
  EXPECT_FALSE(fig_solve_sample(budget, inputs_));
  EXPECT_EQ(test::fixture().calls, calls);  // refused without solving
  EXPECT_TRUE(budget.interrupted);          // stopped, never a sample without an answer
  EXPECT_FALSE(budget.too_long);            // and never tried, so not too long either
}

TEST_F(SamplingBudget, SampleCountAndAllowanceRefuse) {
  FigureBudget one = open(0);
  fig_calibrate_from_cache(one, 2000);
  EXPECT_TRUE(fig_solve_sample(one, inputs_));
  EXPECT_FALSE(fig_solve_sample(one, inputs_));
  EXPECT_FALSE(one.interrupted);  // the count refuses; nothing was cut
  EXPECT_EQ(one.taken, 1u);

  FigureBudget spent = open(2);
  fig_calibrate_from_cache(spent, 2000);
  spent.used = fig_work_allowance(spent);
  EXPECT_FALSE(fig_solve_sample(spent, inputs_));
  EXPECT_EQ(spent.taken, 0u);
}

// Samples that refine a drawn curve are not counted against the sample limit, which sizes the
// sweeps, and are charged to a work allowance of their own; the window stops them like any
// other and is noted, so a figure can say its time ran out.
TEST_F(SamplingBudget, RefiningSamplesKeepTheirOwnAccount) {
  FigureBudget budget = open();
  fig_calibrate_from_cache(budget, 2000);
  budget.taken = fig_sample_limit(budget);
  EXPECT_FALSE(fig_one_more_sample(budget));  // every sample the count allows is taken
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(fig_solve_refining_sample(budget, inputs_));
  EXPECT_EQ(budget.taken, fig_sample_limit(budget));
  EXPECT_EQ(budget.refined, 5u);
  EXPECT_GT(budget.refining_used, 0u);
  const std::uint64_t used = budget.used;
  budget.refining_used = fig_work_allowance(budget);
  EXPECT_FALSE(fig_solve_refining_sample(budget, inputs_));
  EXPECT_EQ(budget.used, used);  // the sweeps' account is untouched
  EXPECT_FALSE(budget.clock_cut);
  budget.refining_used = 0;
  g_now += 250'000;
  EXPECT_FALSE(fig_solve_refining_sample(budget, inputs_));
  EXPECT_TRUE(budget.interrupted);
  EXPECT_TRUE(budget.clock_cut);
}

TEST_F(SamplingBudget, InputsWithText) {
  const core::RequestInputs inputs = {{"a", core::InputValue::integer(1)},
                                      {"b", core::InputValue::text("x")},
                                      {"a", core::InputValue::floating(2)}};
  const core::RequestInputs rewritten = fig_inputs_with_text(inputs, "a", "PI");
  EXPECT_EQ(rewritten[0].second.as_text(), "PI");
  EXPECT_EQ(rewritten[1].second.as_text(), "x");
  EXPECT_EQ(rewritten[2].second.as_text(), "PI");
  EXPECT_EQ(inputs[0].second.as_int(), 1);
}

}  // namespace sampling_budget_test
}  // namespace ob::figures
