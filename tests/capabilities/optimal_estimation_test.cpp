// The matrix regulators and the steady-state Kalman gains end to end through the engine's JSON
// solve entry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "json/writer.h"
#include "solve_answers.h"
#include "twelve_digits.h"

namespace optimal_estimation_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The worked examples and edge cases as documented; the second templates' values come from an
// independent solution of the same Riccati equations in 60-digit decimals.
const Solved kSolved[] = {
    {"ctrl_lqr", R"({"A":"0 1; 0 0","B":"0, 1","Q":"1 0; 0 1","R":"1"})",
     R"({"K":[1.0,1.73205080757],"P":[[1.73205080757,1.0],[1.0,1.73205080757]],
         "poles":[{"re":-0.866025403784,"im":-0.5},{"re":-0.866025403784,"im":0.5}]})"},
    // The undamped oscillator needs no special start: the start gain is stabilising.
    {"ctrl_lqr", R"({"A":[[0,1],[-1,0]],"B":[0,1],"Q":[[1,0],[0,0.5]],"R":2})",
     R"({"K":[0.224744871392,0.836355033932],"P":[[2.04864307694,0.449489742783],[0.449489742783,1.67271006786]],
         "poles":[{"re":-0.418177516966,"im":-1.0246328297},{"re":-0.418177516966,"im":1.0246328297}]})"},
    {"ctrl_lqr", R"({"A":[[1]],"B":[1],"Q":[[3]],"R":1})", R"({"K":[3.0],"P":[[3.0]],"poles":[-2.0]})"},
    {"ctrl_dlqr", R"({"A":"1 1; 0 1","B":"0, 1","Q":"1 0; 0 1","R":"1"})",
     R"({"K":[0.422082440385,1.2439288539],"P":[[2.94712296671,2.36920540709],[2.36920540709,4.613134261]],
         "poles":[{"re":0.378035573048,"im":-0.187730370457},{"re":0.378035573048,"im":0.187730370457}]})"},
    {"ctrl_dlqr", R"({"A":[[0.5,0],[0,0.8]],"B":[1,1],"Q":[[1,0],[0,1]],"R":1})",
     R"({"K":[0.142441813061,0.33693723649],"P":[[1.24129941786,-0.272125618133],[-0.272125618133,1.7049507782]],
         "poles":[0.184973494743,0.635647455706]})"},
    {"ctrl_dlqr", R"({"A":[[1]],"B":[1],"Q":[[1]],"R":1})",
     R"({"K":[0.61803398875],"P":[[1.61803398875]],"poles":[0.38196601125]})"},
    {"ctrl_kalman_bucy", R"({"A":"0 1; 0 0","C":"1, 0","W":"1 0; 0 1","V":"1"})",
     R"({"L":[1.73205080757,1.0],"P":[[1.73205080757,1.0],[1.0,1.73205080757]],
         "poles":[{"re":-0.866025403784,"im":-0.5},{"re":-0.866025403784,"im":0.5}]})"},
    // The start gain of the Newton iteration is already optimal here.
    {"ctrl_kalman_bucy", R"({"A":[[-1]],"C":[1],"W":[[3]],"V":1})",
     R"({"L":[1.0],"P":[[1.0]],"poles":[-2.0]})"},
    // The update gain P / (P + R), not the predictor's gain, with P the golden ratio.
    {"ctrl_discrete_kalman_gain", R"({"A":"1","C":"1","Q":"1","R":"1"})",
     R"({"K":[0.61803398875],"P_prior":[[1.61803398875]]})"},
    {"ctrl_discrete_kalman_gain", R"({"A":[[1,1],[0,1]],"C":[1,0],"Q":[[1,0],[0,1]],"R":1})",
     R"({"K":[0.821846413518,0.422082440385],"P_prior":[[4.613134261,2.36920540709],[2.36920540709,2.94712296671]]})"},  // Textbook discrete problems whose P and K hold exact zeros, one with closed-loop poles at
    // exactly 0 (a pure delay chain): each zero is shown as 0.0 beside its matrix's largest entry.
    {"ctrl_dlqr", R"({"A":"0 1; -10 0","B":"0; 1","Q":"1 0; 0 1","R":"1"})",
     R"({"K":[-9.90197980994,0.0],"P":[[100.019798099,0.0],[0.0,101.019798099]],
         "poles":[{"re":0.0,"im":-0.313081762586},{"re":0.0,"im":0.313081762586}]})"},
    {"ctrl_dlqr", R"({"A":"0 1 0; 0 0 1; 0 0 2","B":"0; 0; 1","Q":"1 0 0; 0 1 0; 0 0 1","R":"1"})",
     R"({"K":[0.0,0.0,1.73205080757],"P":[[1.0,0.0,0.0],[0.0,2.0,0.0],[0.0,0.0,6.46410161514]],
         "poles":[0.0,0.0,0.267949192431]})"},
    {"ctrl_discrete_kalman_gain", R"({"A":"0 1; -10 0","C":"1 0","Q":"1 0; 0 1","R":"1"})",
     R"({"K":[0.990197980994,0.0],"P_prior":[[101.019798099,0.0],[0.0,100.019798099]]})"},
};

