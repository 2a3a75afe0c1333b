// The Lyapunov, H2-norm, pole-stability, root-locus, second-order frequency-response and lead and
// lag compensator capabilities end to end through the engine's JSON solve entry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace lyapunov_locus_compensator_test {

using namespace ob::capability_tests;
using ob::json::Value;

// Every worked example and every answered edge case, with the values as documented.
const Solved kSolved[] = {
    // Continuous Lyapunov equation A^T P + P A + Q = 0, solved exactly; the transposed equation
    // would give [[1.0, -0.5], [-0.5, 0.5]] for the second case.
    {"ctrl_lyapunov", R"({"A":"-1 0; 0 -2","Q":"2 0; 0 4"})",
     R"({"P":[[1.0,0.0],[0.0,1.0]],"positive_definite":true})"},
    {"ctrl_lyapunov", R"({"A":"0, 1; -2, -3","Q":"[[1, 0], [0, 1]]"})",
     R"({"P":[[1.25,0.25],[0.25,0.25]],"positive_definite":true})"},
    {"ctrl_lyapunov", R"({"A":[[-1,1],[0,-2]],"Q":[[2,0],[0,4]]})",
     R"({"P":[[1.0,0.333333333333],[0.333333333333,1.16666666667]],"positive_definite":true})"},
    // The stability test reads the eigenvalues, not the float coefficients: det(sI - A) has the
    // constant 1e614, beyond the doubles.
    {"ctrl_lyapunov", R"({"A":[[-1e307,1e307],[0,-1e307]],"Q":[[1,0],[0,1]]})",
     R"({"P":[[5e-308,2.5e-308],[2.5e-308,7.5e-308]],"positive_definite":true})"},
    {"ctrl_lyapunov", R"({"A":[[-1,0],[1,-2]],"Q":[[2,0],[0,4]]})",
     R"({"P":[[1.33333333333,0.333333333333],[0.333333333333,1.0]],"positive_definite":true})"},
    {"ctrl_lyapunov", R"({"A":[[0,2],[-2,-3]],"Q":[[1,0],[0,1]]})",
     R"({"P":[[0.708333333333,0.25],[0.25,0.333333333333]],"positive_definite":true})"},
    // One state: a zero minor is not positive; 1/(2 x 0.1) from the double 0.1 rounds to 5.0.
    {"ctrl_lyapunov", R"({"A":[[-1]],"Q":[[-1]]})", R"({"P":[[-0.5]],"positive_definite":false})"},
    {"ctrl_lyapunov", R"({"A":[[-1]],"Q":[[0]]})", R"({"P":[[0.0]],"positive_definite":false})"},
    {"ctrl_lyapunov", R"({"A":[[-0.1]],"Q":[[1]]})", R"({"P":[[5.0]],"positive_definite":true})"},
    // Eigenvalues at -1e308: the stability test reads them from the matrix, not from a
    // polynomial whose coefficient 2e308 leaves the float range; P is P(1) 1e100 / 1e308.
    {"ctrl_lyapunov", R"({"A":[[-1e308,1e308],[0,-1e308]],"Q":[[1e100,0],[0,1e100]]})",
     R"({"P":[[5e-209,2.5e-209],[2.5e-209,7.5e-209]],"positive_definite":true})"},
    // The largest size, against an exact solve in Python's fractions.
    {"ctrl_lyapunov",
     R"({"A":[[-1,0,0,0,0,0.25],[1,-1,0,0,0,0],[0,1,-3,0,0,0],[0,0,1,-2,0,0],[0,0,0,1,-5,0],[0,0,0,0,1,-3]],
         "Q":[[1,0,0,0,0,0],[0,2,0,0,0,0],[0,0,3,0,0,0],[0,0,0,4,0,0],[0,0,0,0,5,0],[0,0,0,0,0,6]]})",
     R"({"P":[[1.10407414391,0.604074143911,0.0474506639171,0.0291050317628,0.0145303482805,0.078845094502],
              [0.604074143911,1.16069762391,0.160697623905,0.0727847470078,0.00833699518113,0.0393618420302],
              [0.0474506639171,0.160697623905,0.570005748614,0.210017245842,0.0106601290566,0.00642883214295],
              [0.0291050317628,0.0727847470078,0.210017245842,1.03942610015,0.0788522003098,0.0267103268784],
              [0.0145303482805,0.00833699518113,0.0106601290566,0.0788522003098,0.52525507529,0.126275376451],
              [0.078845094502,0.0393618420302,0.00642883214295,0.0267103268784,0.126275376451,1.00657042454]],
         "positive_definite":true})"},
    // Discrete Lyapunov equation A^T P A - P + Q = 0; the mirrored A gives the mirrored P (the
    // equation A P A^T - P + Q = 0 would swap the two).
    {"ctrl_discrete_lyapunov", R"({"A":"0.5 0; 0 0.5","Q":"3 0; 0 3"})",
     R"({"P":[[4.0,0.0],[0.0,4.0]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":"0, 1; 0, 0","Q":"1, 0; 0, 1"})",
     R"({"P":[[1.0,0.0],[0.0,2.0]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0,2],[0,0]],"Q":[[1,0],[0,1]]})",
     R"({"P":[[1.0,0.0],[0.0,5.0]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0.5,1],[0,0.5]],"Q":[[3,0],[0,3]]})",
     R"({"P":[[4.0,2.66666666667],[2.66666666667,12.8888888889]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0.5,0],[1,0.5]],"Q":[[3,0],[0,3]]})",
     R"({"P":[[12.8888888889,2.66666666667],[2.66666666667,4.0]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0.79,0],[0,0.5]],"Q":[[3,0],[0,3]]})",
     R"({"P":[[7.98084596967,0.0],[0.0,4.0]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0.5]],"Q":[[1]]})",
     R"({"P":[[1.33333333333]],"positive_definite":true})"},
    {"ctrl_discrete_lyapunov", R"({"A":[[0]],"Q":[[1]]})", R"({"P":[[1.0]],"positive_definite":true})"},
    // Pole stability: poles on the axis are marginal when simple, unstable when repeated; a pole
    // within 1e-9 of the axis lies on it.
    {"ctrl_pole_stability", R"({"den":[1,6,11,6]})",
     R"({"poles":[-3.0,-2.0,-1.0],"max_real_part":-1.0,"stability":"asymptotically stable"})"},
    {"ctrl_pole_stability", R"({"den":"1, -1, 2"})",
     R"({"poles":[{"re":0.5,"im":-1.32287565553},{"re":0.5,"im":1.32287565553}],"max_real_part":0.5,
         "stability":"unstable"})"},
    {"ctrl_pole_stability", R"({"den":[1,1,4,4]})",
     R"({"poles":[-1.0,{"re":0.0,"im":-2.0},{"re":0.0,"im":2.0}],"max_real_part":0.0,
         "stability":"marginally stable"})"},
    {"ctrl_pole_stability", R"({"den":[1,2]})",
     R"({"poles":[-2.0],"max_real_part":-2.0,"stability":"asymptotically stable"})"},
    {"ctrl_pole_stability", R"({"den":[0,0,1,2]})",
     R"({"poles":[-2.0],"max_real_part":-2.0,"stability":"asymptotically stable"})"},
    {"ctrl_pole_stability", R"({"den":[-1,2]})",
     R"({"poles":[2.0],"max_real_part":2.0,"stability":"unstable"})"},
    {"ctrl_pole_stability", R"({"den":[1,0]})",
     R"({"poles":[0.0],"max_real_part":0.0,"stability":"marginally stable"})"},
    {"ctrl_pole_stability", R"({"den":[1,0,0]})",
     R"({"poles":[0.0,0.0],"max_real_part":0.0,"stability":"unstable"})"},
    // A pole within 1e-9 max(1, |p|) of the axis reads as on it, on either side; 2e-9 is off it.
    {"ctrl_pole_stability", R"({"den":[1,-1e-10]})",
     R"({"poles":[1e-10],"max_real_part":1e-10,"stability":"marginally stable"})"},
    {"ctrl_pole_stability", R"({"den":[1,-2e-9]})",
     R"({"poles":[2e-09],"max_real_part":2e-09,"stability":"unstable"})"},
    {"ctrl_pole_stability", R"({"den":[1,-2e-9]})",
     R"({"poles":[2e-9],"max_real_part":2e-9,"stability":"unstable"})"},
    // The poles are the roots of the doubles given, as the eigenvalues of their companion matrix
    // show them: -1.00004999999556 and -1.0000000000044.
    {"ctrl_pole_stability", R"({"den":[1,2.00005,1.00005]})",
     R"({"poles":[-1.00005,-1.0],"max_real_part":-1.0,"stability":"asymptotically stable"})"},
    // Poles 1e150 and -1e-147: the small one is negligible beside the large one and beside 1.
    {"ctrl_pole_stability", R"({"den":[-1,1e150,1000]})",
     R"({"poles":[0.0,1e150],"max_real_part":1e150,"stability":"unstable"})"},
    // A double pole on the axis beside a triple pole at -4.
    {"ctrl_pole_stability", R"({"den":[1,12,50,88,97,140,48,64]})",
     R"({"poles":[-4.0,-4.0,-4.0,{"re":0.0,"im":-1.0},{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0},{"re":0.0,"im":1.0}],
         "max_real_part":0.0,"stability":"unstable"})"},
    // H2 norm from the exact observability Gramian.
    {"ctrl_h2_norm", R"({"num":"1","den":"1, 1"})", R"({"h2":0.707106781187,"h2_squared":0.5})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,2,1]})", R"({"h2":0.5,"h2_squared":0.25})"},
    {"ctrl_h2_norm", R"({"num":[2],"den":[1,1]})", R"({"h2":1.41421356237,"h2_squared":2.0})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[2,1]})", R"({"h2":0.5,"h2_squared":0.25})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,2]})", R"({"h2":0.5,"h2_squared":0.25})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[2,2,1]})", R"({"h2":0.5,"h2_squared":0.25})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,3,1]})", R"({"h2":0.408248290464,"h2_squared":0.166666666667})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,2,2]})", R"({"h2":0.353553390593,"h2_squared":0.125})"},
    {"ctrl_h2_norm", R"({"num":[2],"den":[1,2,1]})", R"({"h2":1.0,"h2_squared":1.0})"},
    {"ctrl_h2_norm", R"({"num":[1,0],"den":[1,3,2]})",
     R"({"h2":0.408248290464,"h2_squared":0.166666666667})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,0.2,1]})", R"({"h2":1.58113883008,"h2_squared":2.5})"},
    {"ctrl_h2_norm", R"({"num":[0,1],"den":[0,1,1]})", R"({"h2":0.707106781187,"h2_squared":0.5})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[-1,-1]})", R"({"h2":0.707106781187,"h2_squared":0.5})"},
    // Order 8, the largest: (s + 1)^8, against an exact solve in Python's fractions.
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,8,28,56,70,56,28,8,1]})",
     R"({"h2":0.323629924644,"h2_squared":0.104736328125})"},
    {"ctrl_h2_norm", R"({"num":[0.3,-1.7,2,0.1,5,1,0.25,3],"den":[1,8,28,56,70,56,28,8,1]})",
     R"({"h2":0.973238405101,"h2_squared":0.947192993164})"},
    // 1 / (a s^2 + b s + c) has H2^2 = 1 / (2 b c): the realisation's normalised coefficients (c / a
    // = 1e-600, b / a = 1e600) are beyond the doubles, once an eigenvalue at 0 or an overflow,
    // while the norm is an ordinary number.
    {"ctrl_h2_norm", R"({"num":[1],"den":[1e300,1,1e-300]})",
     R"({"h2":7.07106781187e+149,"h2_squared":5e+299})"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1e-300,1e300,1]})",
     R"({"h2":7.07106781187e-151,"h2_squared":5e-301})"},
    // Breakaway and break-in points with a positive gain; equal points are not merged.
    {"ctrl_breakaway_points", R"({"num":"1","den":"1, 3, 2, 0"})",
     R"({"points":[-0.42264973081],"gains":[0.38490017946],"count":1})"},
    {"ctrl_breakaway_points", R"({"num":[1,3],"den":[1,3,2]})",
     R"({"points":[-4.41421356237,-1.58578643763],"gains":[5.82842712475,0.171572875254],"count":2})"},
    {"ctrl_breakaway_points", R"({"num":[2],"den":[1,3,2,0]})",
     R"({"points":[-0.42264973081],"gains":[0.19245008973],"count":1})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,4,2,0]})",
     R"({"points":[-0.279240779944],"gains":[0.268353822347],"count":1})"},
    {"ctrl_breakaway_points", R"({"num":[1,3],"den":[2,3,2]})",
     R"({"points":[-5.34520787991],"gains":[18.3808315196],"count":1})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[2,3,2,0]})", R"({"points":[],"gains":[],"count":0})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,3,2,1]})", R"({"points":[],"gains":[],"count":0})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,1]})", R"({"points":[],"gains":[],"count":0})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,2,2]})", R"({"points":[],"gains":[],"count":0})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,0,0]})", R"({"points":[],"gains":[],"count":0})"},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,3,3,0]})",
     R"({"points":[-1.0,-1.0],"gains":[1.0,1.0],"count":2})"},
    {"ctrl_breakaway_points", R"({"num":[0,1],"den":[1,3,2,0]})",
     R"({"points":[-0.42264973081],"gains":[0.38490017946],"count":1})"},
    // A complex pair 7e-8 off the axis at -0.125926 is no double point (the polynomial keeps its
    // sign there); the one real root, -0.138908619563238 with K = 0.00421349211489219 (50-digit
    // roots of the exact polynomial; the float search had the last digit of both off).
    {"ctrl_breakaway_points",
     R"({"num":[-60.170150564273875,-9.100530795051908,-104.5343785621321,-29.163547069012985,-2.035986613422405],)"
     R"("den":[1.0,1.0199272218329374,0.3932510149482411,0.07149005125544838,0.006186449061202515,)"
     R"(0.00020585440964493884]})",
     R"({"points":[-0.138908619563],"gains":[0.00421349211489],"count":1})"},
    // 1 / (s (s + 1) (s + 2)) with s scaled by 1000: the point scales, the gain does not.
    {"ctrl_breakaway_points", R"({"num":[1000000000],"den":[1,3000,2000000,0]})",
     R"({"points":[-422.64973081],"gains":[0.38490017946],"count":1})"},
    // Gain and angle at a test point; a negative real G(s0) has the angle 180, not -180.
    {"ctrl_locus_gain_at_point", R"({"num":"1","den":"1, 2, 0","s_re":"-1","s_im":"1"})",
     R"({"K":2.0,"angle_deg":180.0,"angle_error_deg":0.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,3,2,0],"s_re":0,"s_im":1.4142135623730951})",
     R"({"K":6.0,"angle_deg":180.0,"angle_error_deg":0.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[2,2,0],"s_re":-1,"s_im":1})",
     R"({"K":2.82842712475,"angle_deg":135.0,"angle_error_deg":45.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,3,0],"s_re":-1,"s_im":1})",
     R"({"K":3.16227766017,"angle_deg":-161.565051177,"angle_error_deg":18.4349488229})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,2,0],"s_re":1,"s_im":0})",
     R"({"K":3.0,"angle_deg":0.0,"angle_error_deg":180.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[-1],"den":[1,2,0],"s_re":-1,"s_im":1})",
     R"({"K":2.0,"angle_deg":0.0,"angle_error_deg":180.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,0],"s_re":0,"s_im":1})",
     R"({"K":1.0,"angle_deg":-90.0,"angle_error_deg":90.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,0],"s_re":0,"s_im":-1})",
     R"({"K":1.0,"angle_deg":90.0,"angle_error_deg":90.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[1,0,0],"den":[1,1],"s_re":-2,"s_im":0})",
     R"({"K":0.25,"angle_deg":180.0,"angle_error_deg":0.0})"},
    // Exact values at the point: D(s0) = 2.5e-13 between the poles 1 and 1.000001 (doubles give
    // 2.50244269751e-13), and G = -3.1 exactly with s^2 cancelled (doubles give the angle -180).
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,-2.000001,1.000001],"s_re":1.0000005,"s_im":0})",
     R"({"K":2.50222044675e-13,"angle_deg":180.0,"angle_error_deg":0.0})"},
    {"ctrl_locus_gain_at_point", R"({"num":[3.1,0,0],"den":[-1,0,0],"s_re":3.293,"s_im":-3})",
     R"({"K":0.322580645161,"angle_deg":180.0,"angle_error_deg":0.0})"},
    // Each output decided on the exact quotient: the error 180 - |angle| near the locus carries its
    // own digits (180 minus the rounded angle gave ...682; mpmath ...6907), and an angle of
    // 4e-29 degrees is shown as it is, while an error that small beside a half turn is 0.0.
    {"ctrl_locus_gain_at_point",
     R"({"num":[-4.535e+23,-6200000.0,5.999999999999999e-29,5.7329999999999994e+17],"den":[5.803083566370688e-13,7.410907859154138e+25,7316261.27757013,9.093e+22,800000000000000.0],"s_re":4.386,"s_im":-0.172})",
     R"({"K":163.42620677,"angle_deg":179.999714174,"angle_error_deg":0.000285825747691})"},
    {"ctrl_locus_gain_at_point",
     R"({"num":[9200000000.0],"den":[1.3082715936057957e-17,91000000000000.0],"s_re":-2.231,"s_im":4.969})",
     R"({"K":9891.30434783,"angle_deg":-4.09306035372e-29,"angle_error_deg":180.0})"},
    // K = |D / N| is exactly the tie 1.000000000025: its even neighbour.
    {"ctrl_locus_gain_at_point", R"({"num":[2000000000000],"den":[2000000000050,0],"s_re":1,"s_im":0})",
     R"({"K":1.00000000002,"angle_deg":0.0,"angle_error_deg":180.0})"},
    // Asymptotes from the two leading coefficients of each polynomial.
    {"ctrl_locus_asymptotes", R"({"num":"1","den":"1, 3, 2, 0"})",
     R"({"n_asymptotes":3,"centroid":-1.0,"angles_deg":[60.0,180.0,300.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1,3],"den":[1,6,8,0]})",
     R"({"n_asymptotes":2,"centroid":-1.5,"angles_deg":[90.0,270.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[2,3],"den":[1,6,8,0]})",
     R"({"n_asymptotes":2,"centroid":-2.25,"angles_deg":[90.0,270.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1,3],"den":[2,6,8,0]})",
     R"({"n_asymptotes":2,"centroid":0.0,"angles_deg":[90.0,270.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1],"den":[1,4,2,0]})",
     R"({"n_asymptotes":3,"centroid":-1.33333333333,"angles_deg":[60.0,180.0,300.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[2],"den":[1,3,2,1]})",
     R"({"n_asymptotes":3,"centroid":-1.0,"angles_deg":[60.0,180.0,300.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1],"den":[1,5]})",
     R"({"n_asymptotes":1,"centroid":-5.0,"angles_deg":[180.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1],"den":[1,0,0,0,0,0,0,1]})",
     R"({"n_asymptotes":7,"centroid":0.0,"angles_deg":[25.7142857143,77.1428571429,128.571428571,180.0,
         231.428571429,282.857142857,334.285714286]})"},
    {"ctrl_locus_asymptotes", R"({"num":[1],"den":[1,0,0]})",
     R"({"n_asymptotes":2,"centroid":0.0,"angles_deg":[90.0,270.0]})"},
    {"ctrl_locus_asymptotes", R"({"num":[0,1],"den":[1,3]})",
     R"({"n_asymptotes":1,"centroid":-3.0,"angles_deg":[180.0]})"},
    // Departure from the complex pole, arrival at the complex zero; a total of -180 is shown as 180.
    {"ctrl_departure_angle", R"({"num":"1","den":"1, 2, 2, 0"})",
     R"({"pole":{"re":-1.0,"im":1.0},"departure_deg":-45.0})"},
    {"ctrl_departure_angle", R"({"num":[1,2],"den":[1,2,5]})",
     R"({"pole":{"re":-1.0,"im":2.0},"departure_deg":153.434948823})"},
    {"ctrl_departure_angle", R"({"num":[2],"den":[2,4,4,0]})",
     R"({"pole":{"re":-1.0,"im":1.0},"departure_deg":-45.0})"},
    // 2 s (s^2 + s + 1): the pair -0.5 +- 0.866j, seen at 120 degrees from the pole at 0.
    {"ctrl_departure_angle", R"({"num":[2],"den":[2,2,2,0]})",
     R"({"pole":{"re":-0.5,"im":0.866025403784},"departure_deg":-30.0})"},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,2,3,0]})",
     R"({"pole":{"re":-1.0,"im":1.41421356237},"departure_deg":-35.2643896828})"},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,2,2,1]})",
     R"({"pole":{"re":-0.5,"im":0.866025403784},"departure_deg":30.0})"},
    {"ctrl_departure_angle", R"({"num":[1,3],"den":[1,2,5]})",
     R"({"pole":{"re":-1.0,"im":2.0},"departure_deg":135.0})"},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,0,1]})",
     R"({"pole":{"re":0.0,"im":1.0},"departure_deg":90.0})"},
    {"ctrl_departure_angle", R"({"num":[1,1],"den":[1,2,2]})",
     R"({"pole":{"re":-1.0,"im":1.0},"departure_deg":180.0})"},
    {"ctrl_departure_angle", R"({"num":[-1],"den":[-1,-2,-2,0]})",
     R"({"pole":{"re":-1.0,"im":1.0},"departure_deg":-45.0})"},
    {"ctrl_departure_angle", R"({"num":[0,1],"den":[1,2,2,0]})",
     R"({"pole":{"re":-1.0,"im":1.0},"departure_deg":-45.0})"},
    // Four poles within 2e-4 of 2: the angle from the exact pair, not from its 12-digit rounding
    // (which moves the angles from its neighbours in the seventh digit: 89.99900829).
    {"ctrl_departure_angle",
     R"({"num":[1,5,-10,-86,-99,81,108],
         "den":[0.5,-2.499817749592455,-0.0009112520377260812,20,-39.99270998369819,23.985419967396382,
                0.00874801956217038]})",
     R"({"pole":{"re":1.99999998641,"im":0.000181086342698},"departure_deg":89.9990075501})"},
    // The zeros (s^2 + 2s + 5)^2 at the pole -1 + 2j add 0 each: 360 - 90 - 90 - 45 - 33.69 - 26.57.
    {"ctrl_departure_angle", R"({"num":[1,4,14,20,25],"den":[1,15,90,290,569,655,300]})",
     R"({"pole":{"re":-1.0,"im":2.0},"departure_deg":74.7448812969})"},
    {"ctrl_arrival_angle", R"({"num":"1, 2, 2","den":"1, 0"})",
     R"({"zero":{"re":-1.0,"im":1.0},"arrival_deg":-135.0})"},
    {"ctrl_arrival_angle", R"({"num":[1,2,5],"den":[1,3,0]})",
     R"({"zero":{"re":-1.0,"im":2.0},"arrival_deg":-108.434948823})"},
    {"ctrl_arrival_angle", R"({"num":[1,2,2],"den":[1,1]})",
     R"({"zero":{"re":-1.0,"im":1.0},"arrival_deg":180.0})"},
    // Second-order magnitude and phase; zero damping below resonance has the phase 0.0, not -0.0.
    {"ctrl_second_order_freq", R"({"zeta":"0.5","wn":"10","w":"10"})",
     R"({"magnitude":1.0,"magnitude_db":0.0,"phase_deg":-90.0})"},
    {"ctrl_second_order_freq", R"({"zeta":0.1,"wn":1,"w":1})",
     R"({"magnitude":5.0,"magnitude_db":13.9794000867,"phase_deg":-90.0})"},
    {"ctrl_second_order_freq", R"({"zeta":0.79,"wn":10,"w":10})",
     R"({"magnitude":0.632911392405,"magnitude_db":-3.97314173909,"phase_deg":-90.0})"},
    {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":11,"w":10})",
     R"({"magnitude":1.08048635415,"magnitude_db":0.672385727852,"phase_deg":-79.1917690597})"},
    {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":10,"w":11})",
     R"({"magnitude":0.892963929049,"magnitude_db":-0.983321678477,"phase_deg":-100.80823094})"},
    {"ctrl_second_order_freq", R"({"zeta":0.1,"wn":2,"w":1})",
     R"({"magnitude":1.32163720091,"magnitude_db":2.42224508988,"phase_deg":-7.59464336859})"},
    {"ctrl_second_order_freq", R"({"zeta":0.1,"wn":1,"w":2})",
     R"({"magnitude":0.330409300228,"magnitude_db":-9.61895473668,"phase_deg":-172.405356631})"},
    {"ctrl_second_order_freq", R"({"zeta":0,"wn":2,"w":1})",
     R"({"magnitude":1.33333333333,"magnitude_db":2.49877473217,"phase_deg":0.0})"},
    {"ctrl_second_order_freq", R"({"zeta":0,"wn":1,"w":2})",
     R"({"magnitude":0.333333333333,"magnitude_db":-9.54242509439,"phase_deg":-180.0})"},
    {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":1,"w":100})",
     R"({"magnitude":0.000100004999875,"magnitude_db":-79.9995657272,"phase_deg":-179.427004007})"},
    // Resonant peak up to the largest damping below 1/sqrt(2).
    {"ctrl_resonant_peak", R"({"zeta":"0.5","wn":"10"})",
     R"({"Mr":1.15470053838,"Mr_db":1.24938736608,"wr":7.07106781187})"},
    {"ctrl_resonant_peak", R"({"zeta":0.1,"wn":1})",
     R"({"Mr":5.0251890763,"Mr_db":14.0230481407,"wr":0.989949493661})"},
    {"ctrl_resonant_peak", R"({"zeta":0.24,"wn":1})",
     R"({"Mr":2.1460563631,"Mr_db":6.63282247806,"wr":0.940638081304})"},
    {"ctrl_resonant_peak", R"({"zeta":0.1,"wn":2})",
     R"({"Mr":5.0251890763,"Mr_db":14.0230481407,"wr":1.97989898732})"},
    {"ctrl_resonant_peak", R"({"zeta":0.7,"wn":1})",
     R"({"Mr":1.00020006002,"Mr_db":0.00173752545588,"wr":0.141421356237})"},
    // 1 - 2 zeta^2 is 4.9132081032e-16 for this double: wr and the decibels from it exactly.
    {"ctrl_resonant_peak", R"({"zeta":0.7071067811865474,"wn":1})",
     R"({"Mr":1.0,"Mr_db":1.0483701097e-30,"wr":2.21657576076e-08})"},
    // Second-order bandwidth: templates, checks, the limit of the resonant range, tiny damping.
    {"ctrl_bandwidth_second", R"({"zeta":"0.7071067811865476","wn":"1"})", R"({"wb":1.0})"},
    {"ctrl_bandwidth_second", R"({"zeta":0.7071067811865476,"wn":2})", R"({"wb":2.0})"},
    {"ctrl_bandwidth_second", R"({"zeta":0.707107,"wn":1})", R"({"wb":0.999999690551})"},
    {"ctrl_bandwidth_second", R"({"zeta":0.5,"wn":10})", R"({"wb":12.7201964951})"},
    {"ctrl_bandwidth_second", R"({"zeta":0.79,"wn":10})", R"({"wb":8.84387540667})"},
    {"ctrl_bandwidth_second", R"({"zeta":0.5,"wn":11})", R"({"wb":13.9922161447})"},
    {"ctrl_bandwidth_second", R"({"zeta":1.0687362902255704,"wn":1})", R"({"wb":0.585991431975})"},
    {"ctrl_bandwidth_second", R"({"zeta":1,"wn":1})", R"({"wb":0.643594252906})"},
    {"ctrl_bandwidth_second", R"({"zeta":1e-9,"wn":1})", R"({"wb":1.55377397403})"},
    // Heavy damping: wn / (2 zeta) in the limit, never the 0.0 of a cancelled sum, and no overflow
    // of zeta^2 (values from a 40-digit evaluation of the formula).
    {"ctrl_bandwidth_second", R"({"zeta":10,"wn":1})", R"({"wb":0.0501253124931})"},
    {"ctrl_bandwidth_second", R"({"zeta":2500,"wn":3})", R"({"wb":0.000600000024})"},
    {"ctrl_bandwidth_second", R"({"zeta":10000,"wn":3})", R"({"wb":0.000150000000375})"},
    {"ctrl_bandwidth_second", R"({"zeta":1e200,"wn":3})", R"({"wb":1.5e-200})"},
    // Lead compensator analysis and design; designing for the analysed lead gives the network back.
    {"ctrl_lead_max_phase", R"({"z":"1","p":"9"})",
     R"({"phi_max_deg":53.1301023542,"w_max":3.0,"alpha":0.111111111111,"magnitude_db":-9.54242509439})"},
    {"ctrl_lead_max_phase", R"({"z":2,"p":8})",
     R"({"phi_max_deg":36.8698976458,"w_max":4.0,"alpha":0.25,"magnitude_db":-6.02059991328})"},
    {"ctrl_lead_max_phase", R"({"z":2,"p":9})",
     R"({"phi_max_deg":39.5211963586,"w_max":4.24264068712,"alpha":0.222222222222,"magnitude_db":-6.53212513775})"},
    {"ctrl_lead_max_phase", R"({"z":1,"p":10})",
     R"({"phi_max_deg":54.9031987724,"w_max":3.16227766017,"alpha":0.1,"magnitude_db":-10.0})"},
    {"ctrl_lead_max_phase", R"({"z":3,"p":8})",
     R"({"phi_max_deg":27.0356917894,"w_max":4.89897948557,"alpha":0.375,"magnitude_db":-4.25968732272})"},
    {"ctrl_lead_design", R"({"phi_max_deg":"30","w_m":"1"})",
     R"({"alpha":0.333333333333,"T":1.73205080757,"zero":0.57735026919,"pole":1.73205080757,"gain_db":4.7712125472})"},
    {"ctrl_lead_design", R"({"phi_max_deg":53.13010235415598,"w_m":3})",
     R"({"alpha":0.111111111111,"T":1.0,"zero":1.0,"pole":9.0,"gain_db":9.54242509439})"},
    {"ctrl_lead_design", R"({"phi_max_deg":31,"w_m":1})",
     R"({"alpha":0.320098836538,"T":1.76749401624,"zero":0.565772778188,"pole":1.76749401624,
         "gain_db":4.94715904381})"},
    {"ctrl_lead_design", R"({"phi_max_deg":30,"w_m":2})",
     R"({"alpha":0.333333333333,"T":0.866025403784,"zero":1.15470053838,"pole":3.46410161514,"gain_db":4.7712125472})"},
    {"ctrl_lead_design", R"({"phi_max_deg":72.888240225193698,"w_m":3})",
     R"({"alpha":0.0226346665049,"T":2.21560172829,"zero":0.45134465605,"pole":19.9404155547,
         "gain_db":16.4522589994})"},
    {"ctrl_lead_design", R"({"phi_max_deg":53.13010235415598,"w_m":4})",
     R"({"alpha":0.111111111111,"T":0.75,"zero":1.33333333333,"pole":12.0,"gain_db":9.54242509439})"},
    // alpha is 1 - 3.5e-17: the gain is 20 log10(e) times the lead in radians, not 0.
    {"ctrl_lead_design", R"({"phi_max_deg":1e-15,"w_m":2})",
     R"({"alpha":1.0,"T":0.5,"zero":2.0,"pole":2.0,"gain_db":1.51597372649e-16})"},
    // A lead within 1e-7 degree of 90 degrees has a network, whose alpha is 7.6e-19.
    {"ctrl_lead_design", R"({"phi_max_deg":89.9999999,"w_m":1})",
     R"({"alpha":7.61543459044e-19,"T":1145915658.29,"zero":8.72664574189e-10,"pole":1145915658.29,
         "gain_db":181.183053077})"},
    // Lag compensator; without ratio the zero lies a decade below the crossover.
    {"ctrl_lag_design", R"({"beta":"10","w_c":"1"})",
     R"({"zero":0.1,"pole":0.01,"dc_gain":10.0,"phase_deg":-5.13765443982,"magnitude_db":0.0427794650578})"},
    {"ctrl_lag_design", R"({"beta":10,"w_c":2})",
     R"({"zero":0.2,"pole":0.02,"dc_gain":10.0,"phase_deg":-5.13765443982,"magnitude_db":0.0427794650578})"},
    {"ctrl_lag_design", R"({"beta":11,"w_c":1})",
     R"({"zero":0.1,"pole":0.00909090909091,"dc_gain":11.0,"phase_deg":-5.189736763,
         "magnitude_db":0.0428548315976})"},
    {"ctrl_lag_design", R"({"beta":5,"w_c":2,"ratio":4})",
     R"({"zero":0.5,"pole":0.1,"dc_gain":5.0,"phase_deg":-11.1738382418,"magnitude_db":0.252445574301})"},
    {"ctrl_lag_design", R"({"beta":6,"w_c":2,"ratio":4})",
     R"({"zero":0.5,"pole":0.0833333333333,"dc_gain":6.0,"phase_deg":-11.6502994375,"magnitude_db":0.255756089898})"},
    {"ctrl_lag_design", R"({"beta":5,"w_c":3,"ratio":4})",
     R"({"zero":0.75,"pole":0.15,"dc_gain":5.0,"phase_deg":-11.1738382418,"magnitude_db":0.252445574301})"},
    {"ctrl_lag_design", R"({"beta":5,"w_c":2,"ratio":5})",
     R"({"zero":0.4,"pole":0.08,"dc_gain":5.0,"phase_deg":-9.01932243138,"magnitude_db":0.163390234324})"},
    {"ctrl_lag_design", R"({"beta":10,"w_c":1,"ratio":2})",
     R"({"zero":0.5,"pole":0.05,"dc_gain":10.0,"phase_deg":-23.702645951,"magnitude_db":0.958256317158})"},
};

TEST(LyapunovLocusCompensatorAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

constexpr const char* kUnstableContinuous = "A must be stable (every eigenvalue in the left half plane)";
constexpr const char* kUnstableDiscrete = "A must be stable (every eigenvalue inside the unit circle)";
constexpr const char* kStrictlyProper =
    "the transfer function must be strictly proper (numerator degree below the denominator's)";
constexpr const char* kProper =
    "the transfer function must be proper (numerator degree at most the denominator's)";
constexpr const char* kNoPolePair = "this capability needs exactly one complex-conjugate pair of poles";
constexpr const char* kNoZeroPair = "this capability needs exactly one complex-conjugate pair of zeros";
constexpr const char* kLeadRange = "the phase lead must lie between 0 and 90 degrees";
constexpr const char* kBetaRange =
    "beta must exceed 1 (the factor by which the low-frequency gain is raised)";

const Refused kRefused[] = {
    // Lyapunov equations: the readers' messages in the order of the checks, then stability.
    {"ctrl_lyapunov", R"({"A":"1 0; 0 -2","Q":"1 0; 0 1"})", kUnstableContinuous},
    {"ctrl_lyapunov", R"({"A":[[1,1],[-2,-3]],"Q":[[1,0],[0,1]]})", kUnstableContinuous},
    {"ctrl_lyapunov", R"({"A":[[0,0],[0,-1]],"Q":[[1,0],[0,1]]})", kUnstableContinuous},
    {"ctrl_lyapunov", R"({"A":[[0]],"Q":[[1]]})", kUnstableContinuous},
    {"ctrl_lyapunov", R"({"A":[[-1,0],[0,-2]],"Q":[[2,1],[0,4]]})", "Q must be symmetric"},
    {"ctrl_lyapunov", R"({"A":[[-1,0],[0,-2]],"Q":[[1,0.1],[0.1000000001,1]]})", "Q must be symmetric"},
    {"ctrl_lyapunov", R"({"A":[[-1,0],[0,-2]],"Q":[[1,0,0],[0,1,0],[0,0,1]]})", "Q must be n x n"},
    {"ctrl_lyapunov", R"({"A":[[-1,0],[0,-2]],"Q":[[1,0,0],[0,1,0]]})", "Q must be square"},
    {"ctrl_lyapunov",
     R"({"A":[[-1,0,0,0,0,0,0],[0,-1,0,0,0,0,0],[0,0,-1,0,0,0,0],[0,0,0,-1,0,0,0],[0,0,0,0,-1,0,0],
             [0,0,0,0,0,-1,0],[0,0,0,0,0,0,-1]],"Q":[[1]]})",
     "A is limited to 6 x 6"},
    {"ctrl_discrete_lyapunov", R"({"A":"2 0; 0 0.5","Q":"1 0; 0 1"})", kUnstableDiscrete},
    {"ctrl_discrete_lyapunov", R"({"A":[[1,1],[0,0]],"Q":[[1,0],[0,1]]})", kUnstableDiscrete},
    {"ctrl_discrete_lyapunov", R"({"A":[[0,1],[1,0]],"Q":[[1,0],[0,1]]})", kUnstableDiscrete},
    {"ctrl_discrete_lyapunov", R"({"A":[[0,1],[0,1]],"Q":[[1,0],[0,1]]})", kUnstableDiscrete},
    {"ctrl_discrete_lyapunov", R"({"A":[[0.5,0],[0,0.5]],"Q":[[3,1],[0,3]]})", "Q must be symmetric"},
    // Pole stability.
    {"ctrl_pole_stability", R"({"den":[0,5]})", "the polynomial needs degree 1 or more"},
    {"ctrl_pole_stability", R"({"den":[0,0]})", "the polynomial needs degree 1 or more"},
    // H2 norm.
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,-1]})", "the system must be stable"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,1,0]})", "the system must be stable"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,0,1]})", "the system must be stable"},
    {"ctrl_h2_norm", R"({"num":[1,1],"den":[1,2]})", kStrictlyProper},
    {"ctrl_h2_norm", R"({"num":[1,0,0],"den":[1,1]})", kStrictlyProper},
    {"ctrl_h2_norm", R"({"num":[0,1,1],"den":[1,1]})", kStrictlyProper},
    {"ctrl_h2_norm", R"({"num":[0],"den":[1,1]})", "the numerator must not be zero"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[0,0]})", "the denominator must not be zero"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_h2_norm", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})", "num needs between 1 and 9 entries"},
    {"ctrl_h2_norm", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})", "den needs between 1 and 9 entries"},
    // Root locus.
    {"ctrl_breakaway_points", R"({"num":[1,0,0],"den":[1,1]})", kProper},
    {"ctrl_breakaway_points", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})",
     "den needs between 1 and 9 entries"},
    {"ctrl_locus_gain_at_point", R"({"num":[1,1],"den":[1,2,0],"s_re":-1,"s_im":0})",
     "the point is a zero of G(s)"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,2,0],"s_re":0,"s_im":0})",
     "the point is a pole of G(s): the gain there is 0"},
    {"ctrl_locus_gain_at_point", R"({"num":[1,1],"den":[1,1,0],"s_re":-1,"s_im":0})",
     "the point is a zero of G(s)"},
    {"ctrl_locus_asymptotes", R"({"num":[1,2],"den":[1,3]})", "asymptotes need more poles than zeros"},
    {"ctrl_locus_asymptotes", R"({"num":[1,0,0],"den":[1,1]})", "asymptotes need more poles than zeros"},
    {"ctrl_locus_asymptotes", R"({"num":[0,1,2],"den":[1,3]})", "asymptotes need more poles than zeros"},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,3,2]})", kNoPolePair},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,3,2,0]})", kNoPolePair},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,0,5,0,4]})", kNoPolePair},
    {"ctrl_departure_angle", R"({"num":[-1],"den":[1,2,2,0]})",
     "the leading coefficients must have the same sign (the K > 0 locus)"},
    {"ctrl_departure_angle", R"({"num":[1,0,0,0],"den":[1,2,2]})", kProper},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})",
     "den needs between 1 and 9 entries"},
    {"ctrl_arrival_angle", R"({"num":[1,3,2],"den":[1,2,0]})", kNoZeroPair},
    // Second-order formulas.
    {"ctrl_second_order_freq", R"({"zeta":0,"wn":1,"w":1})", "the frequency is at an undamped resonance"},
    {"ctrl_second_order_freq", R"({"zeta":-0.1,"wn":1,"w":1})", "zeta must be zero or positive"},
    {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":1,"w":0})", "w must be positive"},
    {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":1e-200,"w":1})", kOutOfRange},
    {"ctrl_resonant_peak", R"({"zeta":0.8,"wn":10})", "there is no resonant peak unless zeta < 0.7071"},
    {"ctrl_resonant_peak", R"({"zeta":0.79,"wn":10})", "there is no resonant peak unless zeta < 0.7071"},
    {"ctrl_resonant_peak", R"({"zeta":0.7071067811865475,"wn":1})",
     "there is no resonant peak unless zeta < 0.7071"},
    {"ctrl_resonant_peak", R"({"zeta":0.7071067811865476,"wn":1})",
     "there is no resonant peak unless zeta < 0.7071"},
    {"ctrl_resonant_peak", R"({"zeta":0,"wn":1})", "zeta must be positive"},
    {"ctrl_bandwidth_second", R"({"zeta":0,"wn":10})", "zeta must be positive"},
    // Compensators: the input checks come before the range tests.
    {"ctrl_lead_max_phase", R"({"z":9,"p":1})", "a lead compensator has its zero below its pole (z < p)"},
    {"ctrl_lead_max_phase", R"({"z":1,"p":1})", "a lead compensator has its zero below its pole (z < p)"},
    {"ctrl_lead_max_phase", R"({"z":0,"p":9})", "z must be positive"},
    {"ctrl_lead_max_phase", R"({"z":1e-200,"p":1e200})", kOutOfRange},
    {"ctrl_lead_design", R"({"phi_max_deg":95,"w_m":1})", kLeadRange},
    {"ctrl_lead_design", R"({"phi_max_deg":0,"w_m":1})", kLeadRange},
    {"ctrl_lead_design", R"({"phi_max_deg":90,"w_m":1})", kLeadRange},
    {"ctrl_lead_design", R"({"phi_max_deg":95,"w_m":-1})", "w_m must be positive"},
    {"ctrl_lead_design", R"({"phi_max_deg":30,"w_m":2.3e-308})", kOutOfRange},
    {"ctrl_lag_design", R"({"beta":10,"w_c":1,"ratio":1.5})",
     "the zero should be at least a factor 2 below the crossover (ratio >= 2)"},
    {"ctrl_lag_design", R"({"beta":0.5,"w_c":1})", kBetaRange},
    {"ctrl_lag_design", R"({"beta":1,"w_c":1})", kBetaRange},
    {"ctrl_lag_design", R"({"beta":0.5,"w_c":0})", "w_c must be positive"},
    {"ctrl_lag_design", R"({"beta":0.5,"w_c":1,"ratio":1})", kBetaRange},
    // Finite inputs whose results or roots leave the float range: refused, never answered with
    // empty values nor failed as a defect.
    {"ctrl_lyapunov", R"({"A":[[-2.3e-308]],"Q":[[40]]})", kOutOfRange},
    {"ctrl_discrete_lyapunov", R"({"A":[[1e-300,1e300],[0,0]],"Q":[[1,0],[0,1]]})", kOutOfRange},
    {"ctrl_pole_stability", R"({"den":[1e-300,1e300,1]})", kOutOfRange},
    {"ctrl_h2_norm", R"({"num":[1e300],"den":[1e-300,1]})", kOutOfRange},
    {"ctrl_departure_angle", R"({"num":[1],"den":[1e-300,1e300,1,1]})", kOutOfRange},
    // Poles 1e150 and a pair of modulus 3e-76, negligible beside it and beside 1: no pair is left.
    {"ctrl_departure_angle", R"({"num":[-1],"den":[-1,1e150,1000,1]})",
     "this capability needs exactly one complex-conjugate pair of poles"},
    {"ctrl_locus_gain_at_point", R"({"num":[1],"den":[1,3,2,0],"s_re":1e200,"s_im":0})", kOutOfRange},
    {"ctrl_locus_asymptotes", R"({"num":[1],"den":[1e-300,1e300]})", kOutOfRange},
};

