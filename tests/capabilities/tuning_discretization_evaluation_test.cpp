// The tuning-rule, pole-mapping, Tustin, evaluation, series and poles-zeros capabilities end to
// end through the engine's JSON solve entry.

#include <gtest/gtest.h>

#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace tuning_discretization_evaluation_test {

using namespace ob::capability_tests;
using ob::json::Value;

// Every worked example and every answered edge case, with the values as documented.
const Solved kSolved[] = {
    // Ziegler-Nichols ultimate-cycle table.
    {"ctrl_zn_ultimate", R"({"Ku":10,"Pu":4,"controller":"PID"})",
     R"({"Kp":6.0,"Ti":2.0,"Td":0.5,"Ki":3.0,"Kd":3.0})"},
    {"ctrl_zn_ultimate", R"({"Ku":8,"Pu":3,"controller":"PI"})",
     R"({"Kp":3.6,"Ti":2.5,"Td":0.0,"Ki":1.44,"Kd":0.0})"},
    {"ctrl_zn_ultimate", R"({"Ku":8,"Pu":3,"controller":"P"})",
     R"({"Kp":4.0,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0})"},
    {"ctrl_zn_ultimate", R"({"Ku":1,"Pu":1,"controller":"PI"})",
     R"({"Kp":0.45,"Ti":0.833333333333,"Td":0.0,"Ki":0.54,"Kd":0.0})"},
    {"ctrl_zn_ultimate", R"({"Ku":10,"Pu":2,"controller":"PID"})",
     R"({"Kp":6.0,"Ti":1.0,"Td":0.25,"Ki":6.0,"Kd":1.5})"},
    {"ctrl_zn_ultimate", R"({"Ku":"10","Pu":"2","controller":"p"})",
     R"({"Kp":5.0,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0})"},
    // Ziegler-Nichols reaction-curve table.
    {"ctrl_zn_reaction", R"({"K":2,"L":1,"T":10,"controller":"PID"})",
     R"({"Kp":6.0,"Ti":2.0,"Td":0.5,"Ki":3.0,"Kd":3.0})"},
    {"ctrl_zn_reaction", R"({"K":2,"L":1.5,"T":9,"controller":"PI"})",
     R"({"Kp":2.7,"Ti":5.0,"Td":0.0,"Ki":0.54,"Kd":0.0})"},
    {"ctrl_zn_reaction", R"({"K":2,"L":1,"T":10,"controller":"P"})",
     R"({"Kp":5.0,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0})"},
    {"ctrl_zn_reaction", R"({"K":1,"L":3,"T":1,"controller":"PI"})",
     R"({"Kp":0.3,"Ti":10.0,"Td":0.0,"Ki":0.03,"Kd":0.0})"},
    {"ctrl_zn_reaction", R"({"K":1,"L":1,"T":3,"controller":"pi"})",
     R"({"Kp":2.7,"Ti":3.33333333333,"Td":0.0,"Ki":0.81,"Kd":0.0})"},
    // SIMC; without tau_c it equals tau_c = theta.
    {"ctrl_simc_pi", R"({"K":2,"tau":10,"theta":1})", R"({"Kp":2.5,"Ti":8.0,"Ki":0.3125})"},
    {"ctrl_simc_pi", R"({"K":2,"tau":10,"theta":1,"tau_c":1})", R"({"Kp":2.5,"Ti":8.0,"Ki":0.3125})"},
    {"ctrl_simc_pi", R"({"K":1,"tau":4,"theta":0.5,"tau_c":2})", R"({"Kp":1.6,"Ti":4.0,"Ki":0.4})"},
    // Standard form to parallel gains; -2 x 0.0 is -0.0 and must be shown as 0.0.
    {"ctrl_pid_standard_to_parallel", R"({"Kp":4,"Ti":2,"Td":0.5})", R"({"Ki":2.0,"Kd":2.0})"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":1.2,"Ti":3,"Td":0})", R"({"Ki":0.4,"Kd":0.0})"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":-2,"Ti":4,"Td":1})", R"({"Ki":-0.5,"Kd":-2.0})"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":-2,"Ti":4,"Td":0})", R"({"Ki":-0.5,"Kd":0.0})"},
    // Results inside the float range whose float intermediates were not (K L, theta/tau, wn^2
    // overflowing; 1/(K r) subnormal; T/tau subnormal) or cancelled: exact, rounded once.
    {"ctrl_zn_reaction", R"({"K":1e200,"L":1e200,"T":1e300,"controller":"PI"})",
     R"({"Kp":9e-101,"Ti":3.33333333333e200,"Td":0.0,"Ki":2.7e-301,"Kd":0.0})"},
    {"ctrl_simc_pi", R"({"K":1e300,"tau":1e20,"theta":1e10})", R"({"Kp":5e-291,"Ti":8e10,"Ki":6.25e-302})"},
    {"ctrl_cohen_coon", R"({"K":1e85,"tau":1e-234,"theta":0.1,"controller":"P"})",
     R"({"Kp":3.33333333333e-86,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0})"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":1e-10,"theta":1e300,"controller":"PID"})",
     R"({"Kp":0.25,"Ti":7.5e299,"Td":2e-10,"Ki":3.33333333333e-301,"Kd":5e-11})"},
    {"ctrl_pi_pole_placement", R"({"K":1,"tau":1e-300,"zeta":1,"wn":1e200})", R"({"Kp":-1.0,"Ki":1e100})"},
    {"ctrl_pi_pole_placement", R"({"K":1,"tau":2.380952380952381,"zeta":0.7,"wn":0.3})",
     R"({"Kp":-1.09330534044e-16,"Ki":0.214285714286})"},
    {"ctrl_discrete_pid", R"({"Kp":-1.5e308,"Ki":1e308,"Kd":0,"T":2})",
     R"({"q0":5e307,"q1":1.5e308,"q2":0.0})"},
    {"ctrl_zoh_first_order", R"({"K":1e300,"tau":1e100,"T":3e-222})", R"({"b":3e-22,"a":1.0})"},
    // Ziegler-Nichols from a plant; leading zeros of num are dropped.
    {"ctrl_zn_from_plant", R"({"num":[1],"den":[1,3,2,0],"controller":"PID"})",
     R"({"Kp":3.6,"Ti":2.22144146908,"Td":0.55536036727,"Ki":1.62056936908,"Kd":1.99929732217,"Ku":6.0,
         "Pu":4.44288293816})"},
    {"ctrl_zn_from_plant", R"({"num":[0,0,1],"den":[1,3,2,0],"controller":"PID"})",
     R"({"Kp":3.6,"Ti":2.22144146908,"Td":0.55536036727,"Ki":1.62056936908,"Kd":1.99929732217,"Ku":6.0,
         "Pu":4.44288293816})"},
    {"ctrl_zn_from_plant", R"({"num":[1],"den":[1,6,11,6],"controller":"P"})",
     R"({"Kp":30.0,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0,"Ku":60.0,"Pu":1.8944516502})"},
    {"ctrl_zn_from_plant", R"({"num":"1","den":"1, 3, 3, 1","controller":"PID"})",
     R"({"Kp":4.8,"Ti":1.81379936423,"Td":0.453449841059,"Ki":2.64637869802,"Kd":2.17655923708,"Ku":8.0,
         "Pu":3.62759872847})"},
    // Hold equivalent of a first-order plant; b through expm1, and never -0.0.
    {"ctrl_zoh_first_order", R"({"K":2,"tau":1,"T":0.5})", R"({"b":0.786938680575,"a":0.606530659713})"},
    {"ctrl_zoh_first_order", R"({"K":1,"tau":10,"T":1})", R"({"b":0.095162581964,"a":0.904837418036})"},
    {"ctrl_zoh_first_order", R"({"K":1,"tau":1,"T":1e-9})", R"({"b":9.999999995e-10,"a":0.999999999})"},
    {"ctrl_zoh_first_order", R"({"K":0,"tau":1,"T":0.5})", R"({"b":0.0,"a":0.606530659713})"},
    // z to s.
    {"ctrl_z_to_s_pole", R"({"z_re":0.5,"z_im":0,"T":0.1})",
     R"({"s_re":-6.9314718056,"s_im":0.0,"wn":6.9314718056,"zeta":1.0})"},
    {"ctrl_z_to_s_pole", R"({"z_re":0,"z_im":0.5,"T":1})",
     R"({"s_re":-0.69314718056,"s_im":1.57079632679,"wn":1.71693159858,"zeta":0.403712751943})"},
    {"ctrl_z_to_s_pole", R"({"z_re":2,"z_im":0,"T":1})",
     R"({"s_re":0.69314718056,"s_im":0.0,"wn":0.69314718056,"zeta":-1.0})"},
    {"ctrl_z_to_s_pole", R"({"z_re":-0.5,"z_im":0.1,"T":1})",
     R"({"s_re":-0.673536823983,"s_im":2.94419709374,"wn":3.02025634343,"zeta":0.223006509182})"},
    // arg z underflows, s_im does not: it read 0.0.
    {"ctrl_z_to_s_pole", R"({"z_re":2.7e283,"z_im":1.2e-52,"T":3e-155})",
     R"({"s_re":2.1754161103e+157,"s_im":1.48148148148e-181,"wn":2.1754161103e+157,"zeta":-1.0})"},
    // s to z.
    {"ctrl_s_to_z_pole", R"({"s_re":-2,"s_im":0,"T":0.1})",
     R"({"z_re":0.818730753078,"z_im":0.0,"z_mag":0.818730753078,"z_angle":0.0})"},
    {"ctrl_s_to_z_pole", R"({"s_re":-1,"s_im":3.14159265359,"T":0.25})",
     R"({"z_re":0.550695314903,"z_im":0.550695314903,"z_mag":0.778800783071,"z_angle":0.785398163398})"},
    // Tustin.
    {"ctrl_tustin", R"({"num":[1],"den":[1,1],"T":0.1})",
     R"({"numz":[0.047619047619,0.047619047619],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,0],"T":2})", R"({"numz":[1.0,1.0],"denz":[1.0,-1.0]})"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,2,5],"T":0.1})",
     R"({"numz":[0.00224719101124,0.00449438202247,0.00224719101124],"denz":[1.0,-1.77528089888,0.820224719101]})"},
    {"ctrl_tustin", R"({"num":[1,0],"den":[1,1],"T":0.1})",
     R"({"numz":[0.952380952381,-0.952380952381],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[0,1],"den":[0,1,1],"T":0.1})",
     R"({"numz":[0.047619047619,0.047619047619],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,0,0],"T":0.1})",
     R"({"numz":[0.0025,0.005,0.0025],"denz":[1.0,-2.0,1.0]})"},
    {"ctrl_tustin", R"({"num":[1,-20],"den":[1,1],"T":0.1})",
     R"({"numz":[0.0,-1.90476190476],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[1,19.9999999999999],"den":[1,1],"T":0.1})",
     R"({"numz":[1.90476190476,0.0],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[1,19.99999],"den":[1,1],"T":0.1})",
     R"({"numz":[1.90476142857,-4.76190476172e-07],"denz":[1.0,-0.904761904762]})"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,-20],"T":0.1})", R"({"numz":[-0.025,-0.025],"denz":[1.0]})"},
    // Tustin prewarped.
    // Substituted on exact numbers: a numerator coefficient 5e307 g beyond the doubles on the way
    // normalises to an ordinary one, and w T below the doubles leaves the prewarped constant 2/T.
    {"ctrl_forward_euler", R"({"num":[5e307,1],"den":[1,1],"T":0.01})",
     R"({"numz":[5e+307,-5e+307],"denz":[1.0,-0.99]})"},
    {"ctrl_backward_euler", R"({"num":[5e307,1],"den":[1,1],"T":0.01})",
     R"({"numz":[4.9504950495e+307,-4.9504950495e+307],"denz":[1.0,-0.990099009901]})"},
    {"ctrl_tustin", R"({"num":[5e307,1],"den":[1,1],"T":0.01})",
     R"({"numz":[4.97512437811e+307,-4.97512437811e+307],"denz":[1.0,-0.990049751244]})"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1],"T":1e-200,"w":1e-200})",
     R"({"numz":[5e-201,5e-201],"denz":[1.0,-1.0]})"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1],"T":1,"w":1})",
     R"({"numz":[0.353296003487,0.353296003487],"denz":[1.0,-0.293407993026]})"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,0],"T":0.5,"w":2})",
     R"({"numz":[0.273151244922,0.273151244922],"denz":[1.0,-1.0]})"},
    // G is exactly the 12-digit tie -1.000000000025, whose even neighbour is ...02 (its nearest
    // double, 1.0000000000250000207, rounded to ...03); so is |G|.
    {"ctrl_tf_evaluate", R"({"num":[-2000000000050],"den":[2000000000000,0],"s_re":1,"s_im":0})",
     R"({"G_re":-1.00000000002,"G_im":0.0,"magnitude":1.00000000002,"angle_deg":180.0})"},
    // The angle is 7e-28 degrees above -180, whose twelve digits read -180.0: shown as the same
    // angle in the range, 180.0. mpmath at 50 digits.
    {"ctrl_tf_evaluate", R"({"num":[-84.89000000000001],"den":[6.6e-10,4e+19],"s_re":-0.749,"s_im":-0.785})",
     R"({"G_re":-2.12225e-18,"G_im":-2.7488443125e-47,"magnitude":2.12225e-18,"angle_deg":180.0})"},
    // Evaluation at a complex point; a negative real G has angle 180.0 and G_im 0.0, not -0.0.
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,1],"s_re":0,"s_im":1})",
     R"({"G_re":0.5,"G_im":-0.5,"magnitude":0.707106781187,"angle_deg":-45.0})"},
    {"ctrl_tf_evaluate", R"({"num":[2,1],"den":[1,3,2],"s_re":-3,"s_im":1})",
     R"({"G_re":-1.1,"G_im":-1.3,"magnitude":1.70293863659,"angle_deg":-130.236358309})"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,1],"s_re":-2,"s_im":0})",
     R"({"G_re":-1.0,"G_im":0.0,"magnitude":1.0,"angle_deg":180.0})"},
    // Next to a pole, outside the relative tolerance: D(s) is a small difference of large terms,
    // which doubles would answer to a few digits (-9999999172.6 for G = -1/(1e-5)^2 and
    // 9999999172.6 for 9999999999.87 at the real point -1.00001; 7659292106.99 - 5050089683.58j
    // off the axis).
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,2,1],"s_re":-1,"s_im":1e-5})",
     R"({"G_re":-10000000000.0,"G_im":0.0,"magnitude":10000000000.0,"angle_deg":180.0})"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,2,1],"s_re":-1.00001,"s_im":0})",
     R"({"G_re":9999999999.87,"G_im":0.0,"magnitude":9999999999.87,"angle_deg":0.0})"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,2,1],"s_re":-0.99999,"s_im":3e-6})",
     R"({"G_re":7659287938.78,"G_im":-5050079959.66,"magnitude":9174311926.68,"angle_deg":-33.3984884681})"},
    // G = -3.1 exactly: s^2 cancels, so the angle is 180, where doubles leave a trace of an
    // imaginary part that turns it to -180.
    {"ctrl_tf_evaluate", R"({"num":[3.1,0,0],"den":[-1,0,0],"s_re":3.293,"s_im":-3})",
     R"({"G_re":-3.1,"G_im":0.0,"magnitude":3.1,"angle_deg":180.0})"},
    // N(s) = 1e360 lies beyond the doubles, G(s) = 1e240 does not.
    {"ctrl_tf_evaluate", R"({"num":[1,0,0,0],"den":[1,1],"s_re":1e120,"s_im":0})",
     R"({"G_re":1e240,"G_im":0.0,"magnitude":1e240,"angle_deg":0.0})"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,1],"s_re":0,"s_im":0})",
     R"({"G_re":1.0,"G_im":0.0,"magnitude":1.0,"angle_deg":0.0})"},
    {"ctrl_tf_evaluate", R"({"num":[0,1],"den":[0,1,1],"s_re":0,"s_im":1})",
     R"({"G_re":0.5,"G_im":-0.5,"magnitude":0.707106781187,"angle_deg":-45.0})"},
    {"ctrl_tf_evaluate", R"({"num":[1,0,0],"den":[1,1],"s_re":0,"s_im":1})",
     R"({"G_re":-0.5,"G_im":0.5,"magnitude":0.707106781187,"angle_deg":135.0})"},
    {"ctrl_tf_evaluate", R"({"num":[1,1],"den":[1,2],"s_re":-1,"s_im":0})",
     R"({"G_re":0.0,"G_im":0.0,"magnitude":0.0,"angle_deg":0.0})"},
    // Series connection: products rounded, never trimmed or cancelled.
    {"ctrl_series_connection", R"({"num1":[1],"den1":[1,1],"num2":[2],"den2":[1,3]})",
     R"({"num":[2.0],"den":[1.0,4.0,3.0]})"},
    {"ctrl_series_connection", R"({"num1":[1,2],"den1":[1,0],"num2":[5],"den2":[1,5]})",
     R"({"num":[5.0,10.0],"den":[1.0,5.0,0.0]})"},
    {"ctrl_series_connection", R"({"num1":[1,0,0],"den1":[1,1],"num2":[1],"den2":[1,1]})",
     R"({"num":[1.0,0.0,0.0],"den":[1.0,2.0,1.0]})"},
    {"ctrl_series_connection", R"({"num1":[0.1],"den1":[1,1],"num2":[0.2],"den2":[1,1]})",
     R"({"num":[0.02],"den":[1.0,2.0,1.0]})"},
    // Poles, zeros and gain.
    {"ctrl_poles_zeros", R"({"num":[1,2],"den":[1,4,3]})",
     R"({"zeros":[-2.0],"poles":[-3.0,-1.0],"gain":1.0})"},
    {"ctrl_poles_zeros", R"({"num":[5],"den":[1,2,5]})",
     R"({"zeros":[],"poles":[{"re":-1.0,"im":-2.0},{"re":-1.0,"im":2.0}],"gain":5.0})"},
    {"ctrl_poles_zeros", R"({"num":[0,2,4],"den":[4,1]})", R"({"zeros":[-2.0],"poles":[-0.25],"gain":0.5})"},
    {"ctrl_poles_zeros", R"({"num":[5],"den":[1,1,0]})", R"({"zeros":[],"poles":[-1.0,0.0],"gain":5.0})"},
    // (s+4)^3 (s^2+2s+26) (s^2+6s+10): the triple pole exactly.
    {"ctrl_poles_zeros", R"({"num":[1],"den":[1,20,192,1200,5188,14640,23744,16640]})",
     R"({"zeros":[],"poles":[-4.0,-4.0,-4.0,{"re":-3.0,"im":-1.0},{"re":-3.0,"im":1.0},{"re":-1.0,"im":-5.0},
         {"re":-1.0,"im":5.0}],"gain":1.0})"},
    // Roots 1e150 and -1e-147: the small one is negligible beside the large one and beside 1.
    {"ctrl_poles_zeros", R"({"num":[-1,1e150,1000],"den":[1,1,1]})",
     R"({"zeros":[0.0,1e150],"poles":[{"re":-0.5,"im":-0.866025403784},{"re":-0.5,"im":0.866025403784}],
         "gain":-1.0})"},
};

