#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix_test_support.h"
#include "numerics/certified_work.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_lyapunov_test {

using namespace testing;

struct Case {
  const char *A, *Q;
  std::string expected;
};

// A singular Kronecker system is the equation's failure, not a fault of the matrix given.
const std::string kUnsolved = "Value(\"the Lyapunov equation could not be solved for these matrices\")";

// Triangular A is solved by substitution, any other by its Kronecker system; each answer is
// sympy's exact solution of the equation, symmetrised.
TEST(ExactLyapunovSolution, ContinuousEquationATransposePPlusPA) {
  const Case cases[] = {
      {"[[Q(-1)]]", "[[Q(2)]]", "[[Fraction(1, 1)]]"},
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(2), Q(0)], [Q(0), Q(4)]]",
       "[[Fraction(1, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(1, 1)]]"},
      // A^T P + P A + Q = 0, not A P + P A^T + Q = 0 (that would give [[1, -1/2], [-1/2, 1/2]]).
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]",
       "[[Fraction(5, 4), Fraction(1, 4)], [Fraction(1, 4), Fraction(1, 4)]]"},
      // A non-symmetric Q: the solution for Q, averaged with its transpose, on either route.
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(1), Q(2)], [Q(0), Q(1)]]",
       "[[Fraction(1, 2), Fraction(1, 3)], [Fraction(1, 3), Fraction(1, 4)]]"},
      {"[[Q(-1), Q(1/2)], [Q(1/3), Q(-2)]]", "[[Q(1), Q(2)], [Q(0), Q(1)]]",
       "[[Fraction(131, 198), Fraction(16, 33)], [Fraction(16, 33), Fraction(49, 132)]]"},
      // Eigenvalues -1 and 5e-15: an exact pivot, however small, is not zero.
      {"[[Q(-1), Q(0)], [Q(0), Q(1/200000000000000)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]",
       "[[Fraction(1, 2), Fraction(0, 1)], [Fraction(0, 1), Fraction(-100000000000000, 1)]]"},
      {"[[Q(0)]]", "[[Q(1)]]", kUnsolved},
      {"[[Q(1), Q(0)], [Q(0), Q(-1)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", kUnsolved},
      {"[[Q(-1), Q(0)], [Q(0), Q(-2)]]", "[[Q(1)]]", "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(exact_lyapunov_solution(lit(c.A), lit(c.Q), LyapunovForm::Continuous)), c.expected)
        << c.A << ", " << c.Q;
}

TEST(ExactLyapunovSolution, DiscreteEquationATransposePA) {
  const Case cases[] = {
      {"[[Q(1/2)]]", "[[Q(3)]]", "[[Fraction(4, 1)]]"},
      {"[[Q(1/2), Q(0)], [Q(0), Q(1/2)]]", "[[Q(3), Q(0)], [Q(0), Q(3)]]",
       "[[Fraction(4, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(4, 1)]]"},
      // A^T P A - P + Q = 0, not A P A^T - P + Q = 0 (that would give [[2, 0], [0, 1]]).
      {"[[Q(0), Q(1)], [Q(0), Q(0)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]",
       "[[Fraction(1, 1), Fraction(0, 1)], [Fraction(0, 1), Fraction(2, 1)]]"},
      {"[[Q(1/2), Q(1/10)], [Q(0), Q(3/10)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]",
       "[[Fraction(4, 3), Fraction(4, 51)], [Fraction(4, 51), Fraction(5192, 4641)]]"},
      {"[[Q(1/2), Q(1/10)], [Q(1/5), Q(3/10)]]", "[[Q(1), Q(2)], [Q(0), Q(1)]]",
       "[[Fraction(327100, 184701), Fraction(258400, 184701)], [Fraction(258400, 184701), "
       "Fraction(223600, 184701)]]"},
      {"[[Q(1)]]", "[[Q(1)]]", kUnsolved},
      {"[[Q(2), Q(0)], [Q(0), Q(1/2)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", kUnsolved},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(exact_lyapunov_solution(lit(c.A), lit(c.Q), LyapunovForm::Discrete)), c.expected)
        << c.A << ", " << c.Q;
}

