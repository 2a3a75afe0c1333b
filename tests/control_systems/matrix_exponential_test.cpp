#include "matrix/matrix_exponential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "matrix_test_support.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_exponential_test {

using namespace testing;

struct Case {
  const char* M;
  std::string expected;
};

TEST(MatrixExp, ScalingAndSquaringInFloats) {
  const Case cases[] = {
      {"[[0.0, 0.0], [0.0, 0.0]]", "[[1.0, 0.0], [0.0, 1.0]]"},
      {"[[0, 0], [0, 0]]", "[[1.0, 0.0], [0.0, 1.0]]"},
      // Norm 2, two halvings; the second series term is zero.
      {"[[0, 2], [0, 0]]", "[[1.0, 2.0], [0.0, 1.0]]"},
      {"[[-1]]", "[[0.36787944117144217]]"},
      // A norm of exactly 0.5 is not halved; one just above is halved once.
      {"[[0.5]]", "[[1.6487212707001278]]"},
      {"[[0.5000000000000001]]", "[[1.648721270700129]]"},
      {"[[Q(1/2)]]", "[[1.6487212707001278]]"},
      {"[[1.0, 2.0], [3.0, -1.0]]",
       "[[9.732603725180333, 5.3002253166259985], [7.950337974938998, 4.432378408554331]]"},
      {"[[-40.0]]", "[[4.248354255291615e-18]]"},
      // A NaN norm is not halved; the series runs its 29 terms and keeps the NaN.
      {"[[nan]]", "[[nan]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(matrix_exp(lit(c.M))), c.expected) << c.M;
  rt::PyResult empty = matrix_exp(lit("[]"));  // max() of no row sums
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().kind, rt::ErrorKind::Value);
  EXPECT_TRUE(near_result(matrix_exp(lit("[[-1]]")), "[[0.36787944117144233]]", 1e-15));
  rt::PyResult tiny = matrix_exp(lit("[[-40.0]]"));
  ASSERT_TRUE(tiny.ok());
  const double e40 = tiny.value().as_list()[0].as_list()[0].as_float();
  EXPECT_LT(std::fabs(e40 - 4.248354255291589e-18) / 4.248354255291589e-18, 1e-13);
}

TEST(MatrixExp, NonFiniteNormFailsInsteadOfHalvingForever) {
  const Case cases[] = {
      {"[[inf]]", "Overflow"},
      {"[[1.0, -inf], [0.0, 1.0]]", "Overflow"},
      // Finite entries whose row sum overflows.
      {"[[1e308, 1e308], [0.0, 0.0]]", "Overflow"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(matrix_exp(lit(c.M))), c.expected) << c.M;
  // An exact norm beyond the double range fails at its first halving.
  rt::PyValue huge = lit("[[0]]");
  huge.as_list()[0].as_list()[0] = rt::PyValue::from_rational(rt::Rational(rt::BigInt(1) << 2000));
  EXPECT_FALSE(matrix_exp(huge).ok());
}

TEST(MatrixExp, KeepsTheShapeAndTheArgument) {
  rt::PyValue M = lit("[[Q(1), Q(0), Q(0)], [Q(0), Q(2), Q(0)], [Q(0), Q(0), Q(3)]]");
  const std::string before = shown(M);
  EXPECT_TRUE(near_result(
      matrix_exp(M),
      "[[2.718281828459045, 0.0, 0.0], [0.0, 7.38905609893065, 0.0], [0.0, 0.0, 20.085536923187668]]",
      1e-14));
  EXPECT_EQ(shown(M), before);
}

// Entries far apart in size: the exponential is taken of the balanced matrix, so every entry,
// the smallest too, keeps its relative accuracy (values from mpmath at 50 digits). Halvings set by
// the largest entry once rounded e^(-1 / 2^57) to 1 and lost the first case's decay altogether.
TEST(MatrixExp, BadlyBalancedMatricesKeepEveryEntry) {
  const Case cases[] = {
      // A large input column beside a slow mode, as the step response of 1 / (s + 1e-17) at 1e17 s.
      {"[[-1.0, 1e17], [0.0, 0.0]]", "[[0.36787944117144233, 6.321205588285577e+16], [0.0, 1.0]]"},
      // The companion matrix of (s + 1000)^3 times 0.001 s: (s + 1)^3 at 1 s seen through a diagonal
      // similarity.
      {"[[-3.0, -3000.0, -1000000.0], [0.001, 0.0, 0.0], [0.0, 0.001, 0.0]]",
       "[[-0.18393972058572117, -735.7588823428846, -183939.72058572117], "
       "[0.00018393972058572115, 0.36787944117144233, -183.93972058572118], "
       "[1.8393972058572117e-07, 0.0007357588823428846, 0.9196986029286058]]"},
  };
  for (const Case& c : cases) {
    rt::PyResult E = matrix_exp(lit(c.M));
    ASSERT_TRUE(E.ok()) << c.M;
    const rt::PyValue expected = lit(c.expected);
    for (std::size_t i = 0; i < expected.as_list().size(); ++i) {
      for (std::size_t j = 0; j < expected.as_list().size(); ++j) {
        const double want = expected.as_list()[i].as_list()[j].as_float();
        const double got = E.value().as_list()[i].as_list()[j].as_float();
        EXPECT_LE(std::fabs(got - want), 1e-13 * std::fabs(want)) << c.M << " [" << i << "][" << j << "]";
      }
    }
  }
}

TEST(MatrixExp, StopsAtTheWorkLimit) {
  rt::WorkMeter& meter = rt::work_meter();
  meter.limit = meter.steps + 50;
  rt::PyResult r = matrix_exp(lit("[[1.0, 2.0], [3.0, -1.0]]"));
  meter.limit = std::numeric_limits<std::uint64_t>::max();
  meter.interrupted = false;
  EXPECT_EQ(shown(r), "Unsupported(\"work limit\")");
}

}  // namespace matrix_exponential_test
}  // namespace ob::control
