#include <gtest/gtest.h>

#include <string>

#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "matrix/riccati_solution_check.h"
#include "matrix_test_support.h"
#include "named_results.h"

namespace ob::control {
namespace matrix_riccati_test {

using namespace testing;

struct Case {
  const char *A, *B, *Q, *R;
  std::string expected;
};

rt::PyResult care(const Case& c) {
  return riccati_pair(solve_care(lit(c.A), lit(c.B), lit(c.Q), lit(c.R)));
}
rt::PyResult dare(const Case& c) {
  return riccati_pair(solve_dare(lit(c.A), lit(c.B), lit(c.Q), lit(c.R)));
}

// The solution written as the tuple literal (P, K).
RiccatiSolution solution_of(const char* pair) {
  const rt::PyValue read = lit(pair);
  return {read.as_tuple()[0], read.as_tuple()[1]};
}

const char* const kIdentity = "[[1.0, 0.0], [0.0, 1.0]]";
const std::string kResidual =
    "Value(\"the Riccati equation could not be solved for these matrices: the residual is too large\")";
const std::string kUnstable =
    "Value(\"the Riccati equation could not be solved for these matrices: the closed loop is not stable\")";

const char* const kThird = "[[1.0, 0.5, 0.0], [0.0, 0.2, 1.0], [0.3, 0.0, -1.0]]";
const char* const kThirdQ = "[[2.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]";

TEST(SolveCareAndDare, RefuseTheSameInputs) {
  const Case cases[] = {
      {"[[1.0, 0.0], [0.0, 2.0]]", "[1.0, 0.0]", kIdentity, "1.0", "Value(\"(A, B) must be controllable\")"},
      // A NaN weight leaves the doubling no finite solution.
      {"[[0.0]]", "[1.0]", "[[1.0]]", "nan",
       "Value(\"the Riccati equation could not be solved for these matrices\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(care(c)), c.expected) << c.A << ", R = " << c.R;
    EXPECT_EQ(shown(dare(c)), c.expected) << c.A << ", R = " << c.R;
  }
}

// Nearly uncontrollable: an Ackermann gain would be about 1e7 and its closed loop's Lyapunov
// system singular to working precision; the doubling needs no gain. The equation is so
// ill-conditioned that Octave's care and dare agree with the answer to only three and five
// digits; the solution checks still hold.
TEST(SolveCareAndDare, NearlyUncontrollablePairs) {
  const Case nearly_uncontrollable{"[[1.0, 0.0], [0.0, 1.000001]]", "[1.0, 1.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(near_result(care(nearly_uncontrollable),
                          "([[14897057300941.7, -14897062753641.1], [-14897062753641.1, 14897068206345.3]], "
                          "[-5452699.46875, 5452704.193359375])",
                          1e-2));
  EXPECT_TRUE(
      near_result(dare(nearly_uncontrollable),
                  "([[2414157.816396039, -2414159.74816988], [-2414159.74816988, 2414164.411999822]], "
                  "[-0.517616506670596, 1.249668943913882])",
                  1e-4));
  // Two unstable modes 1e-7 apart: P is 5e13 and an Ackermann start would be 1e7; the answer
  // agrees with the 60-digit solution to 12 digits.
  const Case unstable_pair{"[[1.1, 0.0], [0.0, 1.1000001]]", "[1.0, 1.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(near_result(dare(unstable_pair),
                          "([[54787800761993.6, -54787807460352.3], [-54787807460352.3, 54787814158714.7]], "
                          "[-1561500.32535122, 1561501.33418901])",
                          1e-11));
}

// The doubling's solution, checked by Kleinman's steps in quadruple precision: the correctly
// rounded solution (sqrt(3) is 1.7320508075688772).
TEST(SolveCare, DoublingAndKleinmanSteps) {
  const Case cases[] = {
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.7320508075688772, 1.0], [1.0, 1.7320508075688772]], [1.0, 1.7320508075688772])"},
      {"[[0.0, 1.0], [-1.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 0.5]]", "2.0",
       "([[2.0486430769411905, 0.4494897427831781], [0.4494897427831781, 1.6727100678637383]], "
       "[0.22474487139158905, 0.8363550339318692])"},
      {"[[-1.0]]", "[1.0]", "[[3.0]]", "1.0", "([[1.0]], [1.0])"},
      {"[[2.0]]", "[1.0]", "[[1.0]]", "1.0", "([[4.23606797749979]], [4.23606797749979])"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [1.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[108.30060663007961, 38.90671125002116, 10.605769059714337], [38.90671125002116, "
       "16.498375219535614, 4.822139635982943], [10.605769059714337, 4.822139635982943, 1.860537997148731]], "
       "[21.211538119428674, 9.644279271965885, 3.721075994297462])"},
      // Entries past the n-th are not read, by the solve or by its final check.
      {"[[-1.0]]", "[1.0, 7.0]", "[[3.0, 9.0]]", "1.0", "([[1.0]], [1.0])"},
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

// Huge solutions where an iteration from an Ackermann gain drifts to the anti-stabilising P (the
// continuous one) or keeps a pole near 20.7 (the discrete one); the answer is the stabilising one,
// as Octave's care and dare give it.
TEST(SolveCareAndDare, StabilisingSolutionsOfHugeSize) {
  const Case continuous{"[[-1.0, 0.05], [0.4, 3.0]]", "[8.0, -0.8]", kIdentity, "1.0", ""};
  EXPECT_TRUE(
      near_result(care(continuous),
                  "([[463006.5842752293, 4632149.899701532], [4632149.899701532, 46342360.04687062]], "
                  "[-1667.2455593911, -16688.83988424391])",
                  1e-8));
  const Case discrete{"[[-80.0, 90.0], [5.0, -0.5]]", "[6.0, 6.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(
      near_result(dare(discrete),
                  "([[4838936.943637656, -5151866.807842132], [-5151866.807842132, 5485036.348887324]], "
                  "[219.8668190804995, -233.2895751439443])",
                  1e-8));
}

TEST(SolveDare, DoublingAndHewerSteps) {
  // P and K are a 60-digit solution correctly rounded.
  const Case cases[] = {
      {"[[1.0, 1.0], [0.0, 1.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[2.947122966707013, 2.3692054070924664], [2.3692054070924664, 4.61313426099618]], "
       "[0.42208244038545345, 1.2439288539037137])"},
      {"[[0.5, 0.0], [0.0, 0.8]]", "[1.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.2412994178635612, -0.27212561813304253], [-0.27212561813304253, 1.7049507782048163]], "
       "[0.14244181306081913, 0.33693723648993534])"},
      // P is the golden ratio.
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.618033988749895]], [0.6180339887498949])"},
      {"[[1.0, 5.0]]", "[1.0, 7.0]", "[[1.0, 9.0]]", "1.0", "([[1.618033988749895]], [0.6180339887498949])"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [0.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[10.898110964480106, 5.103687325604765, 3.150464062104492], [5.103687325604765, "
       "3.9923710151634055, "
       "2.1457244978402676], [3.150464062104492, 2.1457244978402676, 3.9023396518242497]], "
       "[0.9815612377525561, 0.4552981117187817, -0.39901854307312984])"},
      // The optimal pole is 1e-200 inside the unit circle: the doubling's error falls as
      // (1 - 1e-200)^(2^k), far from settled after its 100 doublings, and its last P does not
      // stabilise.
      {"[[1.0]]", "[1e-200]", "[[1.0]]", "1.0", kUnstable},
      // A closed-loop pole 1e-13 inside the unit circle is stable: the test has no tolerance. P is
      // (q + sqrt(q^2 + 4 q)) / 2 rounded correctly.
      {"[[1.0]]", "[1.0]", "[[1e-26]]", "1.0", "([[1.00000000000005e-13]], [9.9999999999995e-14])"},
      // P is 1e10 + 1/2 beside a pole 1e-10 inside the unit circle.
      {"[[1.0]]", "[1e-10]", "[[1.0]]", "1.0", "([[10000000000.5]], [0.99999999995])"},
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

// The final gate on hand-made solutions: A, B, Q, R and the solution (P, K).
TEST(RiccatiSolutionCheck, ResidualThenStabilityWithoutTolerance) {
  struct Check {
    const char *A, *B, *Q, *R, *solution;
    std::string expected;
  };
  // a = 0, b = q = r = 1: P = 1 solves 2 a P - P^2 + q = 0 exactly. P = 1 + d leaves a residual
  // of about d against terms of about 2, so the tolerance 1e-8 falls between these two rows.
  const Check continuous[] = {
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [1.0])", "ok"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.000000009]], [1.000000009])", "ok"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.000000011]], [1.000000011])", kResidual},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[inf]], [inf])", kResidual},
      // a = 1: P = 1 - sqrt(2) also solves the equation, but leaves A - B K = sqrt(2).
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[-0.41421356237309515]], [-0.41421356237309515])", kUnstable},
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[2.414213562373095]], [2.414213562373095])", "ok"},
      // q = -1: P = K = 1 puts the closed-loop pole exactly at 0, which is not stable.
      {"[[1.0]]", "[1.0]", "[[-1.0]]", "1.0", "([[1.0]], [1.0])", kUnstable},
      // Poles at -1e-15 and -1: stable, though the first is below what a tidied root (12
      // significant digits) keeps apart from 0. The decision has no tolerance of its own.
      {"[[0.0, 0.0], [0.0, -1.0]]", "[1.0, 0.0]", "[[1e-30, 0.0], [0.0, 2.0]]", "1.0",
       "([[1e-15, 0.0], [0.0, 1.0]], [1e-15, 0.0])", "ok"},
  };
  for (const Check& c : continuous)
    EXPECT_EQ(shown(check_care_solution(lit(c.A), lit(c.B), lit(c.Q), lit(c.R), solution_of(c.solution))),
              c.expected)
        << c.A << ", " << c.solution;

  const Check discrete[] = {
      // a = 2, b = q = r = 1: P = 2 + sqrt(5) is stabilising (pole 0.38), P = 2 - sqrt(5) is not
      // (pole 2.62).
      {"[[2.0]]", "[1.0]", "[[1.0]]", "1.0", "([[4.23606797749979]], [1.618033988749895])", "ok"},
      {"[[2.0]]", "[1.0]", "[[1.0]]", "1.0", "([[-0.2360679774997898]], [-0.6180339887498952])", kUnstable},
      // a = 1, q = -4: P = -2 solves the equation with K = 2, a closed-loop pole exactly at -1.
      {"[[1.0]]", "[1.0]", "[[-4.0]]", "1.0", "([[-2.0]], [2.0])", kUnstable},
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[nan]], [nan])", kResidual},
  };
  for (const Check& c : discrete)
    EXPECT_EQ(shown(check_dare_solution(lit(c.A), lit(c.B), lit(c.Q), lit(c.R), solution_of(c.solution))),
              c.expected)
        << c.A << ", " << c.solution;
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
    EXPECT_EQ(shown_named(check_lqr_weights(lit(c.A), lit(c.B), lit(c.Q), lit(c.R))), c.expected)
        << c.A << ", " << c.B << ", " << c.Q << ", " << c.R;
}

}  // namespace matrix_riccati_test
}  // namespace ob::control
