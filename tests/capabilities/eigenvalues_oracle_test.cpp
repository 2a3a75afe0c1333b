// The eigenvalues that ctrl_ss_eigenvalues and ctrl_state_feedback_poles report against the
// eigenvalues of the matrix of doubles (A, or A - B K formed exactly) by a 120-digit QR iteration
// (tests/oracles/eigenvalues_golden.py writes tests/golden/control_eigenvalues.txt from a fixed
// seed): matrices of order 1 to 6 with well-separated, clustered, repeated, defective, spread and
// purely imaginary eigenvalues, symmetric and far from normal, and the closed loops of the
// Riccati golden's problems with their printed gains. Each eigenvalue is held to the 12 digits it
// is shown with, and beyond them to what its condition allows (a defective eigenvalue of a
// rounded matrix moves by the square root of the rounding and more).
//
// Then the roots and eigenvalues as shown against sympy and mpmath at the coefficients' precision
// (tests/oracles/shown_roots_golden.py writes tests/golden/control_shown_roots.txt): integer
// polynomials with roots of every multiplicity to 8, cancelled factors and close roots, and
// matrices with entries from 1e-300 to 1e300, clustered, spread and nearly defective. Every
// shown root equals the oracle's, digit for digit (a characteristic polynomial beyond the floats'
// range refused), and each request takes under a second of processor time. Then roots and
// eigenvalues with a part exactly on a 12-digit tie (tests/oracles/tied_roots_golden.py writes
// tests/golden/control_tied_roots.txt), against the exact parts sympy proves rational.

#include <gtest/gtest.h>

#include <chrono>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "numerics/shown_roots.h"
#include "shown_eigenvalues.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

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

// The shown roots of a coefficient list (decimal integers, highest power first).
std::vector<std::complex<double>> shown_polynomial_roots(const Value& coefficients, std::string& error) {
  std::vector<ob::rt::Rational> ascending;
  const auto& items = coefficients.items();
  for (auto c = items.rbegin(); c != items.rend(); ++c) ascending.emplace_back(c->as_string());
  const auto roots = ob::control::shown_roots(ob::control::ExactPolynomial(ascending));
  std::vector<std::complex<double>> values;
  if (!roots.ok())
    error = roots.error().message;
  else
    for (const ob::control::ShownRoot& r : roots.value()) values.emplace_back(r.re, r.im);
  return values;
}

// The shown eigenvalues of ctrl_ss_eigenvalues as [re, im] pairs.
std::vector<std::complex<double>> shown_eigenvalues(const std::string& inputs, std::string& error) {
  const Value answer = solve("ctrl_ss_eigenvalues", inputs);
  std::vector<std::complex<double>> values;
  if (text_of(answer, "outcome") != "SOLVED") {
    error = ob::json::write(answer);
    return values;
  }
  const Value shown = values_of(answer);
  for (const Value& v : shown.find("eigenvalues")->items()) {
    if (v.is_object())
      values.emplace_back(*v.find("re")->to_double(), *v.find("im")->to_double());
    else
      values.emplace_back(*v.to_double(), 0.0);
  }
  return values;
}

// Every row of a golden file of shown roots, digit for digit and within a second each; the rows
// of each kind counted.
std::map<std::string, int> check_shown_roots(const std::string& golden) {
  std::map<std::string, int> per_kind;
  for (const std::vector<std::string>& f : golden_rows(golden, 4)) {
    ++per_kind[f[1]];
    std::string error;
    const auto start = ob::testing::ThreadCpuClock::now();
    const std::vector<std::complex<double>> shown =
        f[1] == "poly" ? shown_polynomial_roots(parse(f[2]), error) : shown_eigenvalues(f[2], error);
    const auto used = ob::testing::ThreadCpuClock::now() - start;
    EXPECT_LT(used, std::chrono::seconds(1)) << f[0];
    if (f[3] == "\"refused\"") {
      EXPECT_NE(error.find("the result is out of the floating-point range"), std::string::npos)
          << f[0] << error;
      continue;
    }
    const std::vector<std::complex<double>> want = golden_complex(f[3]);
    if (!error.empty() || shown != want) {
      std::string text;
      for (const auto& z : shown)
        text += "[" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + "] ";
      ADD_FAILURE() << f[0] << " " << f[2] << "\n  shown " << text << error << "\n  want  " << f[3];
    }
  }
  return per_kind;
}

TEST(ShownRoots, EveryRootDigitForDigitWithinASecond) {
  std::map<std::string, int> per_kind = check_shown_roots("control_shown_roots.txt");
  EXPECT_GE(per_kind["poly"], 70);
  EXPECT_GE(per_kind["matrix"], 60);
}

// A part exactly on a tie of its twelfth digit is proven there and shown rounded to even, never
// refused: pairs with the real part, the imaginary part or both on a tie, real roots on ties,
// two roots on a tie closer than their twelfth digit, polynomials at every decimal scale and
// matrices of doubles.
TEST(ShownRoots, PartsOnATieShownRoundedToEven) {
  std::map<std::string, int> per_kind = check_shown_roots("control_tied_roots.txt");
  EXPECT_GE(per_kind["poly"], 55);
  EXPECT_GE(per_kind["matrix"], 45);
}

}  // namespace