TEST(OptimalEstimationAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

// The filter is the regulator of the dual pair: Kalman-Bucy with (A, C, W, V) answers as L and P
// the K and P of the LQR with (A^T, C, W, V), and the same poles.
TEST(OptimalEstimationAnswers, KalmanBucyIsTheRegulatorOfTheDualPair) {
  struct Dual {
    const char* filter;
    const char* regulator;
  };
  const Dual cases[] = {
      {R"({"A":[[0,1],[0,0]],"C":[1,0],"W":[[1,0],[0,1]],"V":1})",
       R"({"A":[[0,0],[1,0]],"B":[1,0],"Q":[[1,0],[0,1]],"R":1})"},
      {R"({"A":[[0,1],[-2,-3]],"C":[1,2],"W":[[2,0.5],[0.5,1]],"V":0.5})",
       R"({"A":[[0,-2],[1,-3]],"B":[1,2],"Q":[[2,0.5],[0.5,1]],"R":0.5})"},
      {R"({"A":[[1,2,0],[0,-1,1],[1,0,0.5]],"C":[1,0,0],"W":[[3,0,1],[0,2,0],[1,0,1]],"V":2})",
       R"({"A":[[1,0,1],[2,-1,0],[0,1,0.5]],"B":[1,0,0],"Q":[[3,0,1],[0,2,0],[1,0,1]],"R":2})"},
  };
  for (const Dual& c : cases) {
    const Value filter = solve("ctrl_kalman_bucy", c.filter);
    const Value regulator = solve("ctrl_lqr", c.regulator);
    ASSERT_EQ(text_of(filter, "outcome"), "SOLVED") << c.filter << ob::json::write(filter);
    ASSERT_EQ(text_of(regulator, "outcome"), "SOLVED") << c.regulator;
    const Value L = values_of(filter);
    const Value K = values_of(regulator);
    EXPECT_EQ(*L.find("L"), *K.find("K")) << c.filter;
    EXPECT_EQ(*L.find("P"), *K.find("P")) << c.filter;
    EXPECT_EQ(*L.find("poles"), *K.find("poles")) << c.filter;
  }
}

// Ill-conditioned filters against the 60-digit solution of the same Riccati equation (the
// stable subspace refined by Newton steps in mpmath). Here the discrete P reaches 4e12 and the
// Hewer iteration alone settled with K[0] = -16.8921112512. The 15 digits written here lie far
// from a 12-digit tie, so they decide the 12 shown.
TEST(OptimalEstimationAnswers, IllConditionedGainsAgreeWithTheSixtyDigitSolution) {
  struct Conditioned {
    const char* key;
    const char* inputs;
    const char* gain_name;
    std::vector<double> gain;
  };
  const Conditioned cases[] = {
      {"ctrl_discrete_kalman_gain",
       R"({"A":[[3,3,0,-4,0,1],[-3,-4,1,5,-4,4],[-5,5,-5,-1,-4,4],[-4,2,-4,2,3,-2],[-4,-3,2,4,-4,4],)"
       R"([1,-4,-5,-3,0,5]],"C":[-2,-1,1,2,0,3],"Q":[[19,3,1,-3,-3,-11],[3,11,-4,-6,3,-3],[1,-4,5,1,1,-1],)"
       R"([-3,-6,1,13,-6,4],[-3,3,1,-6,13,-2],[-11,-3,-1,4,-2,9]],"R":10})",
       "K",
       {-16.8921985795499, 3.56441099972261, -1.63042974478109, 21.045581185425, 3.33266501943884,
        -23.2269062622816}},
  };
  for (const Conditioned& c : cases) {
    const Value answer = solve(c.key, c.inputs);
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << c.inputs << ob::json::write(answer);
    const Value gain = *values_of(answer).find(c.gain_name);
    ASSERT_EQ(gain.items().size(), c.gain.size()) << c.inputs;
    for (std::size_t i = 0; i < c.gain.size(); ++i)
      EXPECT_EQ(gain.items()[i].to_double().value_or(NAN), ob::testing::twelve_digits(c.gain[i]))
          << c.key << " entry " << i;
  }
}

// Answers the old refusal estimate got wrong or refused, each gain and P the 120-digit solution
// correctly rounded to the 12 digits shown. The filter (P near 4e15, a nearly unobservable pair)
// was shown with L off in its last digits; the expensive regulator (R = 1e40, P near 1e40) and
// its cheap twin (Q = 1e-30 I, R = 1: the same gain, P scaled by 1e-40) were refused. Cheap
// control (R = 1e-40) has P's last row 1e-20 beside 5.5: each entry shows its own digits.
TEST(OptimalEstimationAnswers, ProvenDigitsAtTheEndsOfConditioningAndScale) {
  struct Proven {
    const char* key;
    const char* inputs;
    const char* gain_name;
    const char* gain;
    const char* P;
  };
  const char* const kPlant = R"("A":[[0.5,1,0],[0,-1,1],[0.3,0,0.2]],"B":[0,0,1])";
  const std::string expensive = std::string("{") + kPlant + R"(,"Q":[[1,0,0],[0,1,0],[0,0,1]],"R":1e40})";
  const std::string cheap_Q =
      std::string("{") + kPlant + R"(,"Q":[[1e-30,0,0],[0,1e-30,0],[0,0,1e-30]],"R":1})";
  const std::string cheap_R = std::string("{") + kPlant + R"(,"Q":[[1,0,0],[0,1,0],[0,0,1]],"R":1e-40})";
  const Proven cases[] = {
      {"ctrl_kalman_bucy",
       R"({"A":[[-0.04861205802737346,0.34113344556690617,2.301800991569179,4.3273955768051255],)"
       R"([0.3370960085124524,0.5354344770673014,-1.5442387322554636,-0.04141844966316416],)"
       R"([0.3340249534971923,-1.7359570517696596,0.0850172546049152,0.1468917351808995],)"
       R"([0.9692158878808173,1.0224582207285724,-0.10152028170719547,-0.8228620018085473]],)"
       R"("C":[-2.77,2.98,0.53,-1.28],"W":[[1.17,0.12,0.01,-0.04],[0.12,0.93,0.04,0.18],)"
       R"([0.01,0.04,0.25,0.07],[-0.04,0.18,0.07,1.11]],"V":8.41})",
       "L", "[-28035814.3295, -43951353.1255, 34175607.097, -27502158.7406]",
       "[[1716688034350000.0, 2691227904100000.0, -2092639742200000.0, 1684011305830000.0], "
       "[2691227904100000.0, 4219000474660000.0, -3280602156440000.0, 2640001052240000.0], "
       "[-2092639742200000.0, -3280602156440000.0, 2550924223280000.0, -2052806866700000.0], "
       "[1684011305830000.0, 2640001052240000.0, -2052806866700000.0, 1651956570680000.0]]"},
      {"ctrl_lqr", expensive.c_str(), "K", "[1.64752177388, 0.922263091092, 1.57278045666]",
       "[[1.72581493107e+40, 9.6609066916e+39, 1.64752177388e+40], [9.6609066916e+39, 5.40806064565e+39, "
       "9.22263091092e+39], [1.64752177388e+40, 9.22263091092e+39, 1.57278045666e+40]]"},
      {"ctrl_lqr", cheap_Q.c_str(), "K", "[1.64752177388, 0.922263091092, 1.57278045666]",
       "[[1.72581493107, 0.96609066916, 1.64752177388], [0.96609066916, 0.540806064565, 0.922263091092], "
       "[1.64752177388, 0.922263091092, 1.57278045666]]"},
      {"ctrl_lqr", cheap_R.c_str(), "K", "[2.5586601982e+20, 1.66783065362e+20, 1e+20]",
       "[[5.54674200987, 2.5586601982, 2.5586601982e-20], [2.5586601982, 1.66783065362, 1.66783065362e-20], "
       "[2.5586601982e-20, 1.66783065362e-20, 1e-20]]"},
  };
  for (const Proven& c : cases) {
    const Value answer = solve(c.key, c.inputs);
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << c.inputs << ob::json::write(answer);
    const Value values = values_of(answer);
    EXPECT_EQ(*values.find(c.gain_name), parse(c.gain)) << c.inputs;
    EXPECT_EQ(*values.find("P"), parse(c.P)) << c.inputs;
  }
}

const Refused kRefused[] = {
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,2],[0,1]],"R":1})", "Q must be symmetric"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,0]],"R":1})", "Q must be positive definite"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,0],"Q":[[1,0],[0,1]],"R":1})", "(A, B) must be controllable"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":0})", "R must be positive"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":-1})", "R must be positive"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0],"Q":[[1,0],[0,1]],"R":-1})",
     "B needs between 2 and 2 entries"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0,0],[0,1,0],[0,0,1]],"R":1})", "Q must be n x n"},
    {"ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0,0],[0,1,0]],"R":1})", "Q must be square"},
    {"ctrl_dlqr", R"({"A":[[1,0],[0,2]],"B":[1,0],"Q":[[1,0],[0,1]],"R":1})", "(A, B) must be controllable"},
    {"ctrl_dlqr", R"({"A":[[1,1],[0,1]],"B":[0,1],"Q":[[1,0],[0,1]],"R":0})", "R must be positive"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[0,1],"W":[[1,0],[0,1]],"V":1})",
     "(A, C) must be observable"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[0,0],"W":[[1,0],[0,1]],"V":1})",
     "(A, C) must be observable"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[1,0],"W":[[1,0],[0,0]],"V":1})",
     "W must be positive definite"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[1,0],"W":[[1,0],[0,1]],"V":0})", "V must be positive"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[1,0],"W":[[1]],"V":1})", "W must be n x n"},
    // The covariance and the variance are checked before the observability of the pair.
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[0,1],"W":[[1,2],[0,1]],"V":1})", "W must be symmetric"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[0,1],"W":[[1,0],[0,1]],"V":-2})", "V must be positive"},
    {"ctrl_kalman_bucy", R"({"A":[[0,1],[0,0]],"C":[1],"W":[[1,0],[0,1]],"V":1})",
     "C needs between 2 and 2 entries"},
    {"ctrl_discrete_kalman_gain", R"({"A":[[1,0],[0,1]],"C":[1,0],"Q":[[1,0],[0,1]],"R":1})",
     "(A, C) must be observable"},
    {"ctrl_discrete_kalman_gain", R"({"A":[[1,1],[0,1]],"C":[1,0],"Q":[[1,0],[0,0]],"R":1})",
     "Q must be positive definite"},
    {"ctrl_discrete_kalman_gain", R"({"A":[[1]],"C":[1],"Q":[[1]],"R":0})", "R must be positive"},
};

TEST(OptimalEstimationAnswers, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

}  // namespace optimal_estimation_test
