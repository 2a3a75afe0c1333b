#include <gtest/gtest.h>

#include <string>

#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix_test_support.h"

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

}  // namespace matrix_lyapunov_test
}  // namespace ob::control
