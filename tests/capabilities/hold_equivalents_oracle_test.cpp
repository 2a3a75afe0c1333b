// The zero- and first-order hold equivalents end to end against an oracle computed at 200 digits
// (tests/oracles/c2d_hold_golden.py writes tests/golden/control_c2d_holds.txt): named plants,
// unstable ones above all, whose small coefficients the recursion over e^(A T) in doubles once
// lost, a random sweep of stable and unstable plants for each hold, and a random sweep of plants
// with a pole of multiplicity two to four, whose single estimates the root search gives inexactly.
//
// A second file (tests/oracles/c2d_hold_sweep_golden.py writes control_c2d_hold_sweep.txt) holds
// the holds over their whole range: plants sampled fast (max |p| T down to 1e-6), orders to 8,
// poles of multiplicity to 8 and spreads to 1e7.
//
// Both files give every coefficient as the 12 digits its exact value shows (a numerator
// coefficient at most 1e-13 of the largest as 0.0): the answers are decided on the exact inputs,
// so each must show exactly those digits, however its terms cancel.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "solve_answers.h"

namespace hold_equivalents_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

struct OracleRow {
  std::string name, key, num, den, T;
  std::vector<double> numz, denz;
};

std::vector<double> numbers(const std::string& list) {
  const Value parsed = parse(list);
  std::vector<double> out;
  for (const Value& item : parsed.items()) out.push_back(*item.to_double());
  return out;
}

std::vector<OracleRow> oracle_rows(const char* file) {
  std::vector<OracleRow> rows;
  for (const std::vector<std::string>& f : golden_rows(file, 7))
    rows.push_back({f[0], f[1], f[2], f[3], f[4], numbers(f[5]), numbers(f[6])});
  return rows;
}

// The first coefficient that does not show the oracle's digits, described; empty when all do.
std::string disagreement(const char* output, const Value& got, const std::vector<double>& want) {
  if (!got.is_array() || got.items().size() != want.size())
    return std::string(output) + " has the wrong length";
  for (std::size_t k = 0; k < want.size(); ++k) {
    const double g = *got.items()[k].to_double();
    if (g != want[k]) {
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

// Every row of `file` whose name starts with `prefix` solved, showing the oracle's digits.
void expect_oracle_digits(const char* file, const std::string& prefix) {
  std::size_t checked = 0;
  for (const OracleRow& row : oracle_rows(file)) {
    if (row.name.rfind(prefix, 0) != 0) continue;
    ++checked;
    const Value answer = solve(row.key, inputs_of(row));
    if (text_of(answer, "outcome") != "SOLVED") {
      ADD_FAILURE() << row.name << " " << inputs_of(row) << ": " << text_of(answer, "message");
      continue;
    }
    const Value values = values_of(answer);
    std::string wrong = disagreement("numz", *values.find("numz"), row.numz);
    if (wrong.empty()) wrong = disagreement("denz", *values.find("denz"), row.denz);
    EXPECT_TRUE(wrong.empty()) << row.name << " " << row.key << " " << inputs_of(row) << ": " << wrong;
  }
  EXPECT_GT(checked, 0u) << prefix;
}

constexpr const char* kHolds = "control_c2d_holds.txt";
constexpr const char* kWholeRange = "control_c2d_hold_sweep.txt";

TEST(HoldEquivalentsOracle, NamedPlantsShowTheirDigits) {
  expect_oracle_digits(kHolds, "table/");
}

TEST(HoldEquivalentsOracle, RandomSweepShowsItsDigits) {
  expect_oracle_digits(kHolds, "sweep/");
}

TEST(HoldEquivalentsOracle, RandomSweepOfMultiplePolesShowsItsDigits) {
  expect_oracle_digits(kHolds, "clusters/");
}

// 1/((s + 1) ... (s + 7)) at 10 kHz and other plants sampled fast, whose numerators the
// recursion in doubles formed as a difference of two characteristic polynomials (cancelling
// about (|p| T)^n); seven- and eightfold poles at |p| T from 7.5 to 16, whose smallest
// denominator coefficients came out with the wrong sign.
TEST(HoldEquivalentsOracle, FastSampledPlantsAndManyfoldPolesShowTheirDigits) {
  expect_oracle_digits(kWholeRange, "table/");
}

// Orders 1 to 8, max |p| T from 1e-6 to 19.5, multiplicities 1 to 8, spreads to 1e7, at every
// time unit.
TEST(HoldEquivalentsOracle, WholeRangeSweepShowsItsDigits) {
  expect_oracle_digits(kWholeRange, "sweep/");
}

}  // namespace hold_equivalents_oracle_test
