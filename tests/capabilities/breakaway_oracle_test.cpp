// Breakaway and break-in points against oracles (tests/oracles/breakaway_golden.py writes
// tests/golden/control_breakaway.txt from fixed seeds): plants with a slow band of poles and one
// pole up to 1e7 times faster (80 digits), integer plants with poles of multiplicity up to 8, and
// plants whose numerator and denominator share a factor (exact). Every point whose gain is
// positive beyond doubt is reported, as often as the oracle lists it and
// with its gain; a point the oracle marks optional (a multiple pole split by the coefficients'
// rounding, with a gain of no practical size) may be reported or not; nothing else is reported.
// Every point and gain is compared digit for digit with the 12 digits the oracle's value shows.
// No request takes more than a second of processor time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace {

using namespace ob::capability_tests;
using ob::json::Value;

std::vector<double> numbers(const Value& list) {
  std::vector<double> out;
  for (const Value& v : list.items()) out.push_back(v.to_double().value_or(NAN));
  return out;
}

// Takes an entry of `among` that shows x out of the list; false when there is none.
bool take_match(double x, std::vector<double>& among) {
  for (std::size_t k = 0; k < among.size(); ++k) {
    if (x == among[k]) {
      among.erase(among.begin() + static_cast<std::ptrdiff_t>(k));
      return true;
    }
  }
  return false;
}

TEST(BreakawayOracle, EveryCertainPointAsOftenAsItIsListedAndNothingElse) {
  const auto rows = golden_rows("control_breakaway.txt", 6);
  ASSERT_GE(rows.size(), 560u);
  std::chrono::nanoseconds slowest{0};
  for (const std::vector<std::string>& f : rows) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const Value answer = solve("ctrl_breakaway_points", R"({"num":)" + f[1] + R"(,"den":)" + f[2] + "}");
    slowest = std::max(slowest, ob::testing::ThreadCpuClock::now() - start);
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << f[0];
    const Value values = values_of(answer);
    const std::vector<double> reported = numbers(*values.find("points"));
    const std::vector<double> gains = numbers(*values.find("gains"));
    const std::vector<double> certain = numbers(parse(f[3]));
    const std::vector<double> certain_gains = numbers(parse(f[5]));
    std::vector<double> unmatched = reported;
    for (std::size_t k = 0; k < certain.size(); ++k) {
      EXPECT_TRUE(take_match(certain[k], unmatched)) << f[0] << " misses " << certain[k];
      // The gain reported at the first copy of that point.
      for (std::size_t j = 0; j < reported.size(); ++j) {
        if (reported[j] != certain[k]) continue;
        EXPECT_EQ(gains[j], certain_gains[k]) << f[0] << " gain at " << reported[j];
        break;
      }
    }
    std::vector<double> optional = numbers(parse(f[4]));
    for (const double x : unmatched) EXPECT_TRUE(take_match(x, optional)) << f[0] << " reports " << x;
  }
  EXPECT_LT(slowest, std::chrono::seconds(1));
}

// Small plants whose breakaway polynomial has a multiple root, or whose numerator and
// denominator share a root, with the answers worked out by hand.
TEST(BreakawayOracle, MultipleRootsAndCancellationsByHand) {
  const Solved cases[] = {
      // N D' - N' D = (s + 1)^3 (5s + 1): the triple root is a fourfold pole (K = 0).
      {"ctrl_breakaway_points", R"({"num":[1],"den":[1,4,6,4,1,0]})",
       R"({"points":[-0.2],"gains":[0.08192],"count":1})"},
      // The closed loop (s + 1)^4 at K = 1: four branches meet at -1, a triple root.
      {"ctrl_breakaway_points", R"({"num":[1],"den":[1,4,6,4,0]})",
       R"({"points":[-1.0,-1.0,-1.0],"gains":[1.0,1.0,1.0],"count":3})"},
      // (s + 0.5) / (s (s + 1) (s + 0.5)): the cancelled plant's point is the cancelled root.
      {"ctrl_breakaway_points", R"({"num":[1,0.5],"den":[1,1.5,0.5,0]})",
       R"({"points":[-0.5],"gains":[0.25],"count":1})"},
      // (s + 3) / (s (s + 1) (s + 3)): the cancelled root is no point, the plant's own is.
      {"ctrl_breakaway_points", R"({"num":[1,3],"den":[1,4,3,0]})",
       R"({"points":[-0.5],"gains":[0.25],"count":1})"},
      // A zero on the axis that is a multiple root of N: K is infinite there.
      {"ctrl_breakaway_points", R"({"num":[1,2,1],"den":[1,0,0,0]})",
       R"({"points":[-3.0],"gains":[6.75],"count":1})"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

}  // namespace
