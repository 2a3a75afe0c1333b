#include <gtest/gtest.h>

#include <string>

#include "matrix/closed_loop_poles.h"
#include "matrix/hurwitz_matrix.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace matrix_closed_loop_test {

using namespace testing;

TEST(ClosedLoopPoles, EigenvaluesOfTheClosedLoop) {
  struct Case {
    const char *A, *B, *K;
    std::string expected;
  };
  const Case cases[] = {
      // A - B K = [[0, 1], [-4, -4]]: a double pole at -2.
      {"[[0, 1], [0, 0]]", "[0, 1]", "[4, 4]", "[-2.0, -2.0]"},
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[Q(23), Q(3)]",
       "[(-1.5-4.55521678957j), (-1.5+4.55521678957j)]"},
      {"[[3.0]]", "[2.0]", "[4.0]", "[-5.0]"},
      {"[[0, 1], [0, 0]]", "[0]", "[4, 4]", "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(closed_loop_poles(lit(c.A), lit(c.B), lit(c.K))), c.expected) << c.A << ", " << c.K;
}

TEST(IsHurwitzMatrix, EveryEigenvalueStrictlyInTheLeftHalfPlane) {
  struct Case {
    const char* A;
    std::string expected;
  };
  const Case cases[] = {
      {"[[-1, 0], [0, -2]]", "True"},
      {"[[0, 1], [-2, -3]]", "True"},
      {"[[-0.5, 10.0], [-10.0, -0.5]]", "True"},
      {"[[1, 0], [0, -2]]", "False"},
      // An eigenvalue far below the other is its own size, not 0.
      {"[[-1.0, 0.0], [0.0, -1e-13]]", "True"},
      // A pair whose real part is below 1e-12 of its modulus reads as on the axis, on either side.
      {"[[-1e-13, 1.0], [-1.0, -1e-13]]", "False"},
      {"[[-1e-11, 1.0], [-1.0, -1e-11]]", "True"},
      // Real parts exactly 0 are not negative.
      {"[[0, 1], [-1, 0]]", "False"},
      {"[[0]]", "False"},
      {"[[-1.0, 0.0], [0.0, nan]]", "Value(\"cannot convert NaN to integer ratio\")"},
      {"[]", "Index"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(is_hurwitz_matrix(lit(c.A))), c.expected) << c.A;
}

}  // namespace matrix_closed_loop_test
}  // namespace ob::control
