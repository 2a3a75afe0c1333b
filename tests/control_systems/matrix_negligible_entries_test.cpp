#include <gtest/gtest.h>

#include <string>

#include "matrix/negligible_entries.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace matrix_negligible_entries_test {

using namespace testing;

TEST(CleanMatrix, ZeroesEntriesAtMostTheThreshold) {
  struct Case {
    const char* matrix;
    const char* tol;
    std::string expected;
  };
  const Case cases[] = {
      // Reference 2.0, threshold 2e-11.
      {"[[1.0, 1e-12], [-3e-12, 2.0]]", "1e-11", "[[1.0, 0.0], [0.0, 2.0]]"},
      // Exactly at the threshold is cleaned.
      {"[[1.0, 1e-11]]", "1e-11", "[[1.0, 0.0]]"},
      {"[[1.0, 1.1e-11]]", "1e-11", "[[1.0, 1.1e-11]]"},
      {"[3.0, -1e-13, 0]", "1e-11", "[3.0, 0.0, 0.0]"},
      // Reference the int 0, threshold 0.0: every zero becomes the float 0.0.
      {"[[0, -0.0]]", "1e-11", "[[0.0, 0.0]]"},
      {"[]", "1e-11", "[]"},
      {"[[]]", "1e-11", "[[]]"},
      {"[[], []]", "1e-11", "[[], []]"},
      // A surviving Fraction keeps its kind; a cleaned one becomes 0.0.
      {"[[Q(1), Q(1/1000000000000)]]", "1e-11", "[[Fraction(1, 1), 0.0]]"},
      // Rows and bare entries mixed; the reference spans both.
      {"[[1e-12], 1.0]", "1e-11", "[[0.0], 1.0]"},
      {"[C(0, 2), 1e-12]", "1e-11", "[2j, 0.0]"},
      // Beside an overflowed entry nothing is negligible, the infinity least of all.
      {"[[inf, 1.0], [-inf, 1e-300]]", "1e-11", "[[inf, 1.0], [-inf, 1e-300]]"},
      {"[[[1.0]]]", "1e-11", "Type(\"unsupported operand for abs\")"},
      {"[1.0, 'x']", "1e-11", "Type(\"unsupported operand for abs\")"},
      {"[1.0]", "'x'", "Type(\"unsupported operand for *\")"},
      {"5", "1e-11", "Type(\"object is not iterable\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(clean_matrix(lit(c.matrix), lit(c.tol))), c.expected) << c.matrix << " tol " << c.tol;
}

TEST(CleanMatrix, LeavesItsArgumentUnchanged) {
  rt::PyValue m = lit("[[1.0, 1e-12]]");
  ASSERT_TRUE(clean_matrix(m, lit("1e-11")).ok());
  EXPECT_EQ(shown(m), "[[1.0, 1e-12]]");
}

TEST(TidyMatrix, CleansThenRoundsToTwelveDigits) {
  EXPECT_EQ(shown(tidy_matrix(lit("[[1.0000000000004, 2e-15], [0.0, 0.5]]"))), "[[1.0, 0.0], [0.0, 0.5]]");
  EXPECT_EQ(shown(tidy_matrix(lit("[0.123456789012345, -1e-13, 2]"))), "[0.123456789012, 0.0, 2]");
}

}  // namespace matrix_negligible_entries_test
}  // namespace ob::control
