// The four Riccati capabilities on random well-posed problems (controllable or observable pairs,
// positive definite weights, positive variances) against GNU Octave's care and dare
// (tests/oracles/control_golden.m writes tests/golden/control_riccati_sweep.txt from a fixed
// seed). Every case must be solved, with the gain within 1e-8 of the size of Octave's. Then
// ill-conditioned problems against an 80-digit Newton solution
// (tests/oracles/riccati_conditioning_golden.py writes tests/golden/control_riccati_conditioning.txt),
// and the proof's sweeps of fresh seeds and of the scales of Q and R against it at 120 digits
// (tests/oracles/riccati_proof_golden.py writes control_riccati_fresh_seeds.txt and
// control_riccati_scales.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"
#include "twelve_digits.h"

namespace riccati_sweep_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr double kGainRelative = 1e-8;
// On the dlqr and discrete-filter cases whose P reaches 1e7 to 1e10 Octave's P is itself off by
// up to 2.3e-7 of its size (against a 60-digit Newton solution of the same equation; ours stays
// within 1e-9), so P is held to a looser bound than the gain.
constexpr double kSolutionRelative = 1e-6;
// case_430: Octave's gain differs from the 60-digit solution by 1.5e-8 of its size, ours by
// 1e-12.
const std::map<std::string, double> kLooserGain = {{"case_430", 1e-7}};

struct SweepCase {
  std::string name, key, A, B, Q, R, gain, P;
};

std::vector<SweepCase> read_sweep(std::string_view file = "control_riccati_sweep.txt") {
  std::vector<SweepCase> cases;
  for (std::vector<std::string>& f : golden_rows(file, 8)) {
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return cases;
}

// The input names of each capability, in the order A, B, Q, R of the golden file.
std::string inputs_of(const SweepCase& c) {
  const bool filter = c.key == "ctrl_kalman_bucy" || c.key == "ctrl_discrete_kalman_gain";
  const char* b = filter ? "C" : "B";
  const char* q = c.key == "ctrl_kalman_bucy" ? "W" : "Q";
  const char* r = c.key == "ctrl_kalman_bucy" ? "V" : "R";
  return std::string(R"({"A":)") + c.A + R"(,")" + b + R"(":)" + c.B + R"(,")" + q + R"(":)" + c.Q + R"(,")" +
         r + R"(":)" + c.R + "}";
}

// The outputs that hold each capability's gain and Riccati solution.
const char* gain_name(const std::string& key) {
  return key == "ctrl_kalman_bucy" ? "L" : "K";
}
const char* solution_name(const std::string& key) {
  return key == "ctrl_discrete_kalman_gain" ? "P_prior" : "P";
}

void flatten(const Value& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const Value& item : v.items()) flatten(item, out);
  } else {
    out.push_back(v.to_double().value_or(NAN));
  }
}

// Same number of entries, each within `relative` of the largest expected entry.
bool agrees(const Value& got, const std::string& expected_text, double relative) {
  std::vector<double> have, want;
  flatten(got, have);
  flatten(parse(expected_text), want);
  if (have.size() != want.size()) return false;
  double scale = 0.0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!(std::fabs(have[i] - want[i]) <= relative * scale)) return false;
  return true;
}

// What is wrong with our answer to one case, or nothing.
std::string disagreement(const SweepCase& c) {
  const std::string inputs = inputs_of(c);
  const Value answer = solve(c.key, inputs);
  const std::string which = c.name + " " + c.key + " " + inputs;
  if (text_of(answer, "outcome") != "SOLVED") return which + ": " + ob::json::write(answer);
  const Value values = values_of(answer);
  const auto looser = kLooserGain.find(c.name);
  const double gain_bound = looser == kLooserGain.end() ? kGainRelative : looser->second;
  const Value& gain = *values.find(gain_name(c.key));
  const Value& P = *values.find(solution_name(c.key));
  if (!agrees(gain, c.gain, gain_bound))
    return which + "\n  gain " + ob::json::write(gain) + "\n  want " + c.gain;
  if (!agrees(P, c.P, kSolutionRelative)) return which + "\n  P " + ob::json::write(P) + "\n  want " + c.P;
  return "";
}

