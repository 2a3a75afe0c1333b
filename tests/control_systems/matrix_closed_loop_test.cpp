#include <gtest/gtest.h>

#include <string>

#include "matrix/hurwitz_matrix.h"
#include "matrix/riccati/loop_poles.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace matrix_closed_loop_test {

using namespace testing;

TEST(LoopPoles, StableRootsOfTheReturnDifference) {
  struct Case {
    const char *A, *B, *Q, *R;
    RiccatiForm form;
    std::string expected;
  };
  const Case cases[] = {
      // s^4 - s^2 + 1: the poles -cos 30 deg +- j sin 30 deg.
      {"[[0, 1], [0, 0]]", "[0, 1]", "[[1, 0], [0, 1]]", "1", RiccatiForm::Continuous,
       "[(-0.866025403784-0.5j), (-0.866025403784+0.5j)]"},
      // (s^2 - 3)^3: a triple pole at -sqrt(3), counted exactly, not a cluster of three.
      {"[[1, 0, 0], [-1, 0, 0], [0, 1, -1]]", "[2, 1, 1]", "[[1, 0, 0], [0, 1, 0], [0, 0, 2]]", "1",
       RiccatiForm::Continuous, "[-1.73205080757, -1.73205080757, -1.73205080757]"},
      // A = 0: the discrete loop's pole at exactly 0, which has no mirror.
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", RiccatiForm::Discrete, "[0.0]"},
      // -z^2 + 3z - 1: its root inside the unit circle, (3 - sqrt(5)) / 2.
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", RiccatiForm::Discrete, "[0.38196601125]"},
  };
  for (const Case& c : cases) {
    const RiccatiOperands o = read_riccati_operands(lit(c.A), lit(c.B), lit(c.Q), lit(c.R)).value();
    const auto poles = loop_poles(o, c.form);
    ASSERT_TRUE(poles.ok()) << c.A;
    EXPECT_EQ(shown(rt::PyResult(shown_root_values(poles.value()))), c.expected) << c.A;
  }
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
