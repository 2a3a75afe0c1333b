// The zero- and first-order hold equivalents end to end against an oracle computed at 200 digits
// (tests/oracles/c2d_hold_golden.py writes tests/golden/control_c2d_holds.txt): named plants,
// unstable ones above all, whose small coefficients the recursion over e^(A T) in doubles once
// lost, a random sweep of stable and unstable plants for each hold, and a random sweep of plants
// with a pole of multiplicity two to four, whose single estimates the root search gives inexactly.
//
// Tolerance: every coefficient within 1e-9 of the larger of its true value and 1e-4 of its scale
// (the same coefficient with every term taken by magnitude, which the file gives with it; for a
// repeated pole, every group of equal poles' share): a coefficient whose terms cancel cannot be
// had in doubles to better than about 1e-16 of them. A numerator coefficient at most 1e-13 of
// the largest one may come back as 0.0, the cleaning of negligible entries that every
// discretization applies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"

namespace hold_equivalents_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr double kRelative = 1e-9;
constexpr double kScaleShare = 1e-4;
constexpr double kCleaned = 1e-13;

struct OracleRow {
  std::string name, key, num, den, T;
  std::vector<double> numz, denz, numz_scale, denz_scale;
};

std::vector<double> numbers(const std::string& list) {
  const Value parsed = parse(list);
  std::vector<double> out;
  for (const Value& item : parsed.items()) out.push_back(*item.to_double());
  return out;
}

std::vector<OracleRow> oracle_rows() {
  std::vector<OracleRow> rows;
  for (const std::vector<std::string>& f : golden_rows("control_c2d_holds.txt", 9)) {
    rows.push_back(
        {f[0], f[1], f[2], f[3], f[4], numbers(f[5]), numbers(f[6]), numbers(f[7]), numbers(f[8])});
  }
  return rows;
}

// The first coefficient outside the tolerance, described; empty when all agree.
std::string disagreement(const char* output, const Value& got, const std::vector<double>& want,
                         const std::vector<double>& scale, bool cleaned) {
  if (!got.is_array() || got.items().size() != want.size())
    return std::string(output) + " has the wrong length";
  double largest = 0.0;
  for (double w : want) largest = std::max(largest, std::fabs(w));
  for (std::size_t k = 0; k < want.size(); ++k) {
    const double g = *got.items()[k].to_double();
    if (cleaned && g == 0.0 && std::fabs(want[k]) <= kCleaned * largest * (1 + 1e-9)) continue;
    const double allowed = kRelative * std::max(std::fabs(want[k]), kScaleShare * scale[k]);
    if (!(std::fabs(g - want[k]) <= allowed)) {
      std::ostringstream text;
      text.precision(17);
      text << output << "[" << k << "] is " << g << ", the oracle's " << want[k];
      return text.str();
    }
  }
  return "";
}

// Every row whose name starts with `prefix` solved and within the tolerance.
void expect_oracle_agreement(const std::string& prefix) {
  std::size_t checked = 0;
  for (const OracleRow& row : oracle_rows()) {
    if (row.name.rfind(prefix, 0) != 0) continue;
    ++checked;
    const std::string inputs = R"({"num":)" + row.num + R"(,"den":)" + row.den + R"(,"T":)" + row.T + "}";
    const Value answer = solve(row.key, inputs);
    if (text_of(answer, "outcome") != "SOLVED") {
      ADD_FAILURE() << row.name << " " << inputs << ": " << text_of(answer, "message");
      continue;
    }
    const Value values = values_of(answer);
    std::string wrong = disagreement("numz", *values.find("numz"), row.numz, row.numz_scale, true);
    if (wrong.empty()) wrong = disagreement("denz", *values.find("denz"), row.denz, row.denz_scale, false);
    EXPECT_TRUE(wrong.empty()) << row.name << " " << row.key << " " << inputs << ": " << wrong;
  }
  EXPECT_GT(checked, 0u) << prefix;
}

TEST(HoldEquivalentsOracle, NamedPlantsAgree) {
  expect_oracle_agreement("table/");
}

TEST(HoldEquivalentsOracle, RandomSweepAgrees) {
  expect_oracle_agreement("sweep/");
}

TEST(HoldEquivalentsOracle, RandomSweepOfMultiplePolesAgrees) {
  expect_oracle_agreement("clusters/");
}

}  // namespace hold_equivalents_oracle_test
