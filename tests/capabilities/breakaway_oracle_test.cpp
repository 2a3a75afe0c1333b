// Breakaway and break-in points of plants with a slow band of poles and one pole up to 1e7 times
// faster, against an 80-digit oracle (tests/oracles/breakaway_golden.py writes
// tests/golden/control_breakaway.txt from a fixed seed). Every point whose gain is positive beyond
// doubt is reported to 1e-9 of its own size; a point the oracle marks optional (a multiple pole
// split by the coefficients' rounding, with a gain of no practical size) may be reported or not;
// nothing else is reported.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"

namespace {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr double kRelative = 1e-9;

std::vector<double> numbers(const Value& list) {
  std::vector<double> out;
  for (const Value& v : list.items()) out.push_back(v.to_double().value_or(NAN));
  return out;
}

// The entry of `among` within kRelative of x, as an index, or among.size().
std::size_t match_of(double x, const std::vector<double>& among) {
  for (std::size_t k = 0; k < among.size(); ++k)
    if (std::fabs(among[k] - x) <= kRelative * std::fabs(among[k])) return k;
  return among.size();
}

TEST(BreakawayOracle, EveryCertainPointAndNothingElse) {
  const auto rows = golden_rows("control_breakaway.txt", 5);
  ASSERT_GE(rows.size(), 200u);
  for (const std::vector<std::string>& f : rows) {
    const Value answer = solve("ctrl_breakaway_points", R"({"num":)" + f[1] + R"(,"den":)" + f[2] + "}");
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << f[0];
    const std::vector<double> reported = numbers(*values_of(answer).find("points"));
    const std::vector<double> certain = numbers(parse(f[3]));
    const std::vector<double> optional = numbers(parse(f[4]));
    for (const double x : certain)
      EXPECT_LT(match_of(x, reported), reported.size()) << f[0] << " misses " << x;
    for (const double x : reported) {
      const bool known = match_of(x, certain) < certain.size() || match_of(x, optional) < optional.size();
      EXPECT_TRUE(known) << f[0] << " reports " << x;
    }
  }
}

}  // namespace