TEST(RiccatiSweep, EveryCaseAgreesWithOctave) {
  const std::vector<SweepCase> cases = read_sweep();
  std::map<std::string, int> per_key;
  for (const SweepCase& c : cases) ++per_key[c.key];
  for (const char* key : {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"})
    ASSERT_GE(per_key[key], 200) << key;
  for (const SweepCase& c : cases)
    if (std::string problem = disagreement(c); !problem.empty()) ADD_FAILURE() << problem;
}

// Same number of entries, each the expected value as the answers show it: its 12 digits however
// far below the largest entry, 0.0 only for an exact 0 (an entry of `expected_text` is either an
// oracle's nearest double, rounded here, or its 12 digits already).
bool shows_the_digits(const Value& got, const std::string& expected_text) {
  std::vector<double> have, want;
  flatten(got, have);
  flatten(parse(expected_text), want);
  if (have.size() != want.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!(have[i] == ob::testing::twelve_digits(want[i]))) return false;
  return true;
}

const std::string kNotProven =
    "the Riccati equation could not be solved for these matrices: the solution is not proven to the digits "
    "shown";

// One row against the oracle: refused (with the proof's message), or answered with every entry of
// the gain and of P its correctly rounded 12 digits, within a second of processor time.
struct Outcome {
  bool answered = false;
  std::string wrong;  // what is wrong with the row's outcome, if anything
};

Outcome outcome_of(const SweepCase& c) {
  const auto start = ob::testing::ThreadCpuClock::now();
  const Value answer = solve(c.key, inputs_of(c));
  const std::string which = c.name + " " + c.key + " " + inputs_of(c);
  if (ob::testing::ThreadCpuClock::now() - start > std::chrono::seconds(1))
    return {false, which + ": over a second of processor time"};
  if (text_of(answer, "outcome") != "SOLVED") {
    if (text_of(answer, "message").find(kNotProven) == std::string::npos)
      return {false, which + ": " + ob::json::write(answer)};
    return {false, ""};
  }
  const Value values = values_of(answer);
  if (!shows_the_digits(*values.find(gain_name(c.key)), c.gain) ||
      !shows_the_digits(*values.find(solution_name(c.key)), c.P))
    return {true, which + "\n  " + ob::json::write(values) + "\n  want " + c.gain + "\n  and " + c.P};
  return {true, ""};
}

// Estimators whose slow mode pair is a million times slower than the rest, discrete regulators
// with a nearly uncontrollable unstable pair (P from 1e6 to 1e21), and the gain_digits_* and
// update_gain_* rows, pairs of every form whose gain the Newton corrections' estimate once let
// through off in its last digits (by up to 1.6e-8, and 5.4e-2 for the update gain formed from P
// rounded to doubles), and the spread_poles_* rows, closed loops with a pole more than 2^100
// slower or faster than the doubling's Cayley shift (B of 1e150, A of 2e-150 or 1e-300), once
// refused as not proven, and the range_end_* rows, an update gain of 1e-301 beside P of 1 and a
// plant with every input near 1e-300 (both once refused as not proven), and a gain of -2.5e-151
// that cancels between entries of P of 8e300 (once refused after more than a second): every one
// is answered, each entry of K (or the update gain) and P its 80-digit value correctly rounded to
// 12 digits. No step of the solve is a library routine, so the outcome is the same on every
// machine.
TEST(RiccatiConditioning, SlowModesAndNearlyUncontrollablePairsAnswerTheirOwnDigits) {
  const std::vector<SweepCase> cases = read_sweep("control_riccati_conditioning.txt");
  ASSERT_EQ(cases.size(), 156u);
  for (const SweepCase& c : cases) {
    // Its P12, -1.57e-600 at 700 digits (the oracle's nearest double -0.0), is no zero: out of range.
    if (c.name == "range_end_huge_output") {
      expect_refused(Refused{c.key.c_str(), inputs_of(c).c_str(), kOutOfRange});
      continue;
    }
    const Outcome o = outcome_of(c);
    EXPECT_TRUE(o.answered) << c.name;
    if (!o.wrong.empty()) ADD_FAILURE() << o.wrong;
  }
}

// Textbook discrete regulators and filters of small integer models, pure delays (singular A) and
// decoupled states among them, whose solutions hold exact zeros in P or the gain and closed loops
// with poles at exactly 0 (tests/oracles/textbook_discrete_riccati_golden.py, 120 digits): every
// one is answered with its digits, an exact zero as 0.0, within a second of processor time. Such
// a zero has no relative ball: it is proven 0 where the equation keeps it 0 (proof.h).
TEST(RiccatiTextbook, PureDelaysAndDecoupledStatesAnswerTheirDigits) {
  const std::vector<SweepCase> cases = read_sweep("control_riccati_textbook.txt");
  ASSERT_EQ(cases.size(), 131u);
  int with_zeros = 0;
  for (const SweepCase& c : cases) {
    const Outcome o = outcome_of(c);
    EXPECT_TRUE(o.answered) << c.name;
    if (!o.wrong.empty()) ADD_FAILURE() << o.wrong;
    std::vector<double> entries;
    flatten(parse(c.gain), entries);
    flatten(parse(c.P), entries);
    if (std::ranges::find(entries, 0.0) != entries.end()) ++with_zeros;
  }
  EXPECT_EQ(with_zeros, 71);
}

// The rows of the proof's sweeps: a SweepCase with its sensitivity, the largest relative move of
// an entry under relative 1e-15 moves of the inputs.
struct SensitiveCase {
  SweepCase c;
  double sensitivity;
};

std::vector<SensitiveCase> read_sensitive(std::string_view file) {
  std::vector<SensitiveCase> cases;
  for (std::vector<std::string>& f : golden_rows(file, 9))
    cases.push_back({{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}, std::strtod(f[8].c_str(), nullptr)});
  return cases;
}

// Whose 12 digits the inputs determine: 1e-15 moves of them move no entry by a unit in its
// twelfth digit.
constexpr double kDetermined = 1e-12;

struct Tally {
  int answered = 0, refused = 0, determined_refused = 0;
};

Tally tally(const std::vector<SensitiveCase>& cases) {
  Tally t;
  for (const SensitiveCase& s : cases) {
    const Outcome o = outcome_of(s.c);
    if (!o.wrong.empty()) ADD_FAILURE() << o.wrong;
    ++(o.answered ? t.answered : t.refused);
    if (!o.answered && s.sensitivity < kDetermined) {
      ++t.determined_refused;
      ADD_FAILURE() << "refused though determined (sensitivity " << s.sensitivity << "): " << s.c.name;
    }
  }
  return t;
}

// Nearly uncontrollable and nearly unobservable problems of every Riccati capability from seeds
// that no other golden row uses (the generators of the conditioning golden; P up to about 1e20):
// no answered entry is off its 12-digit rounding, and every problem the inputs determine is
// answered. All 600 are answered, though 1e-15 moves of the inputs move an entry of 579 of them
// by more than a unit in its twelfth digit: the digits shown are those of the inputs as given.
TEST(RiccatiProofSweep, FreshSeedsAnswerTheirDigitsOrRefuse) {
  const std::vector<SensitiveCase> cases = read_sensitive("control_riccati_fresh_seeds.txt");
  ASSERT_EQ(cases.size(), 600u);
  const Tally t = tally(cases);
  EXPECT_EQ(t.answered, 600);
}

// Expensive and cheap control: plants of order 2 to 6 with R from 1e-40 to 1e40, and with Q
// scaled from 1e-40 to 1e40 at R = 1. P scales with them over 80 orders of magnitude while the
// gain tends to its limits; every one of these problems has its 12 digits determined by its
// inputs and is answered with them.
TEST(RiccatiProofSweep, EveryScaleOfQAndRIsAnswered) {
  const std::vector<SensitiveCase> cases = read_sensitive("control_riccati_scales.txt");
  ASSERT_EQ(cases.size(), 312u);
  const Tally t = tally(cases);
  EXPECT_EQ(t.refused, 0);
}

// Solutions past the ends of the doubles, by a 60-digit Newton solution: P of 2.7e399 (B of 2e-200
// on an unstable mode) beside a gain of 5e199 whose digits its balls never decided, and a dlqr gain
// of -2e-308 beside P of 2.4e307 (B of 1e308), below the normal doubles, whose poles' search ran
// out the request's work: both were refused as beyond the work. Each is refused by the range rule
// within a second of processor time.
TEST(RiccatiRangeEnds, SolutionsPastTheDoublesAreRefusedByTheRangeRule) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ctrl_lqr", R"({"A":[[-2,-3],[-3,-3]],"B":[-2e-200,0],"Q":[[1,0],[0,2]],"R":1})"},
      {"ctrl_dlqr", R"({"A":[[2,1],[0,-1]],"B":[-1e308,2],"Q":[[1,0],[0,3]],"R":1})"},
  };
  for (const auto& [key, inputs] : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const Value answer = solve(key, inputs);
    EXPECT_LE(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << key << " " << inputs;
    EXPECT_NE(text_of(answer, "message").find(kOutOfRange), std::string::npos)
        << key << " " << inputs << ": " << ob::json::write(answer);
  }
}

}  // namespace riccati_sweep_test
