// The state-space capabilities end to end through the engine's JSON solve entry: realisations,
// DC gain, state transition and response, eigenvalues, controllability and observability with
// their Gramians, closed-loop poles and pole placement.

#include <gtest/gtest.h>

#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace state_space_test {

using namespace ob::capability_tests;
using ob::json::Value;

// A 7 x 7 matrix, one row beyond the size limit.
const std::string kSevenBySeven =
    R"("1 0 0 0 0 0 0; 0 1 0 0 0 0 0; 0 0 1 0 0 0 0; 0 0 0 1 0 0 0; 0 0 0 0 1 0 0; 0 0 0 0 0 1 0; 0 0 0 0 0 0 1")";

// Every worked example and every answered edge case, with the values as documented.
const Solved kSolved[] = {
    // Controllable canonical form; leading zeros are dropped, a negative leading coefficient is
    // normalised away, and a zero coefficient shows as 0.0 in A, never -0.0.
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[1,3,2]})",
     R"({"A":[[-3.0,-2.0],[1.0,0.0]],"B":[1.0,0.0],"C":[0.0,1.0],"D":0.0})"},
    {"ctrl_tf_to_ss", R"({"num":[2,1,4],"den":[2,6,4]})",
     R"({"A":[[-3.0,-2.0],[1.0,0.0]],"B":[1.0,0.0],"C":[-2.5,0.0],"D":1.0})"},
    {"ctrl_tf_to_ss", R"({"num":[0,0,1],"den":[0,1,3,2]})",
     R"({"A":[[-3.0,-2.0],[1.0,0.0]],"B":[1.0,0.0],"C":[0.0,1.0],"D":0.0})"},
    {"ctrl_tf_to_ss", R"({"num":[6],"den":[2,4]})", R"({"A":[[-2.0]],"B":[1.0],"C":[3.0],"D":0.0})"},
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[-1,-3,-2]})",
     R"({"A":[[-3.0,-2.0],[1.0,0.0]],"B":[1.0,0.0],"C":[0.0,-1.0],"D":0.0})"},
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[1,0,1]})",
     R"({"A":[[0.0,-1.0],[1.0,0.0]],"B":[1.0,0.0],"C":[0.0,1.0],"D":0.0})"},
    // Transfer function of a state-space model: all n + 1 numerator coefficients, exact.
    {"ctrl_ss_to_tf", R"({"A":"0 1; -2 -3","B":"0, 1","C":"1, 0"})",
     R"({"num":[0.0,0.0,1.0],"den":[1.0,3.0,2.0]})"},
    {"ctrl_ss_to_tf", R"({"A":[[0,1],[-6,-5]],"B":[0,1],"C":[3,1],"D":1})",
     R"({"num":[1.0,6.0,9.0],"den":[1.0,5.0,6.0]})"},
    {"ctrl_ss_to_tf", R"({"A":[[-2]],"B":[3],"C":[4],"D":0})", R"({"num":[0.0,12.0],"den":[1.0,2.0]})"},
    {"ctrl_ss_to_tf", R"({"A":[[0,1],[0,0]],"B":[0,1],"C":[1,0]})",
     R"({"num":[0.0,0.0,1.0],"den":[1.0,0.0,0.0]})"},
    {"ctrl_ss_to_tf", R"({"A":[[-0.1]],"B":[1],"C":[1]})", R"({"num":[0.0,1.0],"den":[1.0,0.1]})"},
    // DC gain, solved exactly: stability is not required, a nearly singular A is not refused.
    {"ctrl_ss_dc_gain", R"({"A":"0, 1; -2, -3","B":"[0, 1]","C":"[1, 0]"})", R"({"dc_gain":0.5})"},
    {"ctrl_ss_dc_gain", R"({"A":[[-1,0],[0,-4]],"B":[1,2],"C":[3,1],"D":1})", R"({"dc_gain":4.5})"},
    {"ctrl_ss_dc_gain", R"({"A":[[-1,0],[0,-4]],"B":[1,2],"C":[3,1],"D":2})", R"({"dc_gain":5.5})"},
    {"ctrl_ss_dc_gain", R"({"A":[[1]],"B":[1],"C":[1]})", R"({"dc_gain":-1.0})"},
    {"ctrl_ss_dc_gain", R"({"A":[[-2]],"B":[3],"C":[4]})", R"({"dc_gain":6.0})"},
    {"ctrl_ss_dc_gain", R"({"A":[[-2]],"B":[3],"C":[4],"D":1})", R"({"dc_gain":7.0})"},
    {"ctrl_ss_dc_gain", R"({"A":[[1e-12]],"B":[1],"C":[1]})", R"({"dc_gain":-1e12})"},
    // State-transition matrix; |A| |t| = 40 exactly still passes, negligible entries become 0.0.
    {"ctrl_state_transition", R"({"A":"0 1; 0 0","t":2})", R"({"Phi":[[1.0,2.0],[0.0,1.0]]})"},
    {"ctrl_state_transition", R"({"A":[[-1,0],[0,-2]],"t":1})",
     R"({"Phi":[[0.367879441171,0.0],[0.0,0.135335283237]]})"},
    {"ctrl_state_transition", R"({"A":[[0,1],[-2,-3]],"t":0})", R"({"Phi":[[1.0,0.0],[0.0,1.0]]})"},
    {"ctrl_state_transition", R"({"A":[[0,1],[0,0]],"t":-2})", R"({"Phi":[[1.0,-2.0],[0.0,1.0]]})"},
    {"ctrl_state_transition", R"({"A":[[40]],"t":1})", R"({"Phi":[[2.35385266837e+17]]})"},
    {"ctrl_state_transition", R"({"A":[[-20,0],[0,-1]],"t":2})",
     R"({"Phi":[[0.0,0.0],[0.0,0.135335283237]]})"},
    // State response from one exponential of the augmented matrix.
    {"ctrl_ss_response", R"({"A":"0 1; 0 0","B":"0, 1","x0":"0, 0","u":"2","t":"3"})", R"({"x":[9.0,6.0]})"},
    {"ctrl_ss_response", R"({"A":[[-1]],"B":[1],"x0":[2],"u":1,"t":1})", R"({"x":[1.36787944117]})"},
    {"ctrl_ss_response", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"x0":[1,0],"u":1,"t":2})",
     R"({"x":[0.626177463792,-0.117019644348]})"},
    {"ctrl_ss_response", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"x0":[1,1e-12],"u":1,"t":0})",
     R"({"x":[1.0,0.0]})"},
    {"ctrl_ss_response", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"x0":[0,0],"u":0,"t":1})", R"({"x":[0.0,0.0]})"},
    {"ctrl_ss_response", R"({"A":[[-20,0],[0,-1]],"B":[0,1],"x0":[1,0],"u":1,"t":2})",
     R"({"x":[0.0,0.864664716763]})"},
    // The limit's edge: x(1) = e^-40 + (1 - e^-40) / 40.
    {"ctrl_ss_response", R"({"A":[[-40]],"B":[1],"x0":[1],"u":1,"t":1})", R"({"x":[0.025]})"},
    // Eigenvalues: the polynomial is exact for the doubles' values (0.1 is not one tenth, so the
    // constant term is -0.019999999999999997, shown -0.02), the roots come from unrounded floats.
    {"ctrl_ss_eigenvalues", R"({"A":"0 1; -2 -3"})",
     R"({"eigenvalues":[-2.0,-1.0],"char_poly":[1.0,3.0,2.0],"max_real_part":-1.0,"stable":true})"},
    {"ctrl_ss_eigenvalues", R"({"A":[[0,1],[-5,-2]]})",
     R"({"eigenvalues":[{"re":-1.0,"im":-2.0},{"re":-1.0,"im":2.0}],"char_poly":[1.0,2.0,5.0],
         "max_real_part":-1.0,"stable":true})"},
    {"ctrl_ss_eigenvalues", R"({"A":[[0.1,0.2],[0.3,0.4]]})",
     R"({"eigenvalues":[-0.0372281323269,0.537228132327],"char_poly":[1.0,-0.5,-0.02],
         "max_real_part":0.537228132327,"stable":false})"},
    {"ctrl_ss_eigenvalues", R"({"A":[[0,1],[0,0]]})",
     R"({"eigenvalues":[0.0,0.0],"char_poly":[1.0,0.0,0.0],"max_real_part":0.0,"stable":false})"},
    {"ctrl_ss_eigenvalues", R"({"A":[[0,1],[-1,0]]})",
     R"({"eigenvalues":[{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0}],"char_poly":[1.0,0.0,1.0],
         "max_real_part":0.0,"stable":false})"},
    {"ctrl_ss_eigenvalues", R"({"A":[[-3]]})",
     R"({"eigenvalues":[-3.0],"char_poly":[1.0,3.0],"max_real_part":-3.0,"stable":true})"},
    // Controllability and observability: exact rank and determinant, the matrices' orientation.
    {"ctrl_controllability", R"({"A":"0 1; -2 -3","B":"0, 1"})",
     R"({"Wc":[[0.0,1.0],[1.0,-3.0]],"rank":2,"controllable":true,"det_Wc":-1.0})"},
    {"ctrl_controllability", R"({"A":[[-1,0],[0,-2]],"B":[1,0]})",
     R"({"Wc":[[1.0,-1.0],[0.0,0.0]],"rank":1,"controllable":false,"det_Wc":0.0})"},
    {"ctrl_controllability", R"({"A":[[1,2],[3,4]],"B":[1,0]})",
     R"({"Wc":[[1.0,1.0],[0.0,3.0]],"rank":2,"controllable":true,"det_Wc":3.0})"},
    {"ctrl_controllability", R"({"A":[[1,0],[0,1.000000000000001]],"B":[1,1]})",
     R"({"Wc":[[1.0,1.0],[1.0,1.0]],"rank":2,"controllable":true,"det_Wc":1.11022302463e-15})"},
    {"ctrl_controllability", R"({"A":[[1,2],[3,4]],"B":[0,0]})",
     R"({"Wc":[[0.0,0.0],[0.0,0.0]],"rank":0,"controllable":false,"det_Wc":0.0})"},
    {"ctrl_controllability", R"({"A":[[5]],"B":[2]})",
     R"({"Wc":[[2.0]],"rank":1,"controllable":true,"det_Wc":2.0})"},
    {"ctrl_controllability", R"({"A":[[-1,0,0],[0,-2,0],[0,0,-3]],"B":[1,1,1]})",
     R"({"Wc":[[1.0,-1.0,1.0],[1.0,-2.0,4.0],[1.0,-3.0,9.0]],"rank":3,"controllable":true,"det_Wc":-2.0})"},
    {"ctrl_observability", R"({"A":"0 1; -2 -3","C":"1, 0"})",
     R"({"Wo":[[1.0,0.0],[0.0,1.0]],"rank":2,"observable":true,"det_Wo":1.0})"},
    {"ctrl_observability", R"({"A":[[-1,0],[0,-2]],"C":[1,0]})",
     R"({"Wo":[[1.0,0.0],[-1.0,0.0]],"rank":1,"observable":false,"det_Wo":0.0})"},
    {"ctrl_observability", R"({"A":[[1,2],[3,4]],"C":[1,0]})",
     R"({"Wo":[[1.0,0.0],[1.0,2.0]],"rank":2,"observable":true,"det_Wo":2.0})"},
    // Gramians from the exact Lyapunov equation (1/2, 1/3, 1/4, ...), the verdict exact.
    {"ctrl_ctrb_gramian", R"({"A":"-1 0; 0 -2","B":"1, 1"})",
     R"({"Wc":[[0.5,0.333333333333],[0.333333333333,0.25]],"controllable":true})"},
    {"ctrl_ctrb_gramian", R"({"A":[[-1,0],[0,-2]],"B":[1,0]})",
     R"({"Wc":[[0.5,0.0],[0.0,0.0]],"controllable":false})"},
    {"ctrl_ctrb_gramian", R"({"A":[[-1,1],[0,-2]],"B":[1,1]})",
     R"({"Wc":[[0.916666666667,0.416666666667],[0.416666666667,0.25]],"controllable":true})"},
    {"ctrl_ctrb_gramian", R"({"A":[[0,1],[-2,-3]],"B":[0,1]})",
     R"({"Wc":[[0.0833333333333,0.0],[0.0,0.166666666667]],"controllable":true})"},
    {"ctrl_ctrb_gramian", R"({"A":[[-2]],"B":[3]})", R"({"Wc":[[2.25]],"controllable":true})"},
    {"ctrl_obsv_gramian", R"({"A":"-1 0; 0 -2","C":"1, 1"})",
     R"({"Wo":[[0.5,0.333333333333],[0.333333333333,0.25]],"observable":true})"},
    {"ctrl_obsv_gramian", R"({"A":[[0,1],[-2,-3]],"C":[1,0]})",
     R"({"Wo":[[0.916666666667,0.25],[0.25,0.0833333333333]],"observable":true})"},
    {"ctrl_obsv_gramian", R"({"A":[[-1,1],[0,-2]],"C":[1,1]})",
     R"({"Wo":[[0.5,0.5],[0.5,0.5]],"observable":false})"},
    // Closed-loop poles of a given gain; "stable" is strict, read from the poles shown: the pairs
    // -+1e-13 +- j both show the real part 0.0 and are not stable; -1e-11 +- j is.
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[1,2e-13]})",
     R"({"char_poly":[1.0,2e-13,1.0],"poles":[{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0}],"stable":false})"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[1,2e-11]})",
     R"({"char_poly":[1.0,2e-11,1.0],"poles":[{"re":-1e-11,"im":-1.0},{"re":-1e-11,"im":1.0}],"stable":true})"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[1,-2e-13]})",
     R"({"char_poly":[1.0,-2e-13,1.0],"poles":[{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0}],"stable":false})"},
    {"ctrl_state_feedback_poles", R"({"A":"0 1; 0 0","B":"0, 1","K":"4, 4"})",
     R"({"char_poly":[1.0,4.0,4.0],"poles":[-2.0,-2.0],"stable":true})"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"K":[3,1]})",
     R"({"char_poly":[1.0,4.0,5.0],"poles":[{"re":-2.0,"im":-1.0},{"re":-2.0,"im":1.0}],"stable":true})"},
    {"ctrl_state_feedback_poles", R"({"A":[[1,1],[0,0]],"B":[0,1],"K":[4,4]})",
     R"({"char_poly":[1.0,3.0,0.0],"poles":[-3.0,0.0],"stable":false})"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[1,0]})",
     R"({"char_poly":[1.0,0.0,1.0],"poles":[{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0}],"stable":false})"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[-1,0]})",
     R"({"char_poly":[1.0,0.0,-1.0],"poles":[-1.0,1.0],"stable":false})"},
    {"ctrl_state_feedback_poles", R"({"A":[[2]],"B":[1],"K":[5]})",
     R"({"char_poly":[1.0,3.0],"poles":[-3.0],"stable":true})"},
    // Ackermann: alpha normalised by its leading coefficient, fractions rounded only at the end.
    {"ctrl_ackermann", R"({"A":"0 1; 0 0","B":"0, 1","alpha":"1, 4, 4"})", R"({"K":[4.0,4.0]})"},
    {"ctrl_ackermann", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"alpha":[1,6,25]})", R"({"K":[23.0,3.0]})"},
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,1],"alpha":[2,4,4]})", R"({"K":[2.0,2.0]})"},
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,1],"alpha":[1,5,4]})", R"({"K":[4.0,5.0]})"},
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,3],"alpha":[1,1,1]})",
     R"({"K":[0.333333333333,0.333333333333]})"},
    {"ctrl_ackermann", R"({"A":[[1]],"B":[2],"alpha":[1,3]})", R"({"K":[2.0]})"},
    {"ctrl_observer_gain", R"({"A":"0 1; 0 0","C":"1, 0","alpha":"1, 10, 25"})", R"({"L":[10.0,25.0]})"},
    {"ctrl_observer_gain", R"({"A":[[0,1],[-2,-3]],"C":[1,0],"alpha":[1,12,36]})", R"({"L":[9.0,7.0]})"},
    // Deadbeat: (A - B K)^n = 0.
    {"ctrl_deadbeat_gain", R"({"A":"1 1; 0 1","B":"0, 1"})", R"({"K":[1.0,2.0]})"},
    {"ctrl_deadbeat_gain", R"({"A":[[0,1],[-0.5,1.5]],"B":[0,1]})", R"({"K":[-0.5,1.5]})"},
    {"ctrl_deadbeat_gain", R"({"A":[[2,1],[0,1]],"B":[0,1]})", R"({"K":[4.0,3.0]})"},
    {"ctrl_deadbeat_gain", R"({"A":[[3]],"B":[2]})", R"({"K":[1.5]})"},
};

