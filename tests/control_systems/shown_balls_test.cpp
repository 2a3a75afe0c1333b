// The one finisher: what a ball shows (12 digits decided on the whole ball, ties to even), the
// zero rule of a group (at most its tolerance times its largest magnitude, or below the doubles),
// and the loop that raises the precision while a ball does not decide.

#include "numerics/shown_balls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "numerics/certified_work.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace shown_balls_test {

Arb ball(const char* mid, const char* radius) {
  Arb x, r;
  arb_set_str(x.get(), mid, 512);
  arb_set_str(r.get(), radius, 512);
  arb_add_error(x.get(), r.get());
  return x;
}

Arb exact(double x) {
  Arb b;
  arb_set_d(b.get(), x);
  return b;
}

BallGroup group_of(const std::vector<Arb>& balls, double tolerance) {
  BallGroup group{ArbVector(static_cast<slong>(balls.size())), tolerance};
  for (std::size_t i = 0; i < balls.size(); ++i) arb_set(group.balls[static_cast<slong>(i)], balls[i].get());
  return group;
}

// What one group shows, or nothing when a ball does not decide.
std::optional<std::vector<double>> shown_of(const BallGroup& group) {
  ShownGroups shown = shown_groups({group});
  if (shown.missing_bits > 0.0) return std::nullopt;
  EXPECT_EQ(shown.shown.size(), 1u);
  return shown.shown.front();
}

TEST(ShownBalls, ABallShowsItsDigitsOnlyWhenAllOfItRoundsAlike) {
  struct Entry {
    const char* mid;
    const char* radius;
    std::optional<double> shown;
  };
  const Entry entries[] = {
      {"0", "0", 0.0},
      {"1.7320508075688772935", "1e-30", 1.73205080757},
      {"-28035814.32954", "1e-20", -28035814.3295},
      // Exact ties go to the even digit; a ball across a tie or a decade decides nothing.
      {"100000000000.5", "0", 100000000000.0},
      {"100000000001.5", "0", 100000000002.0},
      {"1.000000000005", "1e-20", std::nullopt},
      {"9.999999999995", "1e-20", std::nullopt},
      {"9.99999999999949", "1e-20", 10.0},
      {"9.99999999999349", "1e-20", 9.99999999999},
      // Within a double's rounding of a tie, on either side: the ball's side, not the double's.
      {"0.44886573786249999842", "1e-40", 0.448865737862},
      {"0.77214835484350002", "1e-40", 0.772148354844},
      // A ball holding 0 decides nothing, unless all of it reads as 0.0 among the doubles.
      {"0", "1e-300", std::nullopt},
      {"1e-300", "1e-299", std::nullopt},
      {"0", "1e-330", 0.0},
      // A nonzero value below every double is no 0.0: the least subnormal, which the answers'
      // range rule refuses.
      {"2e-324", "1e-330", 5e-324},
      {"-1e-400", "1e-410", -5e-324},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(shown_of(group_of({ball(e.mid, e.radius)}, 0.0)),
              (e.shown ? std::optional(std::vector{*e.shown}) : std::nullopt))
        << e.mid << " +/- " << e.radius;
  }
}

