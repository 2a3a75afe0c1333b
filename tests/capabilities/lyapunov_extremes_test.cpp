// The Lyapunov equations, Gramians and H2 norms solved in exact fractions at the extremes of the
// double range, against the exact solutions (tests/oracles/lyapunov_extremes_golden.py writes
// tests/golden/control_lyapunov_extremes.txt from fixed seeds: sympy's fraction-free solve of the
// Kronecker system of the doubles given): uniform scales from 1e-300 to 1e300, entries of widely
// different exponents in one matrix, subnormal entries, sparse systems of the widest spreads and
// H2 norms of poles from 1e-150 to 1e100; and triangular matrices of the widest spreads
// (tests/oracles/triangular_lyapunov_golden.py writes tests/golden/control_lyapunov_triangular.txt
// the same way), solved by substitution. An exact solve costs by the length of its fractions,
// which grows with the spread of the exponents; it is charged as it runs, so every request,
// answered or refused, takes less than a second of processor time as a solve and as a figures
// request, a sparse or triangular system is answered however wide its spread, and a request whose
// exact solve would take longer is refused in the words of every certified routine. Stability is
// read from the true roots of A's exact characteristic polynomial as the pages show them: a real
// part at most 1e-12 of its root's modulus is 0.0 and so not left of the axis, a modulus rounded
// to 12 digits must lie below 1 (tests/oracles/lyapunov_boundary_golden.py writes
// tests/golden/control_lyapunov_boundary.txt from 60-digit roots, each case's exact side checked
// as well), so an A a hair from the boundary is refused on either side of it, never one on or
// beyond it solved; the eigenvalue page's verdict and the Gramian's test of A read the same
// eigenvalues, each to its own digits (none made 0 beside larger ones).

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "framework/model_record.h"
#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace {

using namespace ob::capability_tests;
using ob::testing::ThreadCpuClock;

constexpr const char* kPastBudget =
    "the answer cannot be certified to the digits shown within the work one request may take";

// A ctrl_ss_eigenvalues row holds the verdict alone: the answer's `stable` must be the row's.
void expect_verdict(const std::vector<std::string>& f) {
  const ob::json::Value answer = solve(f[1], f[2]);
  ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << f[0] << " " << f[2];
  const ob::json::Value got = values_of(answer);
  const ob::json::Value want = parse(f[3]);
  ASSERT_NE(got.find("stable"), nullptr) << f[0];
  EXPECT_EQ(ob::json::write(*got.find("stable")), ob::json::write(*want.find("stable")))
      << f[0] << " " << f[2];
}

// Each row of a golden file answered as it shows (a solution with a nonzero entry below the normal
// doubles is out of range: the row holds the refusal's text), each
// within a second of processor time; the rows per capability.
std::map<std::string, int> expect_rows_answered_quickly(const char* file) {
  std::map<std::string, int> per_key;
  for (const std::vector<std::string>& f : golden_rows(file, 4)) {
    ++per_key[f[1]];
    const auto start = ThreadCpuClock::now();
    if (f[3].front() == '"')
      expect_refused(Refused{f[1].c_str(), f[2].c_str(), f[3].substr(1, f[3].size() - 2).c_str()});
    else if (f[1] == "ctrl_ss_eigenvalues")
      expect_verdict(f);
    else
      expect_solved(Solved{f[1].c_str(), f[2].c_str(), f[3].c_str()});
    EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::seconds(1)) << f[0] << " " << f[1];
  }
  return per_key;
}

TEST(LyapunovExtremes, EveryEntryIsTheExactSolutionRoundedAndQuick) {
  std::map<std::string, int> per_key = expect_rows_answered_quickly("control_lyapunov_extremes.txt");
  for (const char* key :
       {"ctrl_lyapunov", "ctrl_discrete_lyapunov", "ctrl_ctrb_gramian", "ctrl_obsv_gramian"})
    EXPECT_GE(per_key[key], 10) << key;
  EXPECT_GE(per_key["ctrl_h2_norm"], 6);
}