// Each row holds a key, the request's JSON and the expected answer's JSON, and the values can be
// recomputed by hand before a row is changed. For num 2, 1, 4 over den 2, 6, 4, dividing by 2
// gives 1, 0.5, 2 over 1, 3, 2; the quotient 1 becomes D, and 0.5 - 3 and 2 - 2 become C = -2.5,
// 0. For Ackermann with A = 0 1; -2 -3 and alpha 1, 6, 25, K is 25 - 2 = 23 and 6 - 3 = 3. The
// first deadbeat row gives A - B K = 1 1; -1 -1, whose square is zero.
TEST(StateSpaceAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  // Several rows hold only if verdicts come from unrounded values and rounding is left to the
  // display. With A = diag(1, 1.000000000000001) and B = 1, 1, the matrix Wc shows four ones and
  // looks singular, yet the determinant is the second eigenvalue less 1, about 1.11e-15, so the
  // rank must be 2. The opposite case is the observability Gramian of A = -1 1; 0 -2 with C = 1,
  // 1: C A is -1, -1, a multiple of C, so the pair is not observable and all four entries are
  // exactly 0.5.
  for (const Solved& c : kSolved) expect_solved(c);
}

// The three ways a matrix is written give the same answer.
TEST(StateSpaceAnswers, MatricesReadAsRowsInEveryWrittenForm) {
  // The first three forms carry their own double quotes inside the raw string, so they reach the
  // engine as JSON strings, with entries separated by spaces, by commas, or written as nested
  // brackets. The last has no quotes and is a real JSON array. Dropping the quotes from one of the
  // first two would make the request invalid JSON, and dropping them from the third would turn it
  // into a repeat of the fourth.
  for (const char* A :
       {R"("0 1; -2 -3")", R"("0, 1; -2, -3")", R"("[[0, 1], [-2, -3]]")", "[[0, 1], [-2, -3]]"}) {
    // The leading std::string is needed because two character pointers cannot be joined with +.
    // The joined text is a temporary that lives until the end of the full expression, so the
    // pointer from c_str() stays valid throughout the call; a pointer kept for a later statement
    // would dangle. The answer is the same for each form: the polynomial is s^2 + 3 s + 2 = (s +
    // 1)(s + 2), the roots are listed in ascending order as -2, -1, and the largest real part, -1,
    // is below zero, hence stable.
    expect_solved(
        {"ctrl_ss_eigenvalues", (std::string(R"({"A":)") + A + "}").c_str(),
         R"({"eigenvalues":[-2.0,-1.0],"char_poly":[1.0,3.0,2.0],"max_real_part":-1.0,"stable":true})"});
  }
}

