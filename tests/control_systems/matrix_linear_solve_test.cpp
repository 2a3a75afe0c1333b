#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "matrix/linear_solve.h"
#include "matrix_test_support.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_linear_solve_test {

using namespace testing;

struct Case {
  const char* M;
  const char* b;
  bool exact;
  std::string expected;
};

const std::string kSingular = "Value(\"the matrix is singular\")";

TEST(MatrixSolve, SolvesByGaussJordanWithPartialPivoting) {
  const Case cases[] = {
      {"[[Q(2), Q(1)], [Q(1), Q(3)]]", "[Q(3), Q(5)]", true, "[Fraction(4, 5), Fraction(7, 5)]"},
      {"[[Q(0), Q(1)], [Q(1), Q(0)]]", "[Q(2), Q(3)]", true, "[Fraction(3, 1), Fraction(2, 1)]"},
      // The row holding -3 is the pivot of column 0 (another choice rounds differently).
      {"[[1.0, 0.2], [-3.0, 0.8]]", "[0.3, 0.7]", false, "[0.07142857142857147, 1.1428571428571428]"},
      // Of 3 and -3 the first stays the pivot.
      {"[[3.0, 0.9], [-3.0, 0.9]]", "[0.1, 0.2]", false, "[-0.016666666666666673, 0.16666666666666669]"},
      // A right-hand side of rows gives the inverse.
      {"[[Q(2), Q(1)], [Q(1), Q(3)]]", "[[Q(1), Q(0)], [Q(0), Q(1)]]", true,
       "[[Fraction(3, 5), Fraction(-1, 5)], [Fraction(-1, 5), Fraction(2, 5)]]"},
      {"[[2.0, 1.0], [1.0, 3.0]]", "[[1, 0], [0, 1]]", false, "[[0.6, -0.2], [-0.2, 0.4]]"},
      // Extra columns of M's first row count as right-hand side.
      {"[[Q(2), Q(4)]]", "[Q(6)]", true, "[Fraction(2, 1)]"},
      {"[[Q(2)]]", "[[]]", true, "[[]]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(matrix_solve(lit(c.M), lit(c.b), rt::PyValue::from_bool(c.exact))), c.expected)
        << c.M << " x = " << c.b << (c.exact ? " exact" : " tolerance");
}

TEST(MatrixSolve, SingularPivots) {
  const Case cases[] = {
      {"[[Q(1), Q(2)], [Q(2), Q(4)]]", "[Q(1), Q(1)]", true, kSingular},
      // The second pivot is exactly 0.0 <= 1e-13 * 4.
      {"[[1.0, 2.0], [2.0, 4.0]]", "[1.0, 1.0]", false, kSingular},
      // Scale 1.0: the boundary 1e-13 itself is singular.
      {"[[1.0, 0.0], [0.0, 1e-13]]", "[1.0, 1.0]", false, kSingular},
      {"[[1.0, 0.0], [0.0, 2e-13]]", "[1.0, 1.0]", false, "[1.0, 5000000000000.0]"},
      {"[[1.0, 0.0], [0.0, 5e-14]]", "[1.0, 1.0]", false, kSingular},
      {"[[1.0, 0.0], [0.0, 5e-14]]", "[1.0, 1.0]", true, "[1.0, 20000000000000.0]"},
      // The pivot equals the scale.
      {"[[1e-20]]", "[1e-20]", false, "[1.0]"},
      {"[[0.0]]", "[1.0]", false, kSingular},
      {"[[0.0]]", "[1.0]", true, kSingular},
      {"[[Q(0)]]", "[Q(1)]", true, kSingular},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(matrix_solve(lit(c.M), lit(c.b), rt::PyValue::from_bool(c.exact))), c.expected)
        << c.M << " x = " << c.b << (c.exact ? " exact" : " tolerance");
}

TEST(MatrixSolve, ShapeErrorsAreTheRuntimes) {
  const Case cases[] = {
      {"[[1.0]]", "[]", false, "Index"},
      {"[]", "[1.0]", false, "Index"},
      {"[[1.0, 0.0], [0.0, 1.0]]", "[1.0]", false, "Index"},
      {"[[1.0, 0.0], [0.0]]", "[1.0, 1.0]", true, "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(matrix_solve(lit(c.M), lit(c.b), rt::PyValue::from_bool(c.exact))), c.expected) << c.M;
}

// An entry that is no number, or missing from a short row, fails at the first step that reads
// it, with the runtime's own error, and the solve does no work after it: each step of the
// elimination in turn.
TEST(MatrixSolve, FailsAtTheStepThatReadsABadEntry) {
  struct Failure {
    const char* step;
    Case solve;
    std::uint64_t steps;
  };
  const std::string kNoAbs = "Type(\"unsupported operand for abs\")";
  const Failure cases[] = {
      {"scale", {"[[1.0, 'a'], [0.0, 1.0]]", "[1.0, 1.0]", false, kNoAbs}, 0},
      // Exact mode takes no scale: the search is the first to read M.
      {"pivot search", {"[[Q(1), Q(0)], ['a', Q(1)]]", "[Q(1), Q(1)]", true, kNoAbs}, 0},
      // Row 2 is b's Q(1) alone, cut to [Q(0)] by column 0's update; column 1's search reads past it.
      {"pivot search",
       {"[[Q(1), Q(0), Q(0)], [Q(0), Q(1), Q(0)], []]", "[Q(1), Q(1), Q(1)]", true, "Index"},
       5},
      // The last pivot is b's 'a': no search reads it first.
      {"singularity test", {"[[1.0, 0.0], [0.0]]", "[1.0, 'a']", false, kNoAbs}, 6},
      // Row 0 is cut to two entries by column 1's update (row 1 is [Q(0), Q(1)]); column 2 reads
      // past it, before row 3's update.
      {"zero test",
       {"[[Q(1), Q(1), Q(0), Q(0)], [Q(0)], [Q(0), Q(0), Q(1), Q(0)], [Q(0), Q(0), Q(1), Q(1)]]",
        "[Q(1), Q(1), Q(1), Q(1)]", true, "Index"},
       11},
      {"row update",
       {"[[Q(1), Q(0)], [Q(1), Q(1)]]", "[Q(1), 'a']", true, "Type(\"unsupported operand for -\")"},
       8},
      {"division", {"[[Q(2)]]", "['a']", true, "Type(\"unsupported operand for /\")"}, 1},
      {"division", {"[[1.0, 0.0], [0.0, 1.0]]", "[[1.0, 2.0], [3.0]]", false, "Index"}, 13},
  };
  rt::WorkMeter& meter = rt::work_meter();
  for (const Failure& f : cases) {
    meter = rt::WorkMeter{};
    const Case& c = f.solve;
    EXPECT_EQ(shown(matrix_solve(lit(c.M), lit(c.b), rt::PyValue::from_bool(c.exact))), c.expected)
        << f.step << ": " << c.M << " x = " << c.b;
    EXPECT_EQ(meter.steps, f.steps) << f.step << ": " << c.M << " x = " << c.b;
  }
  meter = rt::WorkMeter{};
}

TEST(MatrixSolve, TakesTheExactFlagByItsTruth) {
  // A truthy non-bool flag chooses exact mode: 5e-14 is then a usable pivot.
  EXPECT_EQ(shown(matrix_solve(lit("[[5e-14]]"), lit("[1e-13]"), lit("1"))), "[2.0]");
  EXPECT_EQ(shown(matrix_solve(lit("[[5e-14, 0.0], [0.0, 1.0]]"), lit("[1e-13, 1.0]"), lit("[]"))),
            kSingular);
}

TEST(MatrixSolve, LeavesItsArgumentsUnchanged) {
  rt::PyValue M = lit("[[Q(0), Q(1)], [Q(1), Q(0)]]");
  rt::PyValue b = lit("[[Q(2)], [Q(3)]]");
  ASSERT_TRUE(matrix_solve(M, b, rt::PyValue::from_bool(true)).ok());
  EXPECT_EQ(shown(M), "[[Fraction(0, 1), Fraction(1, 1)], [Fraction(1, 1), Fraction(0, 1)]]");
  EXPECT_EQ(shown(b), "[[Fraction(2, 1)], [Fraction(3, 1)]]");
}

}  // namespace matrix_linear_solve_test
}  // namespace ob::control
