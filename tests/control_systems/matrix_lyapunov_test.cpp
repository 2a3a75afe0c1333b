#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "matrix/kronecker_work.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix_test_support.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_lyapunov_test {

using namespace testing;

struct Case {
  const char *A, *Q;
  bool exact;
  std::string expected;
};

// A singular Kronecker system is the equation's failure, not a fault of the matrix given.
const std::string kUnsolved = "Value(\"the Lyapunov equation could not be solved for these matrices\")";

rt::PyValue flag(bool exact) {
  return rt::PyValue::from_bool(exact);
}

TEST(SolveLyapunov, ContinuousEquationATransposePPlusPA) {
  const Case cases[] = {
      {"[[Q(-1)]]", "[[Q(2)]]", true, "[[Fraction(1, 1)]]"},
      {"[[-1.0]]", "[[2.0]]", false, "[[1.0]]"},
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(2), Q(0)], [Q(0), Q(4)]]", true,
       "[[Fraction(1, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(1, 1)]]"},
      // A^T P + P A + Q = 0, not A P + P A^T + Q = 0 (that would give [[1, -1/2], [-1/2, 1/2]]).
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", true,
       "[[Fraction(5, 4), Fraction(1, 4)], [Fraction(1, 4), Fraction(1, 4)]]"},
      {"[[0.0, 1.0], [-2.0, -3.0]]", "[[1.0, 0.0], [0.0, 1.0]]", false, "[[1.25, 0.25], [0.25, 0.25]]"},
      // A non-symmetric Q: the solution for Q, averaged with its transpose.
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(1), Q(2)], [Q(0), Q(1)]]", true,
       "[[Fraction(1, 2), Fraction(1, 3)], [Fraction(1, 3), Fraction(1, 4)]]"},
      {"[[Q(0)]]", "[[Q(1)]]", true, kUnsolved},
      {"[[Q(1), Q(0)], [Q(0), Q(-1)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", true, kUnsolved},
      // Eigenvalues -1 and 5e-15: negligible in tolerance mode, an exact non-zero pivot otherwise.
      {"[[-1.0, 0.0], [0.0, 5e-15]]", "[[1.0, 0.0], [0.0, 1.0]]", false, kUnsolved},
      {"[[-1.0, 0.0], [0.0, 5e-15]]", "[[1.0, 0.0], [0.0, 1.0]]", true,
       "[[0.5, 0.0], [0.0, -100000000000000.0]]"},
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(1)]]", true, "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(solve_lyapunov(lit(c.A), lit(c.Q), flag(c.exact))), c.expected) << c.A << ", " << c.Q;
}

TEST(SolveDiscreteLyapunov, DiscreteEquationATransposePA) {
  const Case cases[] = {
      {"[[Q(1/2)]]", "[[Q(3)]]", true, "[[Fraction(4, 1)]]"},
      {"[[Q(1/2), Q(0)], [Q(0), Q(1/2)]]", "[[Q(3), Q(0)], [Q(0), Q(3)]]", true,
       "[[Fraction(4, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(4, 1)]]"},
      // A^T P A - P + Q = 0, not A P A^T - P + Q = 0 (that would give [[2, 0], [0, 1]]).
      {"[[Q(0), Q(1)], [Q(0), Q(0)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", true,
       "[[Fraction(1, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(2, 1)]]"},
      {"[[0.5, 0.1], [0.0, 0.3]]", "[[1.0, 0.0], [0.0, 1.0]]", false,
       "[[1.3333333333333333, 0.0784313725490196], [0.0784313725490196, 1.1187244128420601]]"},
      {"[[Q(1)]]", "[[Q(1)]]", true, kUnsolved},
      {"[[Q(2), Q(0)], [Q(0), Q(1/2)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", true, kUnsolved},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(solve_discrete_lyapunov(lit(c.A), lit(c.Q), flag(c.exact))), c.expected)
        << c.A << ", " << c.Q;
}

TEST(SolveLyapunov, ExactSolutionOfOrderEightSatisfiesTheEquation) {
  // The companion matrix of (s + 1)^8, the largest system a caller builds (64 equations).
  rt::PyValue A = lit(
      "[[Q(-8), Q(-28), Q(-56), Q(-70), Q(-56), Q(-28), Q(-8), Q(-1)],"
      " [Q(1), Q(0), Q(0), Q(0), Q(0), Q(0), Q(0), Q(0)], [Q(0), Q(1), Q(0), Q(0), Q(0), Q(0), Q(0), Q(0)],"
      " [Q(0), Q(0), Q(1), Q(0), Q(0), Q(0), Q(0), Q(0)], [Q(0), Q(0), Q(0), Q(1), Q(0), Q(0), Q(0), Q(0)],"
      " [Q(0), Q(0), Q(0), Q(0), Q(1), Q(0), Q(0), Q(0)], [Q(0), Q(0), Q(0), Q(0), Q(0), Q(1), Q(0), Q(0)],"
      " [Q(0), Q(0), Q(0), Q(0), Q(0), Q(0), Q(1), Q(0)]]");
  rt::PyResult AT = mat_transpose(A);
  rt::PyResult Q = scaled_identity(lit("8"), lit("Q(1)"));
  ASSERT_TRUE(AT.ok() && Q.ok());
  rt::PyResult P = solve_lyapunov(A, Q.value(), flag(true));
  ASSERT_TRUE(P.ok()) << shown(P);
  rt::PyResult lhs = mat_add(mat_mul(AT.value(), P.value()).value(), mat_mul(P.value(), A).value());
  rt::PyResult residual = mat_add(lhs.value(), Q.value());
  rt::PyResult zero = scaled_identity(lit("8"), lit("Q(0)"));
  EXPECT_EQ(shown(residual), shown(zero));
  rt::PyResult PT = mat_transpose(P.value());
  EXPECT_EQ(shown(PT), shown(P));
}