// Entries at most the tolerance times the group's largest magnitude are 0.0: decided when the
// ball lies at or below the smallest threshold its largest entry allows, shown when it lies above
// the largest, and undecided between.
TEST(ShownBalls, OneZeroRuleForEveryGroup) {
  struct Case {
    std::vector<Arb> balls;
    double tolerance;
    std::optional<std::vector<double>> shown;
  };
  const std::vector<Case> cases = {
      // The threshold 2e-11 of the largest 2: both small entries are 0.0, as the matrices show.
      {{ball("1", "0"), ball("1e-12", "1e-40"), ball("-3e-12", "1e-40"), ball("2", "0")},
       1e-11,
       std::vector{1.0, 0.0, 0.0, 2.0}},
      // An entry equal to the threshold is 0.0; an exact zero beside a proven entry is 0.0.
      {{ball("1", "0"), exact(1e-11)}, 1e-11, std::vector{1.0, 0.0}},
      {{ball("-9.9019798099359", "1e-30"), ball("0", "1e-40")}, 1e-11, std::vector{-9.90197980994, 0.0}},
      // The largest entry shows 1.0 but is only known to within 1e-20: an entry of 1e-11 may lie
      // above or below its threshold, so it is not decided yet (read against the threshold's upper
      // bound, or against a threshold from the largest's upper bound, it would show 0.0).
      {{ball("1", "1e-20"), exact(1e-11)}, 1e-11, std::nullopt},
      {{ball("-1", "1e-20"), exact(-1e-11)}, 1e-11, std::nullopt},
      // A tolerance of 0 cleans exact zeros only; the discretizations' numerators take 1e-13.
      {{ball("1", "0"), ball("1e-12", "1e-40")}, 0.0, std::vector{1.0, 1e-12}},
      {{ball("1", "0"), ball("1e-12", "1e-40")}, 1e-13, std::vector{1.0, 1e-12}},
      {{ball("1", "0"), ball("1e-14", "1e-40")}, 1e-13, std::vector{1.0, 0.0}},
      // Below every double: 0.0 where negligible in its group, else the least subnormal.
      {{ball("1", "0"), ball("1e-400", "1e-420")}, 1e-11, std::vector{1.0, 0.0}},
      {{ball("1e-395", "0"), ball("1e-400", "1e-420")}, 1e-11, std::vector{5e-324, 5e-324}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(shown_of(group_of(cases[i].balls, cases[i].tolerance)), cases[i].shown) << "case " << i;
  }
  // Each group takes its own largest: a tiny group beside a large one keeps its digits.
  const ShownGroups two =
      shown_groups({group_of({ball("1e20", "0")}, 1e-11), group_of({ball("3e-5", "0")}, 1e-11)});
  EXPECT_EQ(two.shown, (std::vector<std::vector<double>>{{1e20}, {3e-5}}));
}

// The bits asked for bring the widest ball to 2^-64 of its entry, or of the threshold where the
// entry is smaller; a ball that is not finite asks for more than any precision.
TEST(ShownBalls, TheBitsALooseBallLacks) {
  EXPECT_NEAR(shown_groups({group_of({ball("1", "1e-6")}, 0.0)}).missing_bits, 64.0 - 19.93, 0.1);
  EXPECT_NEAR(shown_groups({group_of({ball("1", "0"), ball("0", "1e-6")}, 1e-11)}).missing_bits,
              64.0 - 19.93 + 36.54, 0.1);
  Arb infinite;
  arb_pos_inf(infinite.get());
  EXPECT_EQ(shown_groups({group_of({infinite}, 0.0)}).missing_bits, HUGE_VAL);
}

// pi - 3.14159265358979323846264338327950288 at the pass's precision: each pass leaves only about
// 2^-bits, so the loop climbs until 12 digits of that tiny difference are decided.
rt::Result<std::optional<std::vector<BallGroup>>> pi_residue(slong bits, std::vector<slong>& passes) {
  passes.push_back(bits);
  OB_CHECK(charge_certified_work(product_steps(bits)));
  Arb pi = ball("0", "0");
  arb_const_pi(pi.get(), bits);
  Arb residue;
  arb_sub(residue.get(), pi.get(), ball("3.14159265358979323846264338327950288", "0").get(), bits);
  return std::optional(single_balls({residue}));
}

TEST(ShownByPasses, RaisesThePrecisionUntilTheBallsDecide) {
  std::vector<slong> passes;
  const auto shown = shown_by_passes(64, [&](slong bits) { return pi_residue(bits, passes); });
  ASSERT_TRUE(shown.ok());
  ASSERT_TRUE(shown.value().has_value());
  EXPECT_EQ(single_values(*shown.value()), std::vector{4.19716939938e-36});
  ASSERT_GE(passes.size(), 2u);
  for (std::size_t i = 1; i < passes.size(); ++i) EXPECT_GT(passes[i], passes[i - 1]);

  // A pass that proves nothing doubles the bits; at the most bits the loop gives up.
  passes.clear();
  const auto refused = shown_by_passes(
      100,
      [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        passes.push_back(bits);
        return std::optional<std::vector<BallGroup>>();
      },
      512);
  ASSERT_TRUE(refused.ok());
  EXPECT_FALSE(refused.value().has_value());
  EXPECT_EQ(passes, (std::vector<slong>{100, 200, 400, 512}));

  // The pass's refusal (its charge past the request's budget) ends the loop.
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  const rt::RequestWork request;
  meter.steps += kRequestWorkBudget;
  const auto over = shown_by_passes(64, [&](slong bits) { return pi_residue(bits, passes); });
  meter = saved;
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().message,
            "the answer cannot be certified to the digits shown within the work one request may take");
}

}  // namespace shown_balls_test
}  // namespace ob::control
