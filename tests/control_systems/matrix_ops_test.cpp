/*
 * Runs the matrix operations on literals written as text and compares the printed result or error
 * with the expected text. Since the print tells 3 from 3.0 and Fraction(3, 1), a case fixes the
 * numeric kind of an answer along with its value. Tables of cases go to expect_each, which parses
 * the operands, applies one operation and shows the outcome. Other checks look at an argument
 * after the call or at the steps charged to the shared work meter.
 */
#include "matrix/matrix_ops.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "matrix_test_support.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_ops_test {

using namespace testing;

struct Unary {
  const char* argument;
  // Holds either a printed value or an error: its kind, with any message in parentheses.
  std::string expected;
};
struct Binary {
  const char* first;
  const char* second;
  std::string expected;
};

// Every case through op: the shown result must be the expected text.
void expect_each(rt::PyResult (*op)(const rt::PyValue&), std::span<const Unary> cases) {
  for (const Unary& c : cases) EXPECT_EQ(shown(op(lit(c.argument))), c.expected) << c.argument;
}
void expect_each(rt::PyResult (*op)(const rt::PyValue&, const rt::PyValue&), std::span<const Binary> cases) {
  for (const Binary& c : cases)
    EXPECT_EQ(shown(op(lit(c.first), lit(c.second))), c.expected) << c.first << ", " << c.second;
}

TEST(ToFractionMatrix, ConvertsEachEntryExactly) {
  // The first element decides between matrix and vector, so an empty list fails with Index, and in
  // [[1], 2] the 2 is iterated as a row and refused.
  const Unary cases[] = {
      // 0.1 is the double's own value: denominator 2**55.
      {"[[0.1, 2]]", "[[Fraction(3602879701896397, 36028797018963968), Fraction(2, 1)]]"},
      {"[0.5, 3]", "[Fraction(1, 2), Fraction(3, 1)]"},
      {"[[1], [True, Q(2/3)]]", "[[Fraction(1, 1)], [Fraction(1, 1), Fraction(2, 3)]]"},
      {"[]", "Index"},
      // A first row that is a tuple makes the argument a vector of tuples.
      {"[(1, 2), [3]]", "Type(\"argument should be a string or a Rational instance\")"},
      {"[[1], 2]", "Type(\"object is not iterable\")"},
      {"[[nan]]", "Value(\"cannot convert NaN to integer ratio\")"},
      {"[inf]", "Overflow"},
      {"[C(1, 0)]", "Type(\"argument should be a string or a Rational instance\")"},
  };
  expect_each(to_fraction_matrix, cases);
}

TEST(ToFractionMatrix, LeavesItsArgumentUnchanged) {
  rt::PyValue m = lit("[[0.5, 1]]");
  ASSERT_TRUE(to_fraction_matrix(m).ok());
  // Converting in place would show Fraction(1, 2) and Fraction(1, 1) here.
  EXPECT_EQ(shown(m), "[[0.5, 1]]");
}

TEST(ScaledIdentity, OffDiagonalZerosTakeTheKindOfC) {
  // Off-diagonal entries behave as 0 * c, not as a fixed zero: -1.0 gives -0.0 and inf gives nan.
  // A size of zero or less yields an empty matrix.
  const Binary cases[] = {
      {"2", "1.5", "[[1.5, 0.0], [0.0, 1.5]]"},
      {"2", "-1.0", "[[-1.0, -0.0], [-0.0, -1.0]]"},
      {"2", "Q(1/3)", "[[Fraction(1, 3), Fraction(0, 1)], [Fraction(0, 1), Fraction(1, 3)]]"},
      {"1", "inf", "[[inf]]"},
      {"2", "inf", "[[inf, nan], [nan, inf]]"},
      {"True", "7", "[[7]]"},
      {"0", "1.0", "[]"},
      {"-3", "1.0", "[]"},
      {"2.0", "1.0", "Type(\"an integer is required\")"},
      {"99999999999999999999", "1.0", "Unsupported(\"an integer beyond 64 bits\")"},
  };
  expect_each(scaled_identity, cases);
}

TEST(MatTranspose, ColumnsOfTheFirstRowsLength) {
  // The first row alone sets the width: a longer later row loses its tail, a shorter one ends in
  // Index.
  const Unary cases[] = {
      {"[[1, 2, 3]]", "[[1], [2], [3]]"},
      {"[[1, 2], [3, 4]]", "[[1, 3], [2, 4]]"},
      {"[[]]", "[]"},
      {"[[1, 2], [3]]", "Index"},
      {"[[1], [2, 3]]", "[[1, 2]]"},
      {"[]", "Index"},
      {"[5]", "Type(\"object has no len()\")"},
  };
  expect_each(mat_transpose, cases);
}