// The exact value of each double: a float matrix as the exact procedures make it exact.
rt::PyValue exact_of(const std::vector<std::vector<double>>& rows) {
  rt::ValueList M;
  for (const std::vector<double>& row : rows) {
    rt::ValueList entries;
    for (double x : row) entries.push_back(rt::PyValue::from_rational(rt::Rational(x)));
    M.push_back(rt::make_list(std::move(entries)));
  }
  return rt::make_list(std::move(M));
}

// The steps that pricing the exact solve charges.
std::uint64_t price(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form) {
  const std::uint64_t before = rt::work_meter().steps;
  EXPECT_TRUE(charge_exact_kronecker_solve(A, Q, form).ok());
  return rt::work_meter().steps - before;
}

// An exact solve costs by the length of its fractions, which the spread of the entries' exponents
// sets, not their scale: a uniform power of two leaves the continuous equation's price as it
// was; the discrete equation's unit 1 against a tiny A, or one entry far from the others, costs
// more. Floats do not lengthen and cost nothing.
TEST(ExactKroneckerSolve, PricedByTheSpreadOfItsExponents) {
  const rt::PyValue I = exact_of({{1.0, 0.0}, {0.0, 1.0}});
  const rt::PyValue A = exact_of({{-1.0, 0.5}, {0.25, -1.0}});
  const rt::PyValue tiny = exact_of({{-0x1p-900, 0x1p-901}, {0x1p-902, -0x1p-900}});
  const rt::PyValue spread = exact_of({{-1.0, 0x1p-900}, {0.25, -1.0}});
  const std::uint64_t plain = price(A, I, LyapunovForm::Continuous);
  EXPECT_GT(plain, 0u);
  EXPECT_EQ(price(tiny, I, LyapunovForm::Continuous), plain);
  EXPECT_GT(price(spread, I, LyapunovForm::Continuous), 10 * plain);
  EXPECT_GT(price(tiny, I, LyapunovForm::Discrete), 10 * price(A, I, LyapunovForm::Discrete));
  EXPECT_EQ(
      price(lit("[[-1.0, 0.5], [0.25, -1.0]]"), lit("[[1.0, 0.0], [0.0, 1.0]]"), LyapunovForm::Continuous),
      0u);
}

// A 6 x 6 discrete equation of an A of about 1e-300 has a solution whose denominators run to some
// 70,000 bits, seconds of work: refused before it starts, within a request's budget, in the words
// of every certified routine. Within the budget, a work limit stops the solve like any runtime
// work, before it starts.
TEST(ExactKroneckerSolve, PastTheBudgetRefusedBeforeItRuns) {
  std::vector<std::vector<double>> tiny(6, std::vector<double>(6));
  std::vector<std::vector<double>> identity(6, std::vector<double>(6));
  for (std::size_t i = 0; i < 6; ++i) {
    identity[i][i] = 1.0;
    for (std::size_t j = 0; j < 6; ++j)
      tiny[i][j] = (static_cast<double>((7 * i + 3 * j) % 11) - 5.0) * 1e-301;
  }
  rt::WorkMeter& meter = rt::work_meter();
  {
    const rt::RequestWork request;
    const std::uint64_t before = meter.steps;
    EXPECT_EQ(shown(charge_exact_kronecker_solve(exact_of(tiny), exact_of(identity), LyapunovForm::Discrete)),
              "Value(\"the answer cannot be certified to the digits shown within the work one request may "
              "take\")");
    EXPECT_EQ(meter.steps, before);
  }
  const rt::PyValue small = exact_of({{-0x1p-900, 0x1p-901}, {0x1p-902, -0x1p-900}});
  const rt::PyValue I = exact_of({{1.0, 0.0}, {0.0, 1.0}});
  const rt::WorkMeter saved = meter;
  meter.limit = meter.steps + 10;
  const rt::Status limited = charge_exact_kronecker_solve(small, I, LyapunovForm::Discrete);
  const bool interrupted = meter.interrupted;
  meter = saved;
  EXPECT_EQ(shown(limited), "Unsupported(\"work limit\")");
  EXPECT_TRUE(interrupted);
}

}  // namespace matrix_lyapunov_test
}  // namespace ob::control
