#include <gtest/gtest.h>

#include <string>

#include "matrix/exact_elimination.h"
#include "matrix_test_support.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_exact_elimination_test {

using namespace testing;

struct Case {
  const char* matrix;
  std::string expected;
};

TEST(MatrixRank, CountsPivotsExactly) {
  const Case cases[] = {
      {"[[0, 0], [0, 0]]", "0"},
      {"[[Q(1), Q(2)], [Q(2), Q(4)]]", "1"},
      {"[[0, 1], [0, 0]]", "1"},  // column 0 has no pivot and is skipped
      {"[[1, 0], [0, 1], [1, 1]]", "2"},
      {"[[1, 2, 3, 4, 5], [2, 3, 4, 5, 6]]", "2"},
      {"[[Q(1/3), Q(1)], [Q(1), Q(3)]]", "1"},
      // 0.1 + 0.2 is not exactly 0.3: in exact fractions of the doubles the rank is 2.
      {"[[0.1, 0.2], [1.0, 3.0]]", "2"},
      {"[[1], [2, 3]]", "1"},  // only the first row's columns are visited
      {"[[1, 2], [3]]", "Index"},
      {"[]", "Index"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(matrix_rank(lit(c.matrix))), c.expected) << c.matrix;
}

TEST(MatrixRank, StopsOnceEveryRowHoldsAPivot) {
  // Two eliminations of a 5-entry row (one quotient, five products, five differences each);
  // the remaining three columns are not visited.
  const std::uint64_t before = rt::work_meter().steps;
  ASSERT_EQ(shown(matrix_rank(lit("[[1, 2, 3, 4, 5], [2, 3, 4, 5, 6]]"))), "2");
  EXPECT_EQ(rt::work_meter().steps - before, 22u);
}

TEST(MatrixDet, EliminatesBelowThePivotInTheEntriesKind) {
  const Case cases[] = {
      {"[[0, 1], [1, 0]]", "-1"},
      {"[[Q(0), Q(1)], [Q(1), Q(0)]]", "Fraction(-1, 1)"},
      {"[[Q(1), Q(2)], [Q(2), Q(4)]]", "Fraction(0, 1)"},
      {"[[1.0, 2.0], [2.0, 4.0]]", "0.0"},
      {"[[Q(2)]]", "Fraction(2, 1)"},
      {"[[1, 2], [3, 4]]", "-2.0"},
      {"[[1, 2, 9], [3, 4, 9]]", "-2.0"},  // the leading square block
      {"[[0, 0], [0, 1]]", "0"},
      {"[[Q(2), Q(1), Q(0)], [Q(1), Q(3), Q(1)], [Q(0), Q(1), Q(4)]]", "Fraction(18, 1)"},
      {"[]", "Index"},
      {"[[1, 2], [3]]", "Index"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(matrix_det(lit(c.matrix))), c.expected) << c.matrix;
}

TEST(IsPositiveDefinite, EveryLeadingMinorStrictlyPositive) {
  const Case cases[] = {
      {"[[Q(2), Q(-1)], [Q(-1), Q(2)]]", "True"},
      {"[[Q(1), Q(2)], [Q(2), Q(1)]]", "False"},  // second minor -3
      {"[[Q(0), Q(0)], [Q(0), Q(1)]]", "False"},  // first minor 0: the test is strict
      {"[[Q(1), Q(0)], [Q(0), Q(-1)]]", "False"},
      {"[[1, 1], [1, 1]]", "False"},
      {"[]", "True"},
      {"[[C(1, 1)]]", "Type(\"'<' not supported\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(is_positive_definite(lit(c.matrix))), c.expected) << c.matrix;
}

TEST(ExactElimination, LeavesTheArgumentUnchanged) {
  const char* text = "[[Q(0), Q(1), Q(2)], [Q(1), Q(0), Q(3)], [Q(4), Q(5), Q(6)]]";
  rt::PyValue m = lit(text);
  const std::string before = shown(m);
  ASSERT_TRUE(matrix_rank(m).ok());
  ASSERT_TRUE(matrix_det(m).ok());
  ASSERT_TRUE(is_positive_definite(m).ok());
  EXPECT_EQ(shown(m), before);
}

}  // namespace matrix_exact_elimination_test
}  // namespace ob::control