TEST(ExactLyapunovSolution, OrderEightSatisfiesTheEquation) {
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
  rt::PyResult P = exact_lyapunov_solution(A, Q.value(), LyapunovForm::Continuous);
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

// What the exact solve of a request charges, and its answer.
struct Charged {
  rt::PyResult P;
  std::uint64_t steps = 0;
};
Charged charged(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form) {
  const std::uint64_t before = rt::work_meter().steps;
  rt::PyResult P = exact_lyapunov_solution(A, Q, form);
  return {std::move(P), rt::work_meter().steps - before};
}
// The same on the runtime-value path alone: the Kronecker system of a full A eliminated on
// Fractions, each operation a runtime step, no product priced.
Charged on_runtime_path(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form) {
  const ReferencePathOnly runtime_path;
  return charged(A, Q, form);
}

// n x n: `diagonal` on the diagonal, `next` just above it, zero elsewhere.
rt::PyValue banded(const std::vector<double>& diagonal, double next) {
  const std::size_t n = diagonal.size();
  rt::ValueList M;
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    for (std::size_t j = 0; j < n; ++j) {
      const double x = j == i ? diagonal[i] : j == i + 1 ? next : 0.0;
      row.push_back(rt::PyValue::from_rational(rt::Rational(x)));
    }
    M.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(M));
}

