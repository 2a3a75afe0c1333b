// The zero- and first-order hold equivalents end to end against an oracle computed at 200 digits
// (tests/oracles/c2d_hold_golden.py writes tests/golden/control_c2d_holds.txt): named plants,
// unstable ones above all, whose small coefficients the recursion over e^(A T) in doubles once
// lost, a random sweep of stable and unstable plants for each hold, and a random sweep of plants
// with a pole of multiplicity two to four, whose single estimates the root search gives inexactly.
//
// A second file (tests/oracles/c2d_hold_sweep_golden.py writes control_c2d_hold_sweep.txt) holds
// the holds over their whole range: plants sampled fast (max |p| T down to 1e-6), orders to 8,
// poles of multiplicity to 8 and spreads to 1e7. There every coefficient whose condition (its
// relative change under 1e-15 changes of the inputs, over 1e-15) is at most 1e6 is held to 1e-9
// of itself.
//
// Tolerance of the first file: every coefficient within 1e-9 of the larger of its true value and
// 1e-4 of its scale (the same coefficient with every term taken by magnitude, which the file
// gives with it; for a repeated pole, every group of equal poles' share): a coefficient whose
// terms cancel cannot be had in doubles to better than about 1e-16 of them. A numerator coefficient at most
// 1e-13 of the largest one may come back as 0.0, the cleaning of negligible entries that every discretization
// applies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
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
constexpr double kWellConditioned = 1e6;

struct OracleRow {
  std::string name, key, num, den, T;
  std::vector<double> numz, denz;
  // Each coefficient's scale (control_c2d_holds.txt) or condition (control_c2d_hold_sweep.txt).
  std::vector<double> numz_measure, denz_measure;
};

std::vector<double> numbers(const std::string& list) {
  const Value parsed = parse(list);
  std::vector<double> out;
  for (const Value& item : parsed.items()) out.push_back(*item.to_double());
  return out;
}

std::vector<OracleRow> oracle_rows(const char* file = "control_c2d_holds.txt") {
  std::vector<OracleRow> rows;
  for (const std::vector<std::string>& f : golden_rows(file, 9)) {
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

std::string inputs_of(const OracleRow& row) {
  return R"({"num":)" + row.num + R"(,"den":)" + row.den + R"(,"T":)" + row.T + "}";
}

// The values of the row's answer, or nothing (a failure added) when it was not solved.
std::optional<Value> solved_values(const OracleRow& row) {
  const Value answer = solve(row.key, inputs_of(row));
  if (text_of(answer, "outcome") == "SOLVED") return values_of(answer);
  ADD_FAILURE() << row.name << " " << inputs_of(row) << ": " << text_of(answer, "message");
  return std::nullopt;
}

// Every row whose name starts with `prefix` solved and within the tolerance.
void expect_oracle_agreement(const std::string& prefix) {
  std::size_t checked = 0;
  for (const OracleRow& row : oracle_rows()) {
    if (row.name.rfind(prefix, 0) != 0) continue;
    ++checked;
    const std::optional<Value> values = solved_values(row);
    if (!values) continue;
    std::string wrong = disagreement("numz", *values->find("numz"), row.numz, row.numz_measure, true);
    if (wrong.empty()) wrong = disagreement("denz", *values->find("denz"), row.denz, row.denz_measure, false);
    EXPECT_TRUE(wrong.empty()) << row.name << " " << row.key << " " << inputs_of(row) << ": " << wrong;
  }
  EXPECT_GT(checked, 0u) << prefix;
}

// The first coefficient of a well-conditioned one off by more than 1e-9 of itself, described;
// empty when all agree. A numerator coefficient at most 1e-13 of the largest may be 0.0.
std::string own_size_disagreement(const char* output, const Value& got, const std::vector<double>& want,
                                  const std::vector<double>& condition, bool cleaned, std::size_t& held) {
  if (!got.is_array() || got.items().size() != want.size())
    return std::string(output) + " has the wrong length";
  double largest = 0.0;
  for (double w : want) largest = std::max(largest, std::fabs(w));
  for (std::size_t k = 0; k < want.size(); ++k) {
    if (!(condition[k] <= kWellConditioned)) continue;
    ++held;
    const double g = *got.items()[k].to_double();
    if (cleaned && g == 0.0 && std::fabs(want[k]) <= kCleaned * largest * (1 + 1e-9)) continue;
    if (!(std::fabs(g - want[k]) <= kRelative * std::fabs(want[k]))) {
      std::ostringstream text;
      text.precision(17);
      text << output << "[" << k << "] is " << g << ", the oracle's " << want[k];
      return text.str();
    }
  }
  return "";
}

// Every row of the whole-range file whose name starts with `prefix` solved, each
// well-conditioned coefficient within 1e-9 of itself; returns how many coefficients were held.
std::size_t expect_agreement_per_coefficient(const std::string& prefix) {
  std::size_t held = 0, rows = 0;
  for (const OracleRow& row : oracle_rows("control_c2d_hold_sweep.txt")) {
    if (row.name.rfind(prefix, 0) != 0) continue;
    ++rows;
    const std::optional<Value> values = solved_values(row);
    if (!values) continue;
    std::string wrong =
        own_size_disagreement("numz", *values->find("numz"), row.numz, row.numz_measure, true, held);
    if (wrong.empty())
      wrong = own_size_disagreement("denz", *values->find("denz"), row.denz, row.denz_measure, false, held);
    EXPECT_TRUE(wrong.empty()) << row.name << " " << row.key << " " << inputs_of(row) << ": " << wrong;
  }
  EXPECT_GT(rows, 0u) << prefix;
  return held;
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

// 1/((s + 1) ... (s + 7)) at 10 kHz and other plants sampled fast, whose numerators the
// recursion in doubles formed as a difference of two characteristic polynomials (cancelling
// about (|p| T)^n); seven- and eightfold poles at |p| T from 7.5 to 16, whose smallest
// denominator coefficients came out with the wrong sign.
TEST(HoldEquivalentsOracle, FastSampledPlantsAndManyfoldPolesAgreePerCoefficient) {
  EXPECT_GT(expect_agreement_per_coefficient("table/"), 0u);
}

// Orders 1 to 8, max |p| T from 1e-6 to 19.5, multiplicities 1 to 8, spreads to 1e7, at every
// time unit: well-conditioned coefficients are nearly all of them.
TEST(HoldEquivalentsOracle, WholeRangeSweepAgreesPerCoefficient) {
  const std::size_t held = expect_agreement_per_coefficient("sweep/");
  EXPECT_GT(held, 4000u);
}

}  // namespace hold_equivalents_oracle_test