TEST(CapabilityAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

const Refused kRefused[] = {
    {"ctrl_zn_ultimate", R"({"Ku":0,"Pu":4,"controller":"PID"})", "Ku must be positive"},
    {"ctrl_zn_ultimate", R"({"Ku":10,"Pu":-4,"controller":"PID"})", "Pu must be positive"},
    {"ctrl_zn_reaction", R"({"K":2,"L":0,"T":10,"controller":"PID"})", "L must be positive"},
    {"ctrl_zn_reaction", R"({"K":0,"L":0,"T":10,"controller":"PID"})", "K must be positive"},
    {"ctrl_simc_pi", R"({"K":2,"tau":10,"theta":-1})", "theta must be positive"},
    {"ctrl_simc_pi", R"({"K":2,"tau":10,"theta":1,"tau_c":0})", "tau_c must be positive"},
    {"ctrl_simc_pi", R"({"K":-2,"tau":10,"theta":1,"tau_c":0})", "K must be positive"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":4,"Ti":0,"Td":0.5})", "Ti must be positive"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":4,"Ti":2,"Td":-0.5})", "Td must be zero or positive"},
    {"ctrl_zn_from_plant", R"({"num":[1],"den":[1,1],"controller":"PID"})",
     "the phase never reaches -180 degrees: there is no ultimate gain"},
    {"ctrl_zn_from_plant", R"({"num":[1],"den":[1,0,1],"controller":"PID"})",
     "the phase never reaches -180 degrees: there is no ultimate gain"},
    {"ctrl_zn_from_plant", R"({"num":[1,2,1],"den":[1,20,100,0,0,0],"controller":"PID"})",
     "the plant needs exactly one phase crossover (a -180 degree frequency) for the ultimate-gain test"},
    // The zeros -1e-18 +- j sqrt(2) turn the phase by half a turn within a double's spacing of
    // sqrt(2), where Im(N conj D) has its root: L there is +1.8e-19 over (s + 1)(s + 10), no
    // crossover, and -5e-19 over (s + 1)^4, a second one beside w = 1. The root's nearest double
    // reads the other side of both.
    {"ctrl_zn_from_plant", R"({"num":[1,2e-18,2],"den":[1,11,10],"controller":"PID"})",
     "the phase never reaches -180 degrees: there is no ultimate gain"},
    {"ctrl_zn_from_plant", R"({"num":[1,2e-18,2],"den":[1,4,6,4,1],"controller":"PID"})",
     "the plant needs exactly one phase crossover (a -180 degree frequency) for the ultimate-gain test"},
    {"ctrl_zn_from_plant", R"({"num":[1,0,0],"den":[1,1],"controller":"PID"})",
     "the transfer function must be proper (numerator degree at most the denominator's)"},
    {"ctrl_zn_from_plant", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1],"controller":"PID"})",
     "den needs between 1 and 9 entries"},
    {"ctrl_zoh_first_order", R"({"K":2,"tau":1,"T":0})", "T must be positive"},
    {"ctrl_zoh_first_order", R"({"K":2,"tau":-1,"T":0.5})", "tau must be positive"},
    {"ctrl_z_to_s_pole", R"({"z_re":-0.5,"z_im":0,"T":0.1})",
     "a pole on the negative real axis (or at 0) has no unique continuous equivalent"},
    {"ctrl_z_to_s_pole", R"({"z_re":-0.5,"z_im":0,"T":7})",
     "a pole on the negative real axis (or at 0) has no unique continuous equivalent"},
    {"ctrl_z_to_s_pole", R"({"z_re":0,"z_im":0,"T":1})",
     "a pole on the negative real axis (or at 0) has no unique continuous equivalent"},
    {"ctrl_z_to_s_pole", R"({"z_re":-0.5,"z_im":-0.1,"T":1})", "z_im must be zero or positive"},
    {"ctrl_s_to_z_pole", R"({"s_re":-1,"s_im":40,"T":0.1})",
     "the pole's frequency is above the Nyquist limit (s_im T must be below pi)"},
    {"ctrl_s_to_z_pole", R"({"s_re":-1,"s_im":3.141592653589793,"T":1})",
     "the pole's frequency is above the Nyquist limit (s_im T must be below pi)"},
    {"ctrl_tustin", R"({"num":[1,0,0],"den":[1,1],"T":0.1})",
     "the transfer function must be proper (numerator degree at most the denominator's)"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1],"T":0.1})",
     "den needs between 1 and 9 entries"},
    {"ctrl_tustin", R"({"num":[1],"den":[0,0],"T":0.1})", "the denominator must not be zero"},
    {"ctrl_tustin", R"({"num":[0],"den":[1,1],"T":0.1})", "the numerator must not be zero"},
    {"ctrl_tustin", R"({"num":[1],"den":[1,1],"T":0})", "T must be positive"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1],"T":1,"w":4})",
     "the prewarping frequency must be below the Nyquist frequency (w T < pi)"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1],"T":1,"w":3.141592653589793})",
     "the prewarping frequency must be below the Nyquist frequency (w T < pi)"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1],"T":1,"w":0})", "w must be positive"},
    {"ctrl_tustin_prewarp", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1],"T":1,"w":1})",
     "den needs between 1 and 9 entries"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,1],"s_re":-1,"s_im":0})", "the point is a pole of G(s)"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,2,1],"s_re":-1,"s_im":1e-7})", "the point is a pole of G(s)"},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,0],"s_re":0,"s_im":0})", "the point is a pole of G(s)"},
    {"ctrl_tf_evaluate", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1],"s_re":0,"s_im":1})",
     "num needs between 1 and 9 entries"},
    {"ctrl_series_connection", R"({"num1":[1],"den1":[1,1],"num2":[1,1,1,1,1,1,1,1,1,1],"den2":[1,3]})",
     "num needs between 1 and 9 entries"},
    {"ctrl_series_connection", R"({"num1":[1],"den1":[0,0],"num2":[1,1,1,1,1,1,1,1,1,1],"den2":[1,3]})",
     "the denominator must not be zero"},
    {"ctrl_poles_zeros", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_poles_zeros", R"({"num":[1],"den":[0,0]})", "the denominator must not be zero"},
    {"ctrl_poles_zeros", R"({"num":[0,0],"den":[0,0]})", "the denominator must not be zero"},
    {"ctrl_poles_zeros", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})", "den needs between 1 and 9 entries"},
    // The discrete integrator z = 1 maps to s = 0, where zeta = -Re(s)/|s| has no value.
    {"ctrl_z_to_s_pole", R"({"z_re":1,"z_im":0,"T":0.1})",
     "the pole maps to s = 0, where the damping ratio is undefined"},
    // z = 1 + 1e-300 j maps to s = 1e-400 j, no s = 0 but below the doubles.
    {"ctrl_z_to_s_pole", R"({"z_re":1,"z_im":1e-300,"T":1e100})", kOutOfRange},
    // Finite inputs whose results leave the float range: refused, never answered with empty values
    // nor failed as a defect.
    {"ctrl_zn_reaction", R"({"K":1e-300,"L":1e-300,"T":1,"controller":"PID"})", kOutOfRange},
    // A numerator of 1e-400 is no zero numerator.
    {"ctrl_series_connection", R"({"num1":[1e-200],"den1":[1,1],"num2":[1e-200],"den2":[1,3]})", kOutOfRange},
    {"ctrl_zn_reaction", R"({"K":1e-160,"L":1e-160,"T":1,"controller":"P"})", kOutOfRange},
    {"ctrl_zn_ultimate", R"({"Ku":1e-300,"Pu":2.3e-308,"controller":"PID"})", kOutOfRange},
    {"ctrl_zn_ultimate", R"({"Ku":1,"Pu":2.3e-308,"controller":"PI"})", kOutOfRange},
    // A nonzero gain below the normal floats, which once came out as 0.0 or without its digits.
    {"ctrl_zn_reaction", R"({"K":1e200,"L":1e200,"T":1e-100,"controller":"P"})", kOutOfRange},
    {"ctrl_zn_ultimate", R"({"Ku":1e-300,"Pu":1e10,"controller":"PID"})", kOutOfRange},

    {"ctrl_simc_pi", R"({"K":1e-300,"tau":1e10,"theta":1e-10})", kOutOfRange},
    {"ctrl_simc_pi", R"({"K":1e-300,"tau":1,"theta":1e-300})", kOutOfRange},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":1e300,"Ti":1e-10,"Td":0})", kOutOfRange},
    {"ctrl_zn_from_plant", R"({"num":[2.3e-308],"den":[1,3,3,1],"controller":"PID"})", kOutOfRange},
    {"ctrl_z_to_s_pole", R"({"z_re":1e-300,"z_im":0,"T":2.3e-308})", kOutOfRange},
    {"ctrl_s_to_z_pole", R"({"s_re":800,"s_im":0,"T":1})", kOutOfRange},
    {"ctrl_s_to_z_pole", R"({"s_re":1e308,"s_im":0,"T":1e10})", kOutOfRange},
    {"ctrl_tustin", R"({"num":[1],"den":[1,2,1],"T":1e-160})", kOutOfRange},
    {"ctrl_tustin", R"({"num":[1],"den":[1,1],"T":2.3e-308})", kOutOfRange},
    {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,3,2],"s_re":1e200,"s_im":0})", kOutOfRange},
    {"ctrl_tf_evaluate", R"({"num":[1e300,0,0,0],"den":[1,1],"s_re":1e120,"s_im":0})", kOutOfRange},
    {"ctrl_series_connection", R"({"num1":[1e200],"den1":[1,1],"num2":[1e200],"den2":[1,3]})", kOutOfRange},
    {"ctrl_poles_zeros", R"({"num":[1e300],"den":[1e-300,1]})", kOutOfRange},
    // Poles or zeros beyond the float range.
    {"ctrl_poles_zeros", R"({"num":[1],"den":[1e-300,1e300,1]})", kOutOfRange},
    {"ctrl_poles_zeros", R"({"num":[1e-300,1e300,1],"den":[1,1,1]})", kOutOfRange},
    {"ctrl_poles_zeros", R"({"num":[1,2],"den":[2.3e-308,1e10,1]})", kOutOfRange},
};