// The elimination of a full A on integers charges the runtime path's steps and the products it
// makes at the lengths of the integers they touch. On machine integers they are short and cost
// little; A at one scale of 2^-900 runs on GMP integers and costs little too (the powers of two
// are kept apart); one entry far from the others lengthens every minor and costs many times
// more, and so does the discrete equation's unit against a tiny A. Every answer is the runtime
// path's.
TEST(ExactKroneckerSolve, ChargedForTheProductsItMakes) {
  const rt::PyValue A = exact_of({{-1.0, 0.5, 0.75}, {0.25, -1.0, 0.5}, {0.5, 0.25, -1.0}});
  const rt::PyValue tiny = exact_of(
      {{-0x1p-900, 0x1p-901, 0x1.8p-901}, {0x1p-902, -0x1p-900, 0x1p-901}, {0x1p-901, 0x1p-902, -0x1p-900}});
  const rt::PyValue spread = exact_of({{-1.0, 0x1p-900, 0.75}, {0.25, -1.0, 0x1p-950}, {0.5, 0.25, -1.0}});
  const rt::PyValue I3 = exact_of({{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}});
  struct Row {
    const char* name;
    rt::PyValue A, Q;
    LyapunovForm form;
    std::uint64_t most;  // the most it may charge
  };
  const std::uint64_t budget = kRequestWorkBudget;
  const std::vector<Row> rows = {
      {"one scale", A, I3, LyapunovForm::Continuous, budget / 10'000},
      {"2^-900 scale", tiny, I3, LyapunovForm::Continuous, budget / 10'000},
      {"one entry far", spread, I3, LyapunovForm::Continuous, budget},
      {"discrete, one scale", A, I3, LyapunovForm::Discrete, budget / 10'000},
      {"discrete, 2^-900 scale", tiny, I3, LyapunovForm::Discrete, budget},
  };
  std::vector<std::uint64_t> products;
  for (const Row& row : rows) {
    const Charged solve = charged(row.A, row.Q, row.form);
    const Charged runtime = on_runtime_path(row.A, row.Q, row.form);
    EXPECT_TRUE(solve.P.ok()) << row.name;
    EXPECT_EQ(shown(solve.P), shown(runtime.P)) << row.name;
    ASSERT_GE(solve.steps, runtime.steps) << row.name;
    products.push_back(solve.steps - runtime.steps);
    EXPECT_LE(products.back(), row.most) << row.name;
  }
  EXPECT_GT(products[2], 10 * products[0]);
  EXPECT_GT(products[4], 10 * products[3]);
}

// A singular system is refused in the runtime path's words: by the elimination of a full A on
// integers, having paid for it once, and at once by the substitution of a triangular one, whose
// coefficient A[i][i] + A[j][j] or A[i][i] A[j][j] - 1 is zero.
TEST(ExactKroneckerSolve, SingularSystemsRefusedAsTheRuntimePathRefusesThem) {
  const rt::PyValue I = exact_of({{1.0, 0.0}, {0.0, 1.0}});
  // Eigenvalues summing to 0, or multiplying to 1.
  const rt::PyValue saddle = exact_of({{0x1p-900, 0.0}, {0.5, -0x1p-900}});
  const rt::PyValue unit = exact_of({{0.5, 0x1p-900}, {0.0, 2.0}});
  const rt::PyValue full_saddle = exact_of({{1.0, 2.0}, {3.0, -1.0}});  // +- sqrt(7)
  const rt::PyValue full_unit = exact_of({{2.0, 1.0}, {1.0, 1.0}});     // (3 +- sqrt(5)) / 2
  for (const auto& [A, form] :
       {std::pair(saddle, LyapunovForm::Continuous), std::pair(unit, LyapunovForm::Discrete),
        std::pair(full_saddle, LyapunovForm::Continuous), std::pair(full_unit, LyapunovForm::Discrete)}) {
    EXPECT_EQ(shown(on_runtime_path(A, I, form).P), kUnsolved) << shown(A);
    EXPECT_EQ(shown(charged(A, I, form).P), kUnsolved) << shown(A);
  }
}

// n x n entries (i + 2 j) mod 5 - 1: a Q that is not symmetric, so that a solution read back
// through the wrong orientation shows.
rt::PyValue unsymmetric(std::size_t n) {
  std::vector<std::vector<double>> Q(n, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) Q[i][j] = static_cast<double>((i + 2 * j) % 5) - 1.0;
  }
  return exact_of(Q);
}

// The bidiagonal chain alternating about -1e300 and -1e-300 with ones above the diagonal.
rt::PyValue chain() {
  return banded({-8.7e300, -3.1e-300, -6.1e300, -3.0e-300, -1.9e300, -4.5e-300}, 1.0);
}

// Whether P is symmetric and solves the equation `form` for the symmetric part of Q, checked in
// GMP rationals: what (X + X^T) / 2 solves when X solves it for Q.
bool solves(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& P, LyapunovForm form) {
  const std::size_t n = A.as_list().size();
  const auto at = [](const rt::PyValue& M, std::size_t i, std::size_t j) {
    return M.as_list()[i].as_list()[j].as_fraction();
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      rt::Rational sum = (at(Q, i, j) + at(Q, j, i)) / 2;
      for (std::size_t k = 0; k < n; ++k) {
        if (form == LyapunovForm::Continuous) {
          sum += at(A, k, i) * at(P, k, j) + at(P, i, k) * at(A, k, j);
        } else {
          for (std::size_t l = 0; l < n; ++l) sum += at(A, k, i) * at(P, k, l) * at(A, l, j);
        }
      }
      if (form == LyapunovForm::Discrete) sum -= at(P, i, j);
      if (sum != 0 || at(P, i, j) != at(P, j, i)) return false;
    }
  }
  return true;
}

// A triangular A, upper or lower, is solved by substitution: the exact solution, for a small part
// of a request's budget however wide the spread of the exponents. The 6 x 6 chain and its
// transpose fill in as they are eliminated (the transpose's elimination, charged, passes the
// budget); substituted, each costs a tenth of it at most.
TEST(TriangularLyapunovSolve, TheExactSolutionForAFractionOfTheBudget) {
  const rt::PyValue upper = exact_of({{-1.0, 0x1p-900, 0.75, 3.0},
                                      {0.0, -0x1p-400, 0.0, 0x1p300},
                                      {0.0, 0.0, -2.5, 1e-300},
                                      {0.0, 0.0, 0.0, -1e300}});
  const rt::PyValue contraction = exact_of({{0.5, 0x1p-900, 0.25, 0.0},
                                            {0.0, -1e-300, 0.0, 0x1p-30},
                                            {0.0, 0.0, 0.75, 1.0},
                                            {0.0, 0.0, 0.0, 5e-324}});
  struct Row {
    const char* name;
    rt::PyValue A;
    LyapunovForm form;
  };
  const std::vector<Row> rows = {
      {"upper", upper, LyapunovForm::Continuous},
      {"lower", mat_transpose(upper).value(), LyapunovForm::Continuous},
      {"discrete upper", contraction, LyapunovForm::Discrete},
      {"discrete lower", mat_transpose(contraction).value(), LyapunovForm::Discrete},
      {"diagonal 1e-300 .. 1e300", banded({-1e-300, -1e-150, -1.0, -1e150, -1e300, -5e-324}, 0.0),
       LyapunovForm::Continuous},
      {"discrete diagonal 1e-300 .. 0.5", banded({-1e-300, -1e-200, 0.5, -1e-100, 0.25, 5e-324}, 0.0),
       LyapunovForm::Discrete},
      {"chain", chain(), LyapunovForm::Continuous},
      {"chain transposed", mat_transpose(chain()).value(), LyapunovForm::Continuous},
  };
  for (const Row& row : rows) {
    const rt::PyValue Q = unsymmetric(row.A.as_list().size());
    const Charged solve = charged(row.A, Q, row.form);
    ASSERT_TRUE(solve.P.ok()) << row.name << " " << shown(solve.P);
    EXPECT_TRUE(solves(row.A, Q, solve.P.value(), row.form)) << row.name;
    EXPECT_LE(solve.steps, kRequestWorkBudget / 10) << row.name;
  }
}

const char* const kPastBudget =
    "Value(\"the answer cannot be certified to the digits shown within the work one request may take\")";

// A 6 x 6 discrete equation of an A of about 1e-300 has a solution whose denominators run to some
// 70,000 bits, seconds of work: the elimination stops where the request's budget runs out, in the
// words of every certified routine. Within the budget, a figure's work limit stops it like any
// runtime work, and so it stops the substitution of a triangular A, which charges as it runs too.
TEST(ExactKroneckerSolve, StopsWhereTheMeterSays) {
  std::vector<std::vector<double>> tiny(6, std::vector<double>(6));
  for (std::size_t i = 0; i < 6; ++i) {
    for (std::size_t j = 0; j < 6; ++j)
      tiny[i][j] = (static_cast<double>((7 * i + 3 * j) % 11) - 5.0) * 1e-301;
  }
  const rt::PyValue I = banded({1, 1, 1, 1, 1, 1}, 0.0);
  rt::WorkMeter& meter = rt::work_meter();
  {
    const rt::RequestWork request;
    const std::uint64_t before = meter.steps;
    EXPECT_EQ(shown(exact_lyapunov_solution(exact_of(tiny), I, LyapunovForm::Discrete)), kPastBudget);
    EXPECT_LE(meter.steps - before, kRequestWorkBudget);
  }
  for (const auto& [A, form] :
       {std::pair(exact_of(tiny), LyapunovForm::Discrete), std::pair(chain(), LyapunovForm::Continuous)}) {
    const rt::WorkMeter saved = meter;
    meter.limit = meter.steps + 1000;
    const rt::PyResult limited = exact_lyapunov_solution(A, I, form);
    const bool interrupted = meter.interrupted;
    meter = saved;
    EXPECT_EQ(shown(limited), "Unsupported(\"work limit\")") << shown(A);
    EXPECT_TRUE(interrupted) << shown(A);
  }
  // The substitution past what is left of a request's budget.
  const rt::RequestWork request;
  meter.steps += kRequestWorkBudget - 1000;
  EXPECT_EQ(shown(exact_lyapunov_solution(chain(), I, LyapunovForm::Continuous)), kPastBudget);
}

}  // namespace matrix_lyapunov_test
}  // namespace ob::control