// No quotes are added around the matrix because kSevenBySeven already contains them. This must be
// a named string at namespace scope, defined before kRefused: that table takes its c_str() while
// it is being initialised, objects in one source file are initialised in order of definition, and
// the pointer has to stay valid until the tests run. A temporary built inside the table would be
// gone by then.
const std::string kTooLarge = std::string(R"({"A":)") + kSevenBySeven + "}";
// B has three entries, which does not fit a 7 x 7 matrix either, so the request breaks two rules
// at once. The row that uses it expects the message about the size of A, which fixes that the size
// limit is answered before the length of B. Giving B seven entries would lose that check on the
// order. The string must also be defined ahead of kRefused and outlive it.
const std::string kTooLargeWithB = std::string(R"({"A":)") + kSevenBySeven + R"(,"B":[1,2,3]})";

// A row holds a key, the request's JSON and the expected message. Vectors that must match A get
// the general range wording with both ends equal, so for a 2 x 2 matrix it reads "between 2 and 2
// entries". The observer gain's uncontrollable row expects a message naming (A, B) although the
// request gives A and C: an observer gain is a placement on the transposed pair, and the wording
// is shared with the other placement capabilities. Changing that text for one of them therefore
// affects the rows of all three.
const Refused kRefused[] = {
    {"ctrl_tf_to_ss", R"({"num":[1,2,3],"den":[1,1]})",
     "the transfer function must be proper (numerator degree at most the denominator's)"},
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[0,0]})", "the denominator must not be zero"},
    {"ctrl_tf_to_ss", R"({"num":[0],"den":[1,1]})", "the numerator must not be zero"},
    {"ctrl_tf_to_ss", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})", "num needs between 1 and 9 entries"},
    {"ctrl_tf_to_ss", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})", "den needs between 1 and 9 entries"},
    {"ctrl_ss_to_tf", R"({"A":[[0,1],[-2,-3]],"B":[0,1,2],"C":[1,0]})", "B needs between 2 and 2 entries"},
    {"ctrl_ss_to_tf", R"({"A":[[0,1],[-2,-3]],"B":[0,1],"C":[1]})", "C needs between 2 and 2 entries"},
    {"ctrl_ss_to_tf", R"({"A":[[0,1,2],[-2,-3,1]],"B":[0,1],"C":[1,0]})", "A must be square"},
    {"ctrl_ss_dc_gain", R"({"A":[[0,1],[0,-3]],"B":[0,1],"C":[1,0]})",
     "A is singular (an eigenvalue at 0): the DC gain is infinite"},
    {"ctrl_ss_dc_gain", R"({"A":[[0]],"B":[1],"C":[1]})",
     "A is singular (an eigenvalue at 0): the DC gain is infinite"},
    {"ctrl_ss_dc_gain", R"({"A":[[1,2],[2,4]],"B":[1,1],"C":[1,1]})",
     "A is singular (an eigenvalue at 0): the DC gain is infinite"},
    {"ctrl_ss_dc_gain", R"({"A":[[0,1],[0,-3]],"B":[0,1,0],"C":[1,0]})", "B needs between 2 and 2 entries"},
    {"ctrl_state_transition", R"({"A":[[100,0],[0,1]],"t":10})",
     "|A| t is too large for an accurate matrix exponential here (limit 40)"},
    {"ctrl_state_transition", R"({"A":[[-40]],"t":-1.0000001})",
     "|A| t is too large for an accurate matrix exponential here (limit 40)"},
    {"ctrl_state_transition", R"({"A":[[0,1,2],[-2,-3,1]],"t":1})", "A must be square"},
    {"ctrl_ss_response", R"({"A":[[0,1],[0,0]],"B":[0,1],"x0":[0,0],"u":2,"t":-3})",
     "t must be zero or positive"},
    {"ctrl_ss_response", R"({"A":[[100,0],[0,1]],"B":[0,1],"x0":[0,0],"u":2,"t":-3})",
     "t must be zero or positive"},
    {"ctrl_ss_response", R"({"A":[[-40]],"B":[1],"x0":[1],"u":1,"t":1.0000001})",
     "|A| t is too large for an accurate matrix exponential here (limit 40)"},
    {"ctrl_ss_response", R"({"A":[[0,1],[0,0]],"B":[0,1,0],"x0":[0],"u":2,"t":3})",
     "B needs between 2 and 2 entries"},
    {"ctrl_ss_response", R"({"A":[[0,1],[0,0]],"B":[0,1],"x0":[0],"u":2,"t":3})",
     "x0 needs between 2 and 2 entries"},
    {"ctrl_ss_eigenvalues", R"({"A":[[0,1,2],[-2,-3,1]]})", "A must be square"},
    {"ctrl_ss_eigenvalues", kTooLarge.c_str(), "A is limited to 6 x 6"},
    {"ctrl_controllability", R"({"A":[[0,1],[-2,-3]],"B":[0,1,2]})", "B needs between 2 and 2 entries"},
    {"ctrl_controllability", kTooLargeWithB.c_str(), "A is limited to 6 x 6"},
    {"ctrl_observability", R"({"A":[[0,1],[-2,-3]],"C":[1]})", "C needs between 2 and 2 entries"},
    // An eigenvalue at 0 or on the imaginary axis is not stable; the length check comes first.
    {"ctrl_ctrb_gramian", R"({"A":[[1,0],[0,-2]],"B":[1,1]})",
     "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_ctrb_gramian", R"({"A":[[0]],"B":[1]})", "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_ctrb_gramian", R"({"A":[[0,1],[-1,0]],"B":[0,1]})",
     "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_ctrb_gramian", R"({"A":[[1,0],[0,-2]],"B":[1,1,1]})", "B needs between 2 and 2 entries"},
    {"ctrl_obsv_gramian", R"({"A":[[1,0],[0,-2]],"C":[1,1]})",
     "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_obsv_gramian", R"({"A":[[0]],"C":[1]})", "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_obsv_gramian", R"({"A":[[0,1],[-1,0]],"C":[1,0]})",
     "A must be stable for the infinite-horizon Gramian"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[4,4,4]})",
     "K needs between 2 and 2 entries"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0],"K":[4,4,4]})",
     "B needs between 2 and 2 entries"},
    {"ctrl_state_feedback_poles", R"({"A":[[0,1,2],[0,0,1]],"B":[0],"K":[4]})", "A must be square"},
    // Placement: alpha's degree, then its leading coefficient (also -0.0), and last the
    // controllability of the pair.
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,1],"alpha":[1,4]})",
     "the desired characteristic polynomial must have degree n"},
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,1],"alpha":[0,4,4]})",
     "the desired polynomial's leading coefficient must not be zero"},
    {"ctrl_ackermann", R"({"A":[[0,1],[0,0]],"B":[0,1],"alpha":[-0.0,4,4]})",
     "the desired polynomial's leading coefficient must not be zero"},
    {"ctrl_ackermann", R"({"A":[[-1,0],[0,-2]],"B":[1,0],"alpha":[1,4,4]})",
     "(A, B) is not controllable: the poles cannot all be placed"},
    {"ctrl_observer_gain", R"({"A":[[-1,0],[0,-2]],"C":[1,0],"alpha":[1,4,4]})",
     "(A, B) is not controllable: the poles cannot all be placed"},
    {"ctrl_observer_gain", R"({"A":[[0,1],[0,0]],"C":[1,0],"alpha":[1,10,25,1]})",
     "the desired characteristic polynomial must have degree n"},
    {"ctrl_deadbeat_gain", R"({"A":[[1,0],[0,2]],"B":[1,0]})",
     "(A, B) is not controllable: the poles cannot all be placed"},
    {"ctrl_deadbeat_gain", R"({"A":[[1,1],[0,1]],"B":[0,1,0]})", "B needs between 2 and 2 entries"},
    // Finite inputs whose exact results leave the float range.
    {"ctrl_ss_to_tf", R"({"A":[[1e200,0],[0,1e200]],"B":[1,1],"C":[1,1]})", kOutOfRange},
    {"ctrl_ss_dc_gain", R"({"A":[[1e-300]],"B":[1e300],"C":[1]})", kOutOfRange},
    {"ctrl_tf_to_ss", R"({"num":[1e300],"den":[1e-300,1]})", kOutOfRange},
    {"ctrl_ss_response", R"({"A":[[0]],"B":[1e308],"x0":[0],"u":1e308,"t":1})", kOutOfRange},
};