TEST(MatMul, SumsOverTheRowsOfB) {
  // The inner length is the row count of B, so [1, 2, 3] times two rows of ones is 1 + 1... that
  // is, 1 * 1 + 2 * 1 = 3, with the third entry unread. B's first row is needed even when A is
  // empty.
  const Binary cases[] = {
      {"[[Q(1/2), Q(1/3)]]", "[[Q(2)], [Q(3)]]", "[[Fraction(2, 1)]]"},
      {"[[1, 2]]", "[[3], [4]]", "[[11]]"},
      {"[]", "[[1]]", "[]"},
      {"[[1]]", "[]", "Index"},
      {"[]", "[]", "Index"},
      {"[[1], [2]]", "[[]]", "[[], []]"},
      {"[[1, 2, 3]]", "[[1], [1]]", "[[3]]"},
      {"[[1]]", "[[1], [1]]", "Index"},
      // A float A[0][0] starts every total as a float zero, even for a row of exact products.
      {"[[1.5, 0], [1, 2]]", "[[1, 0], [0, 1]]", "[[1.5, 0.0], [1.0, 2.0]]"},
      {"[[1, 2], [3, 4]]", "[[5, 6], [7, 8]]", "[[19, 22], [43, 50]]"},
      {"[[1]]", "[[None]]", "Type(\"unsupported operand for *\")"},
  };
  expect_each(mat_mul, cases);
}

TEST(MatScaleAndAdd, EntryWise) {
  EXPECT_EQ(shown(mat_scale(lit("[[1, 2], [3]]"), lit("0.5"))), "[[0.5, 1.0], [1.5]]");
  EXPECT_EQ(shown(mat_scale(lit("[[1], 2]"), lit("2"))), "Type(\"object is not iterable\")");
  // The smaller shape wins: adding [[10]] to a 2 x 2 matrix leaves the single entry 1 + 10.
  const Binary sums[] = {
      {"[[1, 2], [3, 4]]", "[[10]]", "[[11]]"},
      {"[[1, 2]]", "[[Q(1/2), 0.5]]", "[[Fraction(3, 2), 2.5]]"},
      {"[]", "[[1]]", "[]"},
  };
  expect_each(mat_add, sums);
}

TEST(MatVecMulDotTraceNorm, AddWithSum) {
  // Sums start from the int 0, which is why an empty row gives 0 beside the float 11.0.
  const Binary products[] = {
      {"[[1.0, 2.0], []]", "[3.0, 4.0]", "[11.0, 0]"},
      {"[[1, 2, 3]]", "[1, 1]", "[3]"},
      {"[[Q(1/2), 1]]", "[2, Q(1/3)]", "[Fraction(4, 3)]"},
      // Compensated summation: the float total of 1e16 + 1.0 - 1e16 is 1.0, not 0.0.
      {"[[1e16, 1.0, -1e16]]", "[1, 1, 1]", "[1.0]"},
  };
  expect_each(mat_vec_mul, products);

  const Binary dots[] = {
      {"[1, 2, 3]", "[4, 5]", "14"},
      {"[]", "[1.0]", "0"},
      {"[Q(1/2), 1.5]", "[2, 2]", "4.0"},
      {"[1, 2]", "3", "Type(\"object is not iterable\")"},
  };
  expect_each(vec_dot, dots);

  // One diagonal entry is taken per row, so a 2 x 3 matrix gives 1 + 5 = 6.
  const Unary traces[] = {
      {"[]", "0"},
      {"[[1, 2, 3], [4, 5, 6]]", "6"},
      {"[[Q(1/2), 0], [0, Q(1/3)]]", "Fraction(5, 6)"},
      {"[[1, 2], [3]]", "Index"},
  };
  expect_each(mat_trace, traces);

  // The largest row sum of absolute values: rows 1 + 2 and 3.5 + 0 give 3.5. One empty row sums to
  // 0, whereas no rows at all is a Value error.
  const Unary norms[] = {
      {"[[1, -2], [-3.5, 0]]", "3.5"},
      {"[[2], [2.0]]", "2"},  // the first of two equal totals
      {"[[]]", "0"},
      {"[[Q(-1/2), 1]]", "Fraction(3, 2)"},
      {"[[C(3, 4)]]", "5.0"},
  };
  expect_each(matrix_norm_inf, norms);
  rt::PyResult empty = matrix_norm_inf(lit("[]"));
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().kind, rt::ErrorKind::Value);
}

TEST(MatMul, CountsOneWorkStepPerRuntimeOperation) {
  // Per entry: the starting product 0 * A[0][0], then one product and one sum per term.
  const std::uint64_t before = rt::work_meter().steps;
  ASSERT_TRUE(mat_mul(lit("[[1.0, 2.0], [3.0, 4.0]]"), lit("[[1.0, 0.0], [0.0, 1.0]]")).ok());
  // Four entries with two terms each cost 1 + 2 * 2 = 5 steps apiece. The literals are parsed
  // inside the measured span, so the count also relies on parsing charging nothing.
  EXPECT_EQ(rt::work_meter().steps - before, 4u * 5u);
}

}  // namespace matrix_ops_test
}  // namespace ob::control