TEST(LyapunovLocusCompensatorAnswers, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// Inputs that the engine's typing never lets through still meet the bodies' own checks.
TEST(LyapunovLocusCompensatorAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  const RefusedDirectly cases[] = {
      {"ctrl_lyapunov",
       {{"A", TypedInput(ob::rt::Matrix{})}, {"Q", TypedInput(ob::rt::Matrix{{1}})}},
       "A must be a matrix"},
      {"ctrl_lyapunov",
       {{"A", TypedInput(ob::rt::Matrix{{1, 2}, {3}})}, {"Q", TypedInput(ob::rt::Matrix{{1}})}},
       "A must be rectangular"},
      {"ctrl_pole_stability",
       {{"den", TypedInput(ob::rt::Vector{1, NAN, 2})}},
       "den must be a finite number"},
      {"ctrl_pole_stability", {{"den", TypedInput(ob::rt::Vector{1})}}, "den needs between 2 and 10 entries"},
      {"ctrl_lead_design",
       {{"phi_max_deg", TypedInput(true)}, {"w_m", TypedInput(1.0)}},
       "phi_max_deg must be a finite number"},
      {"ctrl_lag_design",
       {{"beta", TypedInput(10.0)}, {"w_c", TypedInput(1.0)}, {"ratio", TypedInput(INFINITY)}},
       "ratio must be a finite number"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace lyapunov_locus_compensator_test