// Some rows sit just past an edge whose other side is in kSolved, and the two should be changed
// together. 40 times 1.0000001 is 40.000004 and is refused, while exactly 40 is answered. A = 1 2;
// 2 4 has determinant 4 - 4 = 0 and no finite DC gain, while A = 1e-12 is answered with -1e12. The
// rows expecting kOutOfRange have finite inputs but results beyond a double's limit of about
// 1.8e308: the determinant 1e200 * 1e200 is 1e400, and 1e300 / 1e-300 is 1e600.
TEST(StateSpaceAnswers, RefusalsCarryTheirMessages) {
  // Where a request has more than one fault, the expected message fixes which check answers first,
  // so reordering checks in a capability can fail a row even though the request is still refused.
  // With |A| = 100 and t = -3, the sign of t is reported, not the product 300. With B of three
  // entries and x0 of one, B is reported. For the feedback poles the order is a square A, then B,
  // then K. A denominator 0, 0 is reported as zero, not as lacking degree.
  for (const Refused& c : kRefused) expect_refused(c);
}

// Inputs that the engine's typing never lets through (an alpha beyond its declared length, a
// bool for a number) still meet the bodies' own readers when the dispatcher is called directly.
TEST(StateSpaceAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  // With n = 2, a fitting alpha would have three coefficients. The range "between 2 and 7"
  // expected below does not depend on this matrix: it covers n + 1 coefficients for sizes from 1 x
  // 1 up to the limit of 6 x 6. An alpha of two entries, as in kRefused, lies inside that range
  // and gets the message about degree n instead, so the range check and the degree check are
  // separate steps.
  const TypedInput A(ob::rt::Matrix{{0, 1}, {0, 0}});
  // This one vector serves as B, as C and as x0 below. Its two entries match A, so no length check
  // on those inputs answers in place of the one being tested. With this A it is controllable as B,
  // but as C it is not observable, because C A is 0, 0. The observer case still expects the
  // message about alpha's length, which fixes that this length is checked before the rank of the
  // pair.
  const TypedInput B(ob::rt::Vector{0, 1});
  // The alpha cases cover both sides of the range and the empty vector, which has no leading
  // coefficient to divide by and so must be refused before any normalising. Parentheses matter in
  // Vector(8, 1.0): they give eight ones, one over the limit, while braces would give the two
  // entries 8 and 1, a permitted length. The bool cases would be valid requests if true were read
  // as 1 and false as 0, so they prove that the readers do not convert. D may be omitted, but a
  // bool there is not treated as an omission.
  const RefusedDirectly cases[] = {
      {"ctrl_ackermann",
       {{"A", A}, {"B", B}, {"alpha", TypedInput(ob::rt::Vector{1})}},
       "alpha needs between 2 and 7 entries"},
      {"ctrl_ackermann",
       {{"A", A}, {"B", B}, {"alpha", TypedInput(ob::rt::Vector(8, 1.0))}},
       "alpha needs between 2 and 7 entries"},
      {"ctrl_observer_gain",
       {{"A", A}, {"C", B}, {"alpha", TypedInput(ob::rt::Vector{})}},
       "alpha needs between 2 and 7 entries"},
      {"ctrl_ss_to_tf", {{"A", A}, {"B", B}, {"C", B}, {"D", TypedInput(true)}}, "D must be a finite number"},
      {"ctrl_state_transition", {{"A", A}, {"t", TypedInput(true)}}, "t must be a finite number"},
      {"ctrl_ss_response",
       {{"A", A}, {"B", B}, {"x0", B}, {"u", TypedInput(false)}, {"t", TypedInput(1.0)}},
       "u must be a finite number"},
  };
  // These cases need their own helper because the inputs are typed values and not JSON text, which
  // is what lets a bool or an empty alpha arrive at the reader unchanged. The messages follow the
  // same patterns as in kRefused, naming the input first and then the rule, so a change to a
  // reader's wording has to be made in both tables.
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace state_space_test
