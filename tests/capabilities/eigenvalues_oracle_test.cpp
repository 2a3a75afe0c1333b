// The eigenvalues that ctrl_ss_eigenvalues and ctrl_state_feedback_poles report against the
// eigenvalues of the matrix of doubles (A, or A - B K formed exactly) by a 120-digit QR iteration
// (tests/oracles/eigenvalues_golden.py writes tests/golden/control_eigenvalues.txt from a fixed
// seed): matrices of order 1 to 6 with well-separated, clustered, repeated, defective, spread and
// purely imaginary eigenvalues, symmetric and far from normal, and the closed loops of the
// Riccati golden's problems with their printed gains. Each eigenvalue is held to the 12 digits it
// is shown with, and beyond them to what its condition allows (a defective eigenvalue of a
// rounded matrix moves by the square root of the rounding and more).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "shown_eigenvalues.h"
#include "solve_answers.h"

namespace {

using namespace ob::capability_tests;
using ob::json::Value;

struct EigenvalueCase {
  std::string name, key, inputs, eigenvalues, allowances;
};

std::string disagreement(const EigenvalueCase& c) {
  const Value answer = solve(c.key, c.inputs);
  const std::string which = c.name + " " + c.key + " " + c.inputs;
  if (text_of(answer, "outcome") != "SOLVED") return which + ": " + ob::json::write(answer);
  const Value values = values_of(answer);
  const Value& shown = *values.find(c.key == "ctrl_ss_eigenvalues" ? "eigenvalues" : "poles");
  const std::string fault =
      eigenvalue_fault(shown, golden_complex(c.eigenvalues), golden_numbers(c.allowances));
  if (fault.empty()) return "";
  return which + "\n  " + fault + "\n  shown " + ob::json::write(shown) + "\n  want  " + c.eigenvalues;
}

TEST(Eigenvalues, EveryEigenvalueShownToItsTwelveDigitsOrItsCondition) {
  std::map<std::string, int> per_key;
  for (const std::vector<std::string>& f : golden_rows("control_eigenvalues.txt", 5)) {
    const EigenvalueCase c{f[0], f[1], f[2], f[3], f[4]};
    ++per_key[c.key];
    if (std::string problem = disagreement(c); !problem.empty()) ADD_FAILURE() << problem;
  }
  EXPECT_GE(per_key["ctrl_ss_eigenvalues"], 300);
  EXPECT_GE(per_key["ctrl_state_feedback_poles"], 600);
}

}  // namespace
