// The exact paths (determinant, Ackermann, the exact Lyapunov solve) end in Fractions, and
// their conversion to floats must round to nearest. GMP's own conversion truncates, which shows
// in the last digit for the fractions below.

#include <gtest/gtest.h>

#include <string>

#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix_test_support.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace matrix_exact_to_float_test {

using namespace testing;

// 1/10 lies just below 0.1's double; (2^54 + 3) / 2^54 is 3/4 of an ulp above 1.0.
TEST(ExactToFloat, FractionsRoundToNearestNotTowardZero) {
  ASSERT_EQ(rt::Rational(1, 10).get_d(), 0.09999999999999999);
  ASSERT_EQ(rt::Rational("18014398509481987/18014398509481984", 10).get_d(), 1.0);

  EXPECT_EQ(shown(rt::builtin_float(lit("Q(1/10)"))), "0.1");
  EXPECT_EQ(shown(rt::builtin_float(lit("Q(18014398509481987/18014398509481984)"))), "1.0000000000000002");

  rt::PyResult det = matrix_det(lit("[[Q(1/2), Q(0)], [Q(0), Q(1/5)]]"));
  ASSERT_EQ(shown(det), "Fraction(1, 10)");
  EXPECT_EQ(shown(rt::builtin_float(det.value())), "0.1");

  // P of -10 P + 1 = 0 is exactly 1/10.
  rt::PyResult P = exact_lyapunov_solution(lit("[[Q(-5)]]"), lit("[[Q(1)]]"), LyapunovForm::Continuous);
  ASSERT_EQ(shown(P), "[[Fraction(1, 10)]]");
  EXPECT_EQ(shown(rt::builtin_float(P.value().as_list()[0].as_list()[0])), "0.1");

  // The gain placing the pole of 0 + 10 k at -1 is exactly 1/10.
  EXPECT_EQ(shown(place_poles_ackermann(lit("[[0]]"), lit("[10]"), lit("[1, 1]"))), "[Fraction(1, 10)]");
}

}  // namespace matrix_exact_to_float_test
}  // namespace ob::control