// The processor time of the request solved and its figures drawn, as the developer tool's
// figures command takes them.
std::chrono::nanoseconds figures_time(const std::string& request) {
  const auto start = ThreadCpuClock::now();
  ob::core::engine_solve_json(ob::control::model(), request);
  ob::figures::figure_entry(ob::control::model, request);
  return ThreadCpuClock::now() - start;
}

std::string request_of(const std::string& key, const std::string& inputs) {
  return R"({"key":")" + key + R"(","inputs":)" + inputs + "}";
}

// The sparse systems and the H2 norms of the table again as figures requests, whose live figures
// solve the request again at each point they sample: each within the same second.
TEST(LyapunovExtremes, SparseSystemsAndH2NormsDrawTheirFiguresQuickly) {
  int drawn = 0;
  for (const std::vector<std::string>& f : golden_rows("control_lyapunov_extremes.txt", 4)) {
    if (f[0].rfind("sparse_", 0) != 0 && f[0].rfind("h2_", 0) != 0) continue;
    ++drawn;
    EXPECT_LT(figures_time(request_of(f[1], f[2])), std::chrono::seconds(1)) << f[0] << " " << f[1];
  }
  EXPECT_GE(drawn, 16);
}

// Eigenvalues 1e-12 to 1e-16 either side of the imaginary axis or the unit circle (pairs, real
// ones, defective ones, dense matrices) and exactly on them: A is solved only where the pages'
// rule reads every eigenvalue inside (a real part shown below 0.0, a modulus shown below 1), so
// the pair -1e-13 +- 3.38j, shown on the axis, is refused; nothing on the boundary or beyond it
// reaches a singular solve. The eigenvalue page and the Gramian read the same eigenvalues, so
// they agree on every A.
TEST(LyapunovExtremes, StabilityIsReadFromTheShownRootsAtTheBoundary) {
  std::map<std::string, int> per_key = expect_rows_answered_quickly("control_lyapunov_boundary.txt");
  EXPECT_GE(per_key["ctrl_lyapunov"], 40);
  EXPECT_GE(per_key["ctrl_discrete_lyapunov"], 40);
  EXPECT_EQ(per_key["ctrl_ss_eigenvalues"], per_key["ctrl_lyapunov"] + per_key["ctrl_discrete_lyapunov"]);
  EXPECT_EQ(per_key["ctrl_ctrb_gramian"], per_key["ctrl_ss_eigenvalues"]);
}

// Triangular A, upper and lower, as given and as the controllability Gramian transposes them:
// chains alternating about 1e300 and 1e-300, whose Kronecker systems fill in as they are
// eliminated (the 6 x 6 one passed the budget so), and full triangles of diagonals from 1e-300 to
// 1e300. Solved by substitution, each is answered within the second, as a solve and as figures.
TEST(LyapunovExtremes, TriangularSystemsAreAnsweredQuickly) {
  std::map<std::string, int> per_key = expect_rows_answered_quickly("control_lyapunov_triangular.txt");
  for (const char* key :
       {"ctrl_lyapunov", "ctrl_discrete_lyapunov", "ctrl_ctrb_gramian", "ctrl_obsv_gramian"})
    EXPECT_GE(per_key[key], 8) << key;
  for (const std::vector<std::string>& f : golden_rows("control_lyapunov_triangular.txt", 4))
    EXPECT_LT(figures_time(request_of(f[1], f[2])), std::chrono::seconds(1)) << f[0] << " " << f[1];
}

