#include <gtest/gtest.h>

#include <string>

#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace {

using testing::lit;
using testing::near_result;
using testing::shown;

struct Case {
  const char *A, *B, *Q, *R;
  std::string expected;
};

rt::PyResult care(const Case& c) {
  return solve_care(lit(c.A), lit(c.B), lit(c.Q), lit(c.R));
}
rt::PyResult dare(const Case& c) {
  return solve_dare(lit(c.A), lit(c.B), lit(c.Q), lit(c.R));
}

const char* const kThird = "[[1.0, 0.5, 0.0], [0.0, 0.2, 1.0], [0.3, 0.0, -1.0]]";
const char* const kThirdQ = "[[2.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]";

TEST(SolveCare, KleinmanNewtonFromAnAckermannStart) {
  const Case cases[] = {
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.7320508075688776, 1.0], [1.0, 1.7320508075688774]], [1.0, 1.7320508075688774])"},
      {"[[0.0, 1.0], [-1.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 0.5]]", "2.0",
       "([[2.0486430769411905, 0.4494897427831781], [0.4494897427831781, 1.6727100678637385]], "
       "[0.22474487139158905, 0.8363550339318693])"},
      // The start gain is already optimal: one step that does not move it ends the loop.
      {"[[-1.0]]", "[1.0]", "[[3.0]]", "1.0", "([[1.0]], [1.0])"},
      {"[[2.0]]", "[1.0]", "[[1.0]]", "1.0", "([[4.23606797749979]], [4.23606797749979])"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [1.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[108.30060663007957, 38.90671125002115, 10.60576905971433], [38.90671125002115, 16.4983752195356, "
       "4.822139635982939], [10.60576905971433, 4.822139635982939, 1.8605379971487308]], "
       "[21.21153811942866, 9.644279271965878, 3.7210759942974616])"},
      {"[[1.0, 0.0], [0.0, 2.0]]", "[1.0, 0.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "Value(\"(A, B) must be controllable\")"},
      // A NaN gain never meets the stop test: the loop runs to its limit and the final pass returns.
      {"[[0.0]]", "[1.0]", "[[1.0]]", "nan", "([[nan]], [nan])"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(care(c)), c.expected) << c.A << ", R = " << c.R;

  EXPECT_TRUE(near_result(care(cases[0]), "([[1.732050807569, 1], [1, 1.732050807569]], [1, 1.732050807569])",
                          1e-12));
  EXPECT_TRUE(near_result(care(cases[1]),
                          "([[2.048643076941, 0.449489742783], [0.449489742783, 1.672710067864]], "
                          "[0.224744871392, 0.836355033932])",
                          1e-12));
  EXPECT_TRUE(near_result(care(cases[3]), "([[4.2360679775]], [4.2360679775])", 1e-12));
}

TEST(SolveDare, HewerIterationFromTheDeadbeatGain) {
  const Case cases[] = {
      {"[[1.0, 1.0], [0.0, 1.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[2.9471229667070142, 2.3692054070924664], [2.3692054070924664, 4.613134260996181]], "
       "[0.4220824403854534, 1.2439288539037134])"},
      {"[[0.5, 0.0], [0.0, 0.8]]", "[1.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.2412994178635612, -0.27212561813304253], [-0.27212561813304253, 1.7049507782048163]], "
       "[0.14244181306081916, 0.33693723648993534])"},
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.6180339887498947]], [0.6180339887498948])"},
      // The deadbeat gain 0.0 is already optimal; a second step still runs before the loop ends.
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [0.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[10.898110964480104, 5.103687325604765, 3.150464062104492], [5.103687325604765, 3.992371015163405, "
       "2.145724497840268], [3.150464062104492, 2.145724497840268, 3.9023396518242492]], "
       "[0.981561237752556, 0.4552981117187817, -0.39901854307312973])"},
      {"[[1.0, 0.0], [0.0, 2.0]]", "[1.0, 0.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "Value(\"(A, B) must be controllable\")"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "nan", "([[nan]], [nan])"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(dare(c)), c.expected) << c.A << ", R = " << c.R;

  EXPECT_TRUE(near_result(dare(cases[0]),
                          "([[2.947122966707, 2.369205407092], [2.369205407092, 4.613134260996]], "
                          "[0.422082440385, 1.243928853904])",
                          1e-12));
  EXPECT_TRUE(near_result(dare(cases[1]),
                          "([[1.241299417864, -0.272125618133], [-0.272125618133, 1.704950778205]], "
                          "[0.142441813061, 0.33693723649])",
                          1e-12));
}

TEST(CheckLqrWeights, RefusesInOrderAndReturnsFloats) {
  const char* const A = "[[0, 1], [0, 0]]";
  const char* const B = "[0, 1]";
  const Case cases[] = {
      {A, B, "[[1, 0], [0, 2]]", "3",
       "([[0.0, 1.0], [0.0, 0.0]], [0.0, 1.0], [[1.0, 0.0], [0.0, 2.0]], 3.0)"},
      {A, B, "[[1, 2], [0, 1]]", "1", "Value(\"Q must be symmetric\")"},
      {A, B, "[[1, 0], [0, -1]]", "1", "Value(\"Q must be positive definite\")"},
      // Semidefinite: the exact minors are 1 and 0.
      {A, B, "[[1, 1], [1, 1]]", "1", "Value(\"Q must be positive definite\")"},
      {A, B, "[[1]]", "1", "Value(\"Q must be n x n\")"},
      {A, B, "[[1, 0], [0, 1]]", "0", "Value(\"R must be positive\")"},
      {A, B, "[[1, 0], [0, 1]]", "'x'", "Value(\"R must be a finite number\")"},
      {A, B, "[[1, 0], [0, -1]]", "0", "Value(\"Q must be positive definite\")"},  // Q before R
      {A, B, "[[1, 0], [0, nan]]", "1", "Value(\"Q must be a finite number\")"},
      {A, "[0, 1, 2]", "[[1, 0], [0, -1]]", "0", "Value(\"B needs between 2 and 2 entries\")"},  // B before Q
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(check_lqr_weights(lit(c.A), lit(c.B), lit(c.Q), lit(c.R))), c.expected)
        << c.A << ", " << c.B << ", " << c.Q << ", " << c.R;
}

}  // namespace
}  // namespace ob::control
