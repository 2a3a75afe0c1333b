// Our matrix and state-space numerics against a second oracle: golden files written by GNU Octave
// and its control package (tests/oracles/control_golden.sh), whose algorithms differ from ours
// (companion eigenvalues, Pade approximants, Schur methods). Every result must agree within 1e-9
// of the size of the expected result: the largest entry of the matrix or vector, or the largest
// root. Octave's lyap(A, Q) and dlyap(A, Q) solve A X + X A' + Q = 0 and A X A' - X + Q = 0, so
// the generator calls them with A' to write the solutions of our equations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_exponential.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/rounded_entries.h"
#include "matrix_test_support.h"
#include "named_results.h"
#include "numerics/hold_equivalent.h"
#include "numerics/root_list.h"
#include "runtime/convert.h"
#include "runtime/text_forms.h"

namespace ob::control {
namespace control_golden_test {

using namespace testing;

constexpr double kRelative = 1e-9;

struct GoldenCase {
  std::string name;
  std::vector<rt::PyValue> fields;  // every field after the name, read as a literal
};

std::vector<GoldenCase> read_golden(const std::string& file) {
  std::ifstream in(std::string(OB_GOLDEN_DIR) + "/" + file);
  std::vector<GoldenCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    GoldenCase c;
    std::size_t start = line.find('\t');
    c.name = line.substr(0, start);
    while (start != std::string::npos) {
      const std::size_t end = line.find('\t', start + 1);
      c.fields.push_back(lit(line.substr(start + 1, end - start - 1)));
      start = end;
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// The numbers of a nested list or tuple in order, or nothing when an item is not a number.
bool flatten(const rt::PyValue& v, std::vector<std::complex<double>>& out) {
  if (v.is(rt::Kind::List) || v.is(rt::Kind::Tuple)) {
    for (const rt::PyValue& item : v.is(rt::Kind::List) ? v.as_list() : v.as_tuple())
      if (!flatten(item, out)) return false;
    return true;
  }
  auto z = rt::value_to_complex(v);
  if (!z) return false;
  out.emplace_back(z->first, z->second);
  return true;
}

double largest_magnitude(const std::vector<std::complex<double>>& xs) {
  double m = 0.0;
  for (const auto& x : xs) m = std::max(m, std::abs(x));
  return m;
}

// Same shape, and every entry within kRelative of the largest expected entry.
::testing::AssertionResult agrees(const rt::PyResult& actual, const rt::PyValue& expected,
                                  double relative = kRelative) {
  if (!actual.ok()) return ::testing::AssertionFailure() << actual.error().debug_text();
  std::vector<std::complex<double>> a, e;
  if (!flatten(actual.value(), a) || !flatten(expected, e) || a.size() != e.size())
    return ::testing::AssertionFailure()
           << rt::value_repr(actual.value()) << " is not shaped like " << rt::value_repr(expected);
  const double limit = relative * largest_magnitude(e);
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!(std::abs(a[k] - e[k]) <= limit))
      return ::testing::AssertionFailure() << "entry " << k << ": " << rt::value_repr(actual.value())
                                           << " differs from " << rt::value_repr(expected);
  return ::testing::AssertionSuccess();
}

// The roots as multisets: each expected root is matched with the nearest actual root not yet
// taken. Our roots are tidied (12 significant digits, negligible imaginary parts dropped), which
// moves them far less than the tolerance.
::testing::AssertionResult same_roots(const rt::PyResult& actual, const rt::PyValue& expected) {
  if (!actual.ok()) return ::testing::AssertionFailure() << actual.error().debug_text();
  std::vector<std::complex<double>> a, e;
  if (!flatten(actual.value(), a) || !flatten(expected, e) || a.size() != e.size())
    return ::testing::AssertionFailure()
           << rt::value_repr(actual.value()) << " has not the count of " << rt::value_repr(expected);
  const double limit = kRelative * largest_magnitude(e);
  std::vector<bool> taken(a.size(), false);
  for (const auto& root : e) {
    std::size_t best = a.size();
    for (std::size_t k = 0; k < a.size(); ++k)
      if (!taken[k] && (best == a.size() || std::abs(a[k] - root) < std::abs(a[best] - root))) best = k;
    if (!(std::abs(a[best] - root) <= limit))
      return ::testing::AssertionFailure()
             << "no root near " << root << " in " << rt::value_repr(actual.value());
    taken[best] = true;
  }
  return ::testing::AssertionSuccess();
}

// e^(M t) as the state-transition matrix shows it, as rows of floats.
rt::PyResult transition_matrix(const rt::PyValue& M, double t) {
  SquareMatrix A;
  A.n = M.as_list().size();
  for (const rt::PyValue& row : M.as_list()) {
    for (const rt::PyValue& x : row.as_list()) A.entries.push_back(rt::value_to_float(x).value());
  }
  OB_TRY(std::vector<double> Phi, shown_transition_matrix(A, t));
  rt::ValueList rows;
  for (std::size_t i = 0; i < A.n; ++i) {
    const auto row = Phi.begin() + static_cast<std::ptrdiff_t>(i * A.n);
    rows.push_back(float_list(std::vector<double>(row, row + static_cast<std::ptrdiff_t>(A.n))));
  }
  return rt::make_list(std::move(rows));
}

rt::PyValue part(const rt::PyResult& tuple, std::size_t k) {
  return tuple.value().as_tuple()[k];
}

TEST(ControlGolden, RootsMatchAsMultisets) {
  const std::vector<GoldenCase> cases = read_golden("control_roots.txt");
  ASSERT_GE(cases.size(), 30u);
  for (const GoldenCase& c : cases) EXPECT_TRUE(same_roots(roots(c.fields[0]), c.fields[1])) << c.name;
}

// Each row's Phi = e^(A T) of the canonical realisation, and Gamma = (integral of e^(A t) over
// [0, T]) B, whose state i is the step response at T of a0 s^(n - i) / den.
TEST(ControlGolden, CanonicalRealisationTransitionAndStepStates) {
  const std::vector<GoldenCase> cases = read_golden("control_c2d_zoh.txt");
  ASSERT_GE(cases.size(), 20u);
  for (const GoldenCase& c : cases) {
    const rt::PyValue& T = c.fields[2];
    rt::Result<StateSpace> model = tf_to_ss(c.fields[0], c.fields[1]);
    ASSERT_TRUE(model.ok()) << c.name;
    EXPECT_TRUE(agrees(transition_matrix(model.value().A, T.as_float()), c.fields[3])) << c.name << " Phi";
    const std::vector<double> den = doubles_of(c.fields[1]);
    std::vector<double> states;
    for (std::size_t i = 1; i < den.size(); ++i) {
      std::vector<double> num(den.size() - i, 0.0);
      num[0] = den[0];
      states.push_back(step_response_value(num, den, T.as_float()).value());
    }
    EXPECT_TRUE(agrees(float_list(states), c.fields[4])) << c.name << " Gamma";
  }
}

TEST(ControlGolden, MatrixExponential) {
  const std::vector<GoldenCase> cases = read_golden("control_expm.txt");
  ASSERT_GE(cases.size(), 30u);
  for (const GoldenCase& c : cases)
    EXPECT_TRUE(agrees(transition_matrix(c.fields[0], 1.0), c.fields[1])) << c.name;
}

// The exact solve of the Fractions of the float entries, as the Lyapunov and gramian procedures
// pass them, the result shown as they show it.
void compare_lyapunov(const char* file, LyapunovForm form) {
  const std::vector<GoldenCase> cases = read_golden(file);
  ASSERT_GE(cases.size(), 20u);
  for (const GoldenCase& c : cases) {
    rt::PyResult exact = exact_lyapunov_solution(to_fraction_matrix(c.fields[0]).value(),
                                                 to_fraction_matrix(c.fields[1]).value(), form);
    ASSERT_TRUE(exact.ok()) << c.name << ": " << shown(exact);
    EXPECT_TRUE(agrees(rounded_entries(exact.value()), c.fields[2])) << c.name;
  }
}

TEST(ControlGolden, ContinuousLyapunov) {
  compare_lyapunov("control_lyap.txt", LyapunovForm::Continuous);
}

TEST(ControlGolden, DiscreteLyapunov) {
  compare_lyapunov("control_dlyap.txt", LyapunovForm::Discrete);
}

// `looser_solution` names the cases where Octave's P is itself less accurate than kRelative,
// with the bound its P is held to.
template <class Solver>
void compare_riccati(const char* file, Solver solve, const std::map<std::string, double>& looser_solution) {
  const std::vector<GoldenCase> cases = read_golden(file);
  ASSERT_GE(cases.size(), 20u);
  for (const GoldenCase& c : cases) {
    rt::PyResult solution =
        riccati_pair(solve(c.fields[0], c.fields[1], c.fields[2], c.fields[3], LoopPoles::NotShown));
    if (!solution.ok()) {
      ADD_FAILURE() << c.name << ": " << shown(solution);
      continue;
    }
    const auto looser = looser_solution.find(c.name);
    EXPECT_TRUE(
        agrees(part(solution, 0), c.fields[4], looser == looser_solution.end() ? kRelative : looser->second))
        << c.name << " P";
    EXPECT_TRUE(agrees(part(solution, 1), c.fields[5])) << c.name << " K";
  }
}

TEST(ControlGolden, ContinuousRiccati) {
  // On three of the four systems of order 6, and on poorly_controllable, the Newton iteration
  // from its Ackermann start loses the stabilising solution to rounding; the restart from Bass's
  // gain answers system_18 and poorly_controllable, the Schur solve system_6 and system_12.
  compare_riccati("control_care.txt", solve_care, {});
}

TEST(ControlGolden, DiscreteRiccati) {
  // poorly_controllable: the Lyapunov systems of its closed loops have a condition number near
  // 1e16, so the Hewer steps never settle; the Schur solve answers it. Octave's P there is off by
  // 2.3e-9 of its size from a 60-digit Newton solution of the same equation (ours by 3e-11).
  compare_riccati("control_dare.txt", solve_dare, {{"poorly_controllable", 1e-8}});
}

TEST(ControlGolden, AckermannGainInExactFractions) {
  const std::vector<GoldenCase> cases = read_golden("control_acker.txt");
  ASSERT_GE(cases.size(), 20u);
  for (const GoldenCase& c : cases) {
    rt::PyResult K = place_poles_ackermann(c.fields[0], c.fields[1], c.fields[2]);
    ASSERT_TRUE(K.ok()) << c.name << ": " << shown(K);
    EXPECT_TRUE(agrees(rounded_entries(K.value()), c.fields[3])) << c.name;
  }
}

}  // namespace control_golden_test
}  // namespace ob::control