// 6 x 6 systems whose exact solutions are tens of thousands of bits long: refused where the
// budget runs out, within the same second, as a solve and as figures.
TEST(LyapunovExtremes, SolvesPastTheBudgetAreRefusedAtOnce) {
  const std::string identity =
      "[[1,0,0,0,0,0],[0,1,0,0,0,0],[0,0,1,0,0,0],[0,0,0,1,0,0],[0,0,0,0,1,0],[0,0,0,0,0,1]]";
  // A dense A of entries about 0.015 and 1e-301.
  const std::string mixed =
      "[[0.0153,-4e-302,0.0118,7e-302,0.0171,0.0106],[0.0127,0.0192,-9e-302,0.0134,3e-301,0.0111],"
      "[-6e-302,0.0145,0.0163,0.0102,0.0181,-2e-301],[0.0138,5e-302,0.0157,0.0124,-8e-302,0.0199],"
      "[0.0116,0.0169,-3e-302,0.0141,0.0108,6e-302],[9e-302,0.0122,0.0187,-5e-302,0.0131,0.0174]]";
  // 1e-300 times entries in (-1, 1).
  const std::string tiny =
      "[[3.1e-301,-7.2e-301,5.5e-301,-1.9e-301,8.8e-301,-4.4e-301],[6.6e-301,2.3e-301,-9.1e-301,4.7e-301,"
      "-3.8e-301,1.2e-301],[-5.9e-301,8.1e-301,1.7e-301,-6.3e-301,2.9e-301,7.4e-301],[4.2e-301,-2.6e-301,"
      "-7.7e-301,9.5e-301,-1.4e-301,3.3e-301],[-8.4e-301,5.1e-301,3.6e-301,-2.2e-301,6.9e-301,-9.8e-301],"
      "[1.8e-301,-6.1e-301,7.9e-301,4.9e-301,-5.3e-301,2.7e-301]]";
  // -1e300 I with a cycle of 2.3e-308.
  const std::string cycle =
      "[[-1e300,2.3e-308,0,0,0,0],[0,-1e300,2.3e-308,0,0,0],[0,0,-1e300,2.3e-308,0,0],[0,0,0,-1e300,2.3e-308,"
      "0],"
      "[0,0,0,0,-1e300,2.3e-308],[2.3e-308,0,0,0,0,-1e300]]";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ctrl_discrete_lyapunov", R"({"A":)" + mixed + R"(,"Q":)" + identity + "}"},
      {"ctrl_discrete_lyapunov", R"({"A":)" + tiny + R"(,"Q":)" + identity + "}"},
      {"ctrl_ctrb_gramian", R"({"A":)" + cycle + R"(,"B":[1,1,1,1,1,1]})"},
      {"ctrl_obsv_gramian", R"({"A":)" + cycle + R"(,"C":[1,-2,3,-4,5,-6]})"},
  };
  for (const auto& [key, inputs] : cases) {
    const auto start = ThreadCpuClock::now();
    expect_refused(Refused{key.c_str(), inputs.c_str(), kPastBudget});
    EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::seconds(1)) << key;
    EXPECT_LT(figures_time(request_of(key, inputs)), std::chrono::seconds(1)) << key << " figures";
  }
}

// The H2 norm of poles 2e-150, 3e-100, 5e-50, 7e-20, 1.5, 4e20, 6e50 and 8e100: its 64 x 64
// Kronecker system's minors run to tens of thousands of bits, most of a second to solve and more
// than one for its figures; refused within the second, as a solve and as figures.
TEST(LyapunovExtremes, AnH2NormPastTheBudgetIsRefusedAtOnce) {
  const std::string den =
      "[1.0, 8e+100, 4.7999999999999996e+151, 1.92e+172, 2.88e+172, 2.016e+153, 1.0079999999999999e+104, "
      "30240.0, 6.048008557204069e-146]";
  const std::string inputs = R"({"num":[1.0],"den":)" + den + "}";
  const auto start = ThreadCpuClock::now();
  expect_refused(Refused{"ctrl_h2_norm", inputs.c_str(), kPastBudget});
  EXPECT_LT(ThreadCpuClock::now() - start, std::chrono::seconds(1));
  EXPECT_LT(figures_time(request_of("ctrl_h2_norm", inputs)), std::chrono::seconds(1));
}

}  // namespace
