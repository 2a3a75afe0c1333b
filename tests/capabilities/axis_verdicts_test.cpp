// Every page that judges a polynomial's roots against the imaginary axis, on polynomials whose
// roots lie 1e-12 to 1e-16 either side of it (pairs, real roots, both) and exactly on it (simple,
// repeated, at the origin): tests/oracles/axis_verdicts_golden.py writes
// tests/golden/control_axis_verdicts.txt from the 60-digit roots of the exact polynomial, tidied
// as the pages show them (a real part at most 1e-12 of its root's modulus is 0.0, a root
// negligible beside the others is 0) and judged with the pages' bands (an axis pole within
// 1e-9 max(1, |p|)). A real part a hair from the axis is thus read as on it, whichever side the
// doubles put it: the pole stability, the PID loop, the eigenvalues of the companion matrix, the
// DC gain and the Nyquist counts agree with the oracle and so with each other. The Routh array
// alone counts the exact roots. The sensitivity peak and the steady-state error judge a unity
// loop's D + N summed exactly, by its Routh array: two loops a hair either side, where the float
// sum would round a coefficient across the axis.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace {

using namespace ob::capability_tests;
using ob::testing::ThreadCpuClock;

// The answer shows every value the row names, as the row has it (the poles' tidied list is the
// pole golden's to test).
void expect_named_values(const std::vector<std::string>& f) {
  const ob::json::Value answer = solve(f[1], f[2]);
  ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << f[0] << " " << f[1] << " " << ob::json::write(answer);
  const ob::json::Value got = values_of(answer);
  const ob::json::Value named = parse(f[3]);
  for (const auto& [name, want] : named.members()) {
    const ob::json::Value* value = got.find(name);
    ASSERT_NE(value, nullptr) << f[0] << " " << f[1] << " " << name;
    EXPECT_EQ(ob::json::write(*value), ob::json::write(want)) << f[0] << " " << f[1] << " " << name;
  }
}

TEST(AxisVerdicts, EveryPageReadsARootAHairFromTheAxisAsOnIt) {
  std::map<std::string, int> per_key;
  for (const std::vector<std::string>& f : golden_rows("control_axis_verdicts.txt", 4)) {
    ++per_key[f[1]];
    const auto start = ThreadCpuClock::now();
    if (f[3].front() == '"')
      expect_refused(Refused{f[1].c_str(), f[2].c_str(), f[3].substr(1, f[3].size() - 2).c_str()});
    else
      expect_named_values(f);
    EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::seconds(1)) << f[0] << " " << f[1];
  }
  for (const char* key :
       {"ctrl_pole_stability", "ctrl_pid_closed_loop", "ctrl_ss_eigenvalues", "ctrl_dc_gain", "ctrl_nyquist"})
    EXPECT_EQ(per_key[key], 41) << key;
  EXPECT_GE(per_key["ctrl_routh_hurwitz"], 25);
  for (const char* key : {"ctrl_sensitivity_peak", "ctrl_error_constants"}) EXPECT_EQ(per_key[key], 2) << key;
}

}  // namespace