TEST(CapabilityAnswers, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// Inputs that the engine's typing never lets through (a controller in another case or outside
// the choices, a bool for a number) still meet the body's own checks when the dispatcher is
// called directly, numbers first.
TEST(CapabilityAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  const ob::rt::Vector plant{1, 3, 2, 0};
  const RefusedDirectly cases[] = {
      {"ctrl_zn_ultimate",
       {{"Ku", TypedInput(10.0)}, {"Pu", TypedInput(4.0)}, {"controller", TypedInput(std::string("pid"))}},
       "controller must be P, PI or PID"},
      {"ctrl_zn_ultimate",
       {{"Ku", TypedInput(0.0)}, {"Pu", TypedInput(4.0)}, {"controller", TypedInput(std::string("X"))}},
       "Ku must be positive"},
      {"ctrl_zn_ultimate",
       {{"Ku", TypedInput(true)}, {"Pu", TypedInput(4.0)}, {"controller", TypedInput(std::string("PID"))}},
       "Ku must be a finite number"},
      {"ctrl_zn_reaction",
       {{"K", TypedInput(2.0)},
        {"L", TypedInput(1.0)},
        {"T", TypedInput(10.0)},
        {"controller", TypedInput(std::string("PD"))}},
       "controller must be P, PI or PID"},
      {"ctrl_zn_from_plant",
       {{"num", TypedInput(ob::rt::Vector{1})},
        {"den", TypedInput(plant)},
        {"controller", TypedInput(std::string("PIX"))}},
       "controller must be P, PI or PID"},
      {"ctrl_zn_from_plant",
       {{"num", TypedInput(ob::rt::Vector{1, 0, 0})},
        {"den", TypedInput(ob::rt::Vector{1, 1})},
        {"controller", TypedInput(std::string("PIX"))}},
       "the transfer function must be proper (numerator degree at most the denominator's)"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace tuning_discretization_evaluation_test
