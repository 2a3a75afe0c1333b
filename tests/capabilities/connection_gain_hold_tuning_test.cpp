// Parallel and feedback connection, PID closed loop, DC gain and final value, Pade, Euler
// discretizations, discrete PID, discrete step response, zero- and first-order hold, PID form
// conversion, PI pole placement and Cohen-Coon tuning end to end through the engine's JSON solve
// entry.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace connection_gain_hold_tuning_test {

using namespace ob::capability_tests;

// Every worked example and every answered edge case, with the values as documented.
const Solved kSolved[] = {
    // Parallel connection: no common factor is cancelled, leading zeros go first, a cancelled
    // leading term leaves the numerator shorter, every float is rounded to 12 digits.
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[1,1],"num2":[2],"den2":[1,3]})",
     R"({"num":[3.0,5.0],"den":[1.0,4.0,3.0]})"},
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[1,0],"num2":[1],"den2":[1,2]})",
     R"({"num":[2.0,2.0],"den":[1.0,2.0,0.0]})"},
    {"ctrl_parallel_connection", R"({"num1":[0,1],"den1":[0,1,1],"num2":[2],"den2":[1,3]})",
     R"({"num":[3.0,5.0],"den":[1.0,4.0,3.0]})"},
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[1,1],"num2":[1],"den2":[1,1]})",
     R"({"num":[2.0,2.0],"den":[1.0,2.0,1.0]})"},
    {"ctrl_parallel_connection", R"({"num1":[1,0],"den1":[1,1],"num2":[-1,0],"den2":[1,2]})",
     R"({"num":[1.0,0.0],"den":[1.0,3.0,2.0]})"},
    {"ctrl_parallel_connection", R"({"num1":[0.1],"den1":[1,1],"num2":[0.2],"den2":[1,1]})",
     R"({"num":[0.3,0.3],"den":[1.0,2.0,1.0]})"},
    // Two blocks that nearly cancel: each coefficient is summed exactly and rounded once (doubles
    // give 1.02480010589e-10 for the second).
    {"ctrl_parallel_connection",
     R"({"num1":[1],"den1":[2,-0.10248],"num2":[-1.000000001],"den2":[2,-0.10248]})",
     R"({"num":[-2.00000016548e-09,1.02480008479e-10],"den":[4.0,-0.40992,0.0105021504]})"},
    // Feedback connection: unity, given H, positive sign, H from one side only, improper G or H.
    {"ctrl_feedback_connection", R"({"num_g":[10],"den_g":[1,2,0]})",
     R"({"num":[10.0],"den":[1.0,2.0,10.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[2],"den_h":[1,3]})",
     R"({"num":[1.0,3.0],"den":[1.0,4.0,5.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,3],"sign":"positive"})",
     R"({"num":[1.0],"den":[1.0,2.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[2]})",
     R"({"num":[1.0],"den":[1.0,3.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"den_h":[1,3]})",
     R"({"num":[1.0,3.0],"den":[1.0,4.0,4.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1,0,0],"den_g":[1,1]})",
     R"({"num":[1.0,0.0,0.0],"den":[1.0,1.0,1.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[1,1]})",
     R"({"num":[1.0],"den":[2.0,2.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"sign":"positive"})",
     R"({"num":[1.0],"den":[1.0,0.0]})"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,3],"sign":"Positive"})",
     R"({"num":[1.0],"den":[1.0,2.0]})"},
    // G H within 1e-9 of 1: the closed-loop denominator is what is left of two nearly equal
    // products, exact (doubles give [9.99999527629e-11, 2.99999990128e-11]).
    {"ctrl_feedback_connection",
     R"({"num_g":[1,0.1],"den_g":[1,0.3],"num_h":[1,0.3],"den_h":[1,0.1000000001],"sign":"positive"})",
     R"({"num":[1.0,0.2000000001,0.01000000001],"den":[9.99999943962e-11,2.99999983189e-11]})"},
    // PID closed loop: without integral action the pole at the origin drops out; a cancelled
    // leading coefficient is trimmed; negative gains and poles on the imaginary axis are answered.
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,1],"Kp":3,"Ki":2})",
     R"({"char_poly":[1.0,4.0,2.0],"poles":[-3.41421356237,-0.585786437627],"max_real_part":-0.585786437627,
         "stable":true})"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,3,2],"Kp":10})",
     R"({"char_poly":[1.0,3.0,12.0],"poles":[{"re":-1.5,"im":-3.1224989992},{"re":-1.5,"im":3.1224989992}],
         "max_real_part":-1.5,"stable":true})"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,1],"Kp":3})",
     R"({"char_poly":[1.0,4.0],"poles":[-4.0],"max_real_part":-4.0,"stable":true})"},
    {"ctrl_pid_closed_loop", R"({"num":[0,1],"den":[0,1,1],"Kp":3,"Ki":2})",
     R"({"char_poly":[1.0,4.0,2.0],"poles":[-3.41421356237,-0.585786437627],"max_real_part":-0.585786437627,
         "stable":true})"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,1],"Kp":3,"Ki":2,"Kd":-1})",
     R"({"char_poly":[4.0,2.0],"poles":[-0.5],"max_real_part":-0.5,"stable":true})"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,1],"Kp":-3})",
     R"({"char_poly":[1.0,-2.0],"poles":[2.0],"max_real_part":2.0,"stable":false})"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,0,1],"Kp":0})",
     R"({"char_poly":[1.0,0.0,1.0],"poles":[{"re":0.0,"im":-1.0},{"re":0.0,"im":1.0}],"max_real_part":0.0,
         "stable":false})"},
    {"ctrl_pid_closed_loop", R"({"num":[0.1],"den":[1,0.1],"Kp":0.1})",
     R"({"char_poly":[1.0,0.11],"poles":[-0.11],"max_real_part":-0.11,"stable":true})"},
    // DC gain and final value, continuous and discrete.
    {"ctrl_dc_gain", R"({"num":[10],"den":[1,3,2]})", R"({"dc_gain":5.0,"final_value":5.0})"},
    {"ctrl_dc_gain", R"({"num":[2,6],"den":[1,5,4],"A":3})", R"({"dc_gain":1.5,"final_value":4.5})"},
    {"ctrl_dc_gain", R"({"num":[1,0],"den":[1,3,2]})", R"({"dc_gain":0.0,"final_value":0.0})"},
    {"ctrl_dc_gain", R"({"num":[1,0],"den":[-1,-3,-2]})", R"({"dc_gain":0.0,"final_value":0.0})"},
    {"ctrl_dc_gain", R"({"num":[0,0,10],"den":[1,3,2]})", R"({"dc_gain":5.0,"final_value":5.0})"},
    {"ctrl_dc_gain", R"({"num":[10],"den":[1,3,2],"A":0})", R"({"dc_gain":5.0,"final_value":0.0})"},
    {"ctrl_dc_gain", R"({"num":[10],"den":[1,3,2],"A":-2})", R"({"dc_gain":5.0,"final_value":-10.0})"},
    // Poles at -2 and -2e100.
    {"ctrl_dc_gain", R"({"num":[3],"den":[1e-100,2,4]})", R"({"dc_gain":0.75,"final_value":0.75})"},
    // Poles -1e6 and -1e-6: the slow one is far below the fast one, yet above 1e-12 of it.
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,1000000.000001,1]})", R"({"dc_gain":1.0,"final_value":1.0})"},
    {"ctrl_discrete_dc_gain", R"({"num":[0.5],"den":[1,-0.5]})", R"({"dc_gain":1.0,"final_value":1.0})"},
    {"ctrl_discrete_dc_gain", R"({"num":[1,0.5],"den":[1,-1.2,0.35],"A":2})",
     R"({"dc_gain":10.0,"final_value":20.0})"},
    // Pade: c_2 = 1/12, so n = 2 gives 12 and not 6 as the constant term.
    {"ctrl_pade", R"({"theta":2,"n":1})", R"({"num":[-1.0,1.0],"den":[1.0,1.0]})"},
    {"ctrl_pade", R"({"theta":1,"n":2})", R"({"num":[1.0,-6.0,12.0],"den":[1.0,6.0,12.0]})"},
    {"ctrl_pade", R"({"theta":3,"n":1})", R"({"num":[-1.0,0.666666666667],"den":[1.0,0.666666666667]})"},
    {"ctrl_pade", R"({"theta":2,"n":2})", R"({"num":[1.0,-3.0,3.0],"den":[1.0,3.0,3.0]})"},
    {"ctrl_pade", R"({"theta":1,"n":3})", R"({"num":[-1.0,12.0,-60.0,120.0],"den":[1.0,12.0,60.0,120.0]})"},
    {"ctrl_pade", R"({"theta":1,"n":6})",
     R"({"num":[1.0,-42.0,840.0,-10080.0,75600.0,-332640.0,665280.0],
         "den":[1.0,42.0,840.0,10080.0,75600.0,332640.0,665280.0]})"},
    {"ctrl_pade", R"({"theta":10,"n":5})",
     R"({"num":[-1.0,3.0,-4.2,3.36,-1.512,0.3024],"den":[1.0,3.0,4.2,3.36,1.512,0.3024]})"},
    {"ctrl_pade", R"({"theta":0.001,"n":6})",
     R"({"num":[1.0,-42000.0,840000000.0,-10080000000000.0,7.56e+16,-3.3264e+20,6.6528e+23],
         "den":[1.0,42000.0,840000000.0,10080000000000.0,7.56e+16,3.3264e+20,6.6528e+23]})"},
    {"ctrl_pade", R"({"theta":1e52,"n":1})", R"({"num":[-1.0,2e-52],"den":[1.0,2e-52]})"},
    // Euler discretizations.
    {"ctrl_forward_euler", R"({"num":[1],"den":[1,1],"T":0.1})", R"({"numz":[0.0,0.1],"denz":[1.0,-0.9]})"},
    {"ctrl_forward_euler", R"({"num":[2],"den":[1,3,2],"T":0.5})",
     R"({"numz":[0.0,0.0,0.5],"denz":[1.0,-0.5,0.0]})"},
    {"ctrl_forward_euler", R"({"num":[1],"den":[1,0],"T":0.5})", R"({"numz":[0.0,0.5],"denz":[1.0,-1.0]})"},
    {"ctrl_forward_euler", R"({"num":[1,0],"den":[1,1],"T":0.1})",
     R"({"numz":[1.0,-1.0],"denz":[1.0,-0.9]})"},
    {"ctrl_forward_euler", R"({"num":[2],"den":[-1,-3,-2],"T":0.5})",
     R"({"numz":[0.0,0.0,-0.5],"denz":[1.0,-0.5,0.0]})"},
    {"ctrl_forward_euler", R"({"num":[2],"den":[1,3,2],"T":0.79})",
     R"({"numz":[0.0,0.0,1.2482],"denz":[1.0,0.37,-0.1218]})"},
    {"ctrl_forward_euler", R"({"num":[0,1],"den":[1,1],"T":0.1})", R"({"numz":[0.0,0.1],"denz":[1.0,-0.9]})"},
    {"ctrl_backward_euler", R"({"num":[1],"den":[1,1],"T":0.1})",
     R"({"numz":[0.0909090909091,0.0],"denz":[1.0,-0.909090909091]})"},
    {"ctrl_backward_euler", R"({"num":[1],"den":[1,0],"T":0.5})", R"({"numz":[0.5,0.0],"denz":[1.0,-1.0]})"},
    {"ctrl_backward_euler", R"({"num":[1,0],"den":[1,1],"T":0.1})",
     R"({"numz":[0.909090909091,-0.909090909091],"denz":[1.0,-0.909090909091]})"},
    // Discrete PID in velocity form; q1 of all-zero gains is 0.0, not -0.0.
    {"ctrl_discrete_pid", R"({"Kp":2,"Ki":1,"Kd":0.5,"T":0.1})", R"({"q0":7.1,"q1":-12.0,"q2":5.0})"},
    {"ctrl_discrete_pid", R"({"Kp":1,"Ki":4,"Kd":0,"T":0.25})", R"({"q0":2.0,"q1":-1.0,"q2":0.0})"},
    {"ctrl_discrete_pid", R"({"Kp":-1,"Ki":0,"Kd":0,"T":1})", R"({"q0":-1.0,"q1":1.0,"q2":0.0})"},
    {"ctrl_discrete_pid", R"({"Kp":0,"Ki":0,"Kd":0,"T":1})", R"({"q0":0.0,"q1":0.0,"q2":0.0})"},
    {"ctrl_discrete_pid", R"({"Kp":1,"Ki":0,"Kd":1,"T":0.3})",
     R"({"q0":4.33333333333,"q1":-7.66666666667,"q2":3.33333333333})"},
    // Discrete step response at sample k.
    {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":2})", R"({"y":0.75})"},
    {"ctrl_discrete_step", R"({"numz":[1,0],"denz":[1,-0.5],"k":3,"A":2})", R"({"y":3.75})"},
    {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":0})", R"({"y":0.0})"},
    {"ctrl_discrete_step", R"({"numz":[1,0],"denz":[1,-0.5],"k":0,"A":2})", R"({"y":2.0})"},
    {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[2,-0.5],"k":2})", R"({"y":0.3125})"},
    {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":2,"A":-1})", R"({"y":-0.75})"},
    {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":500})", R"({"y":1.0})"},
    {"ctrl_discrete_step", R"({"numz":[1],"denz":[1,-2],"k":500})", R"({"y":3.2733906079e+150})"},
    // The unstable pole at 1000 cancels exactly against the numerator's zero: 2 (1 - 2^-500) remains,
    // where a recursion in doubles grows the rounding errors by 1000 a sample.
    {"ctrl_discrete_step", R"({"numz":[1,-1000],"denz":[1,-1000.5,500],"k":500})", R"({"y":2.0})"},
    // Zero-order hold; the pole-size bound is inclusive, unstable poles are answered.
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,1],"T":0.5})",
     R"({"numz":[0.0,0.393469340287],"denz":[1.0,-0.606530659713]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,0,0],"T":1})", R"({"numz":[0.0,0.5,0.5],"denz":[1.0,-2.0,1.0]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,0],"T":0.5})", R"({"numz":[0.0,0.5],"denz":[1.0,-1.0]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,1],"T":1})",
     R"({"numz":[0.0,0.632120558829],"denz":[1.0,-0.367879441171]})"},
    {"ctrl_c2d_zoh", R"({"num":[1,2],"den":[1,3,2],"T":0.1})",
     R"({"numz":[0.0,0.095162581964,-0.0779125323963],"denz":[1.0,-1.72356817111,0.740818220682]})"},
    {"ctrl_c2d_zoh", R"({"num":[1,2],"den":[1,1],"T":0.5})",
     R"({"numz":[1.0,-0.213061319425],"denz":[1.0,-0.606530659713]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,20],"T":1})",
     R"({"numz":[0.0,0.0499999998969],"denz":[1.0,-2.06115362244e-09]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,0,400],"T":1})",
     R"({"numz":[0.0,0.00147979484547,0.00147979484547],"denz":[1.0,-0.816164123627,1.0]})"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,-1],"T":0.5})",
     R"({"numz":[0.0,0.6487212707],"denz":[1.0,-1.6487212707]})"},
    {"ctrl_c2d_zoh", R"({"num":[0,1],"den":[1,1],"T":0.5})",
     R"({"numz":[0.0,0.393469340287],"denz":[1.0,-0.606530659713]})"},
    // First-order (triangle) hold.
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,0],"T":1})", R"({"numz":[0.5,0.5],"denz":[1.0,-1.0]})"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,1],"T":1})",
     R"({"numz":[0.367879441171,0.264241117657],"denz":[1.0,-0.367879441171]})"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,0],"T":0.5})", R"({"numz":[0.25,0.25],"denz":[1.0,-1.0]})"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,0,0],"T":1})",
     R"({"numz":[0.166666666667,0.666666666667,0.166666666667],"denz":[1.0,-2.0,1.0]})"},
    {"ctrl_c2d_foh", R"({"num":[1,2],"den":[1,3,2],"T":0.1})",
     R"({"numz":[0.0483741803596,0.0071829724891,-0.0383071032809],"denz":[1.0,-1.72356817111,0.740818220682]})"},
    {"ctrl_c2d_foh", R"({"num":[1,2],"den":[1,1],"T":0.5})",
     R"({"numz":[1.21306131943,-0.426122638851],"denz":[1.0,-0.606530659713]})"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,-1],"T":0.5})",
     R"({"numz":[0.2974425414,0.3512787293],"denz":[1.0,-1.6487212707]})"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,20],"T":1})",
     R"({"numz":[0.0475000000052,0.00249999989179],"denz":[1.0,-2.06115362244e-09]})"},
    // The middle coefficient is -0.0018121739963850530...: its 12th digit rounds up.
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,0,400],"T":1})",
     R"({"numz":[0.00238588184366,-0.00181217399639,0.00238588184366],"denz":[1.0,-0.816164123627,1.0]})"},
    // PID parallel gains to the standard form.
    {"ctrl_pid_parallel_to_standard", R"({"Kp":6,"Ki":3,"Kd":3})", R"({"Ti":2.0,"Td":0.5})"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":2,"Ki":0.5,"Kd":0})", R"({"Ti":4.0,"Td":0.0})"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":1,"Ki":3,"Kd":0})", R"({"Ti":0.333333333333,"Td":0.0})"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":7,"Ki":3,"Kd":3})",
     R"({"Ti":2.33333333333,"Td":0.428571428571})"},
    // PI pole placement; negative gains are answered.
    {"ctrl_pi_pole_placement", R"({"K":2,"tau":5,"zeta":0.7,"wn":1})", R"({"Kp":3.0,"Ki":2.5})"},
    {"ctrl_pi_pole_placement", R"({"K":1,"tau":1,"zeta":1,"wn":2})", R"({"Kp":3.0,"Ki":4.0})"},
    {"ctrl_pi_pole_placement", R"({"K":2,"tau":5,"zeta":1.06,"wn":1})", R"({"Kp":4.8,"Ki":2.5})"},
    {"ctrl_pi_pole_placement", R"({"K":3,"tau":5,"zeta":0.7,"wn":1})", R"({"Kp":2.0,"Ki":1.66666666667})"},
    {"ctrl_pi_pole_placement", R"({"K":-2,"tau":5,"zeta":0.7,"wn":1})", R"({"Kp":-3.0,"Ki":-2.5})"},
    {"ctrl_pi_pole_placement", R"({"K":1,"tau":1,"zeta":0.25,"wn":1})", R"({"Kp":-0.5,"Ki":1.0})"},
    // Cohen-Coon under the three controllers; the controller's letter case does not matter.
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":2,"controller":"PID"})",
     R"({"Kp":3.45833333333,"Ti":4.54794520548,"Td":0.701754385965,"Ki":0.760416666667,"Kd":2.4269005848})"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":5,"theta":1,"controller":"PI"})",
     R"({"Kp":4.58333333333,"Ti":2.35384615385,"Td":0.0,"Ki":1.94716775599,"Kd":0.0})"},
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":2,"controller":"PI"})",
     R"({"Kp":2.29166666667,"Ti":4.70769230769,"Td":0.0,"Ki":0.486791938998,"Kd":0.0})"},
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":2,"controller":"P"})",
     R"({"Kp":2.66666666667,"Ti":0.0,"Td":0.0,"Ki":0.0,"Kd":0.0})"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":1,"theta":10,"controller":"PID"})",
     R"({"Kp":0.383333333333,"Ti":9.89247311828,"Td":1.29032258065,"Ki":0.03875,"Kd":0.494623655914})"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":100,"theta":1,"controller":"PID"})",
     R"({"Kp":133.583333333,"Ti":2.45107033639,"Td":0.362976406534,"Ki":54.5,"Kd":48.4875983061})"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":1,"theta":1,"controller":"PID"})",
     R"({"Kp":1.58333333333,"Ti":1.80952380952,"Td":0.307692307692,"Ki":0.875,"Kd":0.487179487179})"},
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":2,"controller":"pid"})",
     R"({"Kp":3.45833333333,"Ti":4.54794520548,"Td":0.701754385965,"Ki":0.760416666667,"Kd":2.4269005848})"},
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":2,"controller":"Pi"})",
     R"({"Kp":2.29166666667,"Ti":4.70769230769,"Td":0.0,"Ki":0.486791938998,"Kd":0.0})"},
    // theta/tau beyond the float range, yet every gain inside it.
    {"ctrl_cohen_coon", R"({"K":1,"tau":1e-300,"theta":1e300,"controller":"PI"})",
     R"({"Kp":0.0833333333333,"Ti":1.5e299,"Td":0.0,"Ki":5.55555555556e-301,"Kd":0.0})"},
};

TEST(CapabilityAnswers, ConnectionsGainsHoldsAndTuningGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

constexpr const char* kTen = "[1,1,1,1,1,1,1,1,1,1]";

const std::string with_ten(const char* before, const char* after) {
  return std::string(before) + kTen + after;
}

const char* const kStrictlyProper =
    "the transfer function must be strictly proper (numerator degree below the denominator's)";
const char* const kProper =
    "the transfer function must be proper (numerator degree at most the denominator's)";
const char* const kContinuousUnstable = "the system is not stable, so its step response has no final value";
const char* const kDiscreteUnstable = "the system is not stable (a pole on or outside the unit circle)";
const char* const kPoleTooLarge = "|pole| T is too large (limit 20)";

const Refused kRefused[] = {
    // Parallel and feedback connection.
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[0,5],"num2":[2],"den2":[1,3]})",
     "the denominator needs degree 1 or more"},
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[1,1],"num2":[0,0],"den2":[1,3]})",
     "the numerator must not be zero"},
    {"ctrl_parallel_connection", R"({"num1":[1],"den1":[1,1],"num2":[-1],"den2":[1,1]})",
     "the two blocks cancel: the sum is zero"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[0]})",
     "H(s) must have a nonzero numerator and denominator"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"den_h":[0,0]})",
     "H(s) must have a nonzero numerator and denominator"},
    {"ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[1,1],"sign":"positive"})",
     "the closed loop is singular (1 + G H = 0)"},
    // PID closed loop.
    {"ctrl_pid_closed_loop", R"({"num":[1,1],"den":[1,1],"Kp":3})", kStrictlyProper},
    {"ctrl_pid_closed_loop", R"({"num":[1,0],"den":[1,1],"Kp":3})", kStrictlyProper},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1,1],"Kp":3,"Kd":-1})", "the closed loop has no poles"},
    // DC gain: the pole test first, then stability.
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,-1]})", kContinuousUnstable},
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,2,0]})", "G(s) has a pole at s = 0: the DC gain is infinite"},
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,0,4]})", kContinuousUnstable},
    // Roots near 1 and 1e100, both in the right half-plane.
    {"ctrl_dc_gain", R"({"num":[1],"den":[3.7e200,-3.7e300,3.7e300]})", kContinuousUnstable},
    // Roots 1e600, beyond the float range, and 1e-300: the large one is right of the axis.
    {"ctrl_dc_gain", R"({"num":[1],"den":[1e-300,-1e300,1]})", kContinuousUnstable},
    // A pole below 1e-12 of the largest and of 1 reads as 0: poles -1e6 and -1e-13, and -1e600
    // (beyond the float range) and -1e-300, have no final value.
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,1000000,1e-07]})", kContinuousUnstable},
    {"ctrl_dc_gain", R"({"num":[1],"den":[1e-300,1e300,1]})", kContinuousUnstable},
    {"ctrl_dc_gain", R"({"num":[1],"den":[1,-1,0]})", "G(s) has a pole at s = 0: the DC gain is infinite"},
    {"ctrl_dc_gain", R"({"num":[1,2,3,4],"den":[1,3,2]})", kProper},
    {"ctrl_dc_gain", R"({"num":[0],"den":[1,3,2]})", "the numerator must not be zero"},
    {"ctrl_dc_gain", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1,-1.5]})", kDiscreteUnstable},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1,1]})", kDiscreteUnstable},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1,0,1]})", kDiscreteUnstable},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1,-0.9,-0.1]})", kDiscreteUnstable},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1,-1]})",
     "G(z) has a pole at z = 1: the DC gain is infinite"},
    // Pade.
    {"ctrl_pade", R"({"theta":0,"n":1})", "theta must be positive"},
    // Euler discretizations: the list checks run before the check of T.
    {"ctrl_forward_euler", R"({"num":[1,1,1],"den":[1,1],"T":0.1})", kProper},
    {"ctrl_forward_euler", R"({"num":[1,1,1],"den":[1,1],"T":0})", kProper},
    {"ctrl_forward_euler", R"({"num":[1],"den":[1,1],"T":0})", "T must be positive"},
    {"ctrl_backward_euler", R"({"num":[1],"den":[1,1],"T":-0.1})", "T must be positive"},
    {"ctrl_forward_euler", R"({"num":[1],"den":[1,0,0],"T":1e200})", "the discrete denominator vanishes"},
    // Discrete PID: the first failing input in input order.
    {"ctrl_discrete_pid", R"({"Kp":2,"Ki":-1,"Kd":0.5,"T":0})", "Ki must be zero or positive"},
    {"ctrl_discrete_pid", R"({"Kp":2,"Ki":1,"Kd":0.5,"T":0})", "T must be positive"},
    {"ctrl_discrete_pid", R"({"Kp":2,"Ki":1,"Kd":-0.5,"T":0.1})", "Kd must be zero or positive"},
    // Discrete step response: the lists are named num and den.
    {"ctrl_discrete_step", R"({"numz":[1,1,1],"denz":[1,1],"k":2})", kProper},
    {"ctrl_discrete_step", R"({"numz":[0],"denz":[1,-0.5],"k":2})", "the numerator must not be zero"},
    // Zero- and first-order hold.
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,20],"T":1.01})", kPoleTooLarge},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,0,400],"T":1.5})", kPoleTooLarge},
    {"ctrl_c2d_zoh", R"({"num":[1,1,1],"den":[1,1],"T":0})", kProper},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,100],"T":0})", "T must be positive"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,1],"T":-1})", "T must be positive"},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[0,0,1],"T":1})", "the denominator needs degree 1 or more"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,20],"T":1.01})", kPoleTooLarge},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,0,400],"T":1.5})", kPoleTooLarge},
    // (s + 1) ... (s + 8) at |p| T = 20.08, and a pair of modulus 10 at 20.1.
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,36,546,4536,22449,67284,118124,109584,40320],"T":2.51})",
     kPoleTooLarge},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,36,546,4536,22449,67284,118124,109584,40320],"T":2.51})",
     kPoleTooLarge},
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[1,2,100],"T":2.01})", kPoleTooLarge},
    {"ctrl_c2d_foh", R"({"num":[1,1,1],"den":[1,1],"T":0})", kProper},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[1,100],"T":0})", "T must be positive"},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[0,0,1],"T":1})", "the denominator needs degree 1 or more"},
    // PID form conversion and PI pole placement: checks in input order, the zero test of K last.
    {"ctrl_pid_parallel_to_standard", R"({"Kp":6,"Ki":0,"Kd":3})", "Ki must be positive"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":6,"Ki":3,"Kd":-1})", "Kd must be zero or positive"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":0,"Ki":0,"Kd":3})", "Kp must be positive"},
    {"ctrl_pi_pole_placement", R"({"K":2,"tau":-5,"zeta":0.7,"wn":1})", "tau must be positive"},
    {"ctrl_pi_pole_placement", R"({"K":0,"tau":-5,"zeta":0.7,"wn":1})", "tau must be positive"},
    {"ctrl_pi_pole_placement", R"({"K":0,"tau":5,"zeta":0.7,"wn":1})", "K must not be zero"},
    // Cohen-Coon.
    {"ctrl_cohen_coon", R"({"K":2,"tau":10,"theta":0,"controller":"PID"})", "theta must be positive"},
    {"ctrl_cohen_coon", R"({"K":0,"tau":10,"theta":2,"controller":"PID"})", "K must be positive"},
    {"ctrl_cohen_coon", R"({"K":-1,"tau":10,"theta":2,"controller":"PID"})", "K must be positive"},
    // Finite inputs whose results leave the float range: refused with a message, never answered
    // with empty values nor failed as a defect of the engine.
    {"ctrl_pade", R"({"theta":1e52,"n":6})",
     "theta is too large for this order (theta^n is beyond the floating-point range)"},
    {"ctrl_pade", R"({"theta":1e-60,"n":6})",
     "theta is too small for this order (the coefficients are beyond the floating-point range)"},
    {"ctrl_pade", R"({"theta":2e-52,"n":6})",
     "theta is too small for this order (the coefficients are beyond the floating-point range)"},
    {"ctrl_cohen_coon", R"({"K":1,"tau":1e300,"theta":1e-300,"controller":"PID"})", kOutOfRange},
    {"ctrl_cohen_coon", R"({"K":2.3e-308,"tau":1000,"theta":1,"controller":"P"})", kOutOfRange},
    {"ctrl_forward_euler", R"({"num":[1],"den":[1,0,0],"T":1e-200})", kOutOfRange},
    {"ctrl_backward_euler", R"({"num":[1],"den":[1,0,0],"T":1e-200})", kOutOfRange},
    {"ctrl_parallel_connection", R"({"num1":[1e200],"den1":[1,1],"num2":[1],"den2":[1e200,1]})", kOutOfRange},
    {"ctrl_feedback_connection", R"({"num_g":[1e200],"den_g":[1,1],"num_h":[1e200]})", kOutOfRange},
    {"ctrl_pid_closed_loop", R"({"num":[1e300],"den":[1,1],"Kp":1e300})", kOutOfRange},
    {"ctrl_dc_gain", R"({"num":[1e300],"den":[1,1e-300]})", kOutOfRange},
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1e308,9e307]})", kOutOfRange},
    {"ctrl_discrete_pid", R"({"Kp":1,"Ki":0,"Kd":1e300,"T":1e-10})", kOutOfRange},
    {"ctrl_discrete_step", R"({"numz":[1],"denz":[1,-1e10],"k":500})", kOutOfRange},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":1e-10,"Ki":1,"Kd":1e300})", kOutOfRange},
    {"ctrl_pi_pole_placement", R"({"K":1e-300,"tau":1e300,"zeta":1,"wn":1})", kOutOfRange},
    // Poles beyond the float range (-1e600 here); the unit circle is decided on the coefficients,
    // which put that pole outside it.
    {"ctrl_discrete_dc_gain", R"({"num":[1],"den":[1e-300,1e300,1]})",
     "the system is not stable (a pole on or outside the unit circle)"},
    {"ctrl_pid_closed_loop", R"({"num":[1],"den":[1e-300,1e300],"Kp":1,"Ki":1,"Kd":0})", kOutOfRange},
    // Poles well within it (about 2e199 and -2.5) where a root search on doubles broke down.
    {"ctrl_discrete_dc_gain", R"({"num":[1e-300],"den":[-7.4,1.5e200,3.7e200]})",
     "the system is not stable (a pole on or outside the unit circle)"},
    // The certified poles have no such limit: a pole near 1e150 is far beyond |pole| T = 20.
    {"ctrl_c2d_zoh", R"({"num":[1],"den":[-1,1e150,1000],"T":0.5})", kPoleTooLarge},
    {"ctrl_c2d_foh", R"({"num":[1],"den":[-1,1e150,1000],"T":0.5})", kPoleTooLarge},
};

TEST(CapabilityAnswers, ConnectionsGainsHoldsAndTuningRefuseWithTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
  // Ten coefficients pass the pack's declaration and are refused by the bodies' own reading.
  const Refused ten[] = {
      {"ctrl_parallel_connection", "", "den needs between 1 and 9 entries"},
      {"ctrl_feedback_connection", "", "num_h needs between 1 and 9 entries"},
      {"ctrl_pid_closed_loop", "", "den needs between 1 and 9 entries"},
      {"ctrl_dc_gain", "", "num needs between 1 and 9 entries"},
      {"ctrl_forward_euler", "", "num needs between 1 and 9 entries"},
      {"ctrl_discrete_step", "", "num needs between 1 and 9 entries"},
      {"ctrl_c2d_zoh", "", "den needs between 1 and 9 entries"},
      {"ctrl_c2d_foh", "", "num needs between 1 and 9 entries"},
  };
  const std::string inputs[] = {
      with_ten(R"({"num1":[1],"den1":)", R"(,"num2":[2],"den2":[1,3]})"),
      with_ten(R"({"num_g":[1],"den_g":[1,1],"num_h":)", "}"),
      with_ten(R"({"num":[1],"den":)", R"(,"Kp":3})"),
      with_ten(R"({"num":)", R"(,"den":[1,3,2]})"),
      with_ten(R"({"num":)", R"(,"den":[1,1],"T":0.1})"),
      with_ten(R"({"numz":)", R"(,"denz":[1,-0.5],"k":2})"),
      with_ten(R"({"num":[1],"den":)", R"(,"T":0.5})"),
      with_ten(R"({"num":)", R"(,"den":[1,1],"T":0.5})"),
  };
  for (std::size_t i = 0; i < std::size(ten); ++i)
    expect_refused({ten[i].key, inputs[i].c_str(), ten[i].message});
}

// The engine refuses values outside the pack's declared bounds before any body runs, with its
// own texts.
// (s + 1) ... (s + 8) at |p| T = 18.4, which the poles' bound proves within the limit, and at
// 19.92, which it does not (its bound is 8.42 after its squarings), so the root search decides.
TEST(CapabilityAnswers, HoldsTakePolesJustWithinTheLimit) {
  for (const char* key : {"ctrl_c2d_zoh", "ctrl_c2d_foh"}) {
    for (const char* T : {"2.3", "2.49"}) {
      const std::string inputs =
          std::string(R"({"num":[1],"den":[1,36,546,4536,22449,67284,118124,109584,40320],"T":)") + T + "}";
      const ob::json::Value answer = solve(key, inputs);
      EXPECT_EQ(text_of(answer, "outcome"), "SOLVED")
          << key << " " << inputs << " " << text_of(answer, "message");
    }
  }
}

TEST(CapabilityAnswers, DeclaredBoundsAreTheEnginesRefusals) {
  struct Case {
    const char* key;
    const char* inputs;
    const char* message;
  };
  const Case cases[] = {
      {"ctrl_pade", R"({"theta":1,"n":9})", "n: must be at most 6, got 9."},
      {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":501})", "k: must be at most 500, got 501."},
      {"ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5],"k":-1})", "k: must be at least 0, got -1."},
  };
  for (const Case& c : cases) {
    const ob::json::Value answer = solve(c.key, c.inputs);
    EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << c.key << " " << c.inputs;
    EXPECT_EQ(text_of(answer, "message"), c.message) << c.key << " " << c.inputs;
  }
}

// Inputs that the engine's typing never lets through still meet the bodies' own checks when the
// dispatcher is called directly: a sign or controller text in another case, an order or sample
// index outside the pack's bounds; the numeric checks run first.
TEST(CapabilityAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  using ob::rt::Vector;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const RefusedDirectly cases[] = {
      {"ctrl_feedback_connection",
       {{"num_g", TypedInput(Vector{1})},
        {"den_g", TypedInput(Vector{1, 1})},
        {"sign", TypedInput(std::string("Negative"))}},
       "sign must be negative or positive"},
      // A highest coefficient below the normal doubles (typed, it is refused by name) sets the
      // degree: shown 0.0 it would be trimmed, the closed loop 10/(2 s + 10) in place of a second
      // order.
      {"ctrl_feedback_connection",
       {{"num_g", TypedInput(Vector{10})}, {"den_g", TypedInput(Vector{1e-310, 2, 0})}},
       kOutOfRange},
      {"ctrl_series_connection",
       {{"num1", TypedInput(Vector{1})},
        {"den1", TypedInput(Vector{1e-310, 2, 0})},
        {"num2", TypedInput(Vector{2})},
        {"den2", TypedInput(Vector{1, 3})}},
       kOutOfRange},
      {"ctrl_parallel_connection",
       {{"num1", TypedInput(Vector{1e-310, 1})},
        {"den1", TypedInput(Vector{1, 1})},
        {"num2", TypedInput(Vector{1})},
        {"den2", TypedInput(Vector{1, 3})}},
       kOutOfRange},
      {"ctrl_pade",
       {{"theta", TypedInput(1.0)}, {"n", TypedInput(std::int64_t{0})}},
       "the order must be between 1 and 6"},
      {"ctrl_pade",
       {{"theta", TypedInput(1.0)}, {"n", TypedInput(std::int64_t{7})}},
       "the order must be between 1 and 6"},
      {"ctrl_pade",
       {{"theta", TypedInput(1.0)}, {"n", TypedInput(std::int64_t{9})}},
       "the order must be between 1 and 6"},
      {"ctrl_pade",
       {{"theta", TypedInput(0.0)}, {"n", TypedInput(std::int64_t{0})}},
       "theta must be positive"},
      {"ctrl_discrete_step",
       {{"numz", TypedInput(Vector{0.5})},
        {"denz", TypedInput(Vector{1, -0.5})},
        {"k", TypedInput(std::int64_t{501})}},
       "k must be between 0 and 500"},
      {"ctrl_discrete_step",
       {{"numz", TypedInput(Vector{0.5})},
        {"denz", TypedInput(Vector{1, -0.5})},
        {"k", TypedInput(std::int64_t{-1})}},
       "k must be between 0 and 500"},
      {"ctrl_cohen_coon",
       {{"K", TypedInput(2.0)},
        {"tau", TypedInput(10.0)},
        {"theta", TypedInput(2.0)},
        {"controller", TypedInput(std::string("pid"))}},
       "controller must be P, PI or PID"},
      {"ctrl_cohen_coon",
       {{"K", TypedInput(2.0)},
        {"tau", TypedInput(10.0)},
        {"theta", TypedInput(0.0)},
        {"controller", TypedInput(std::string("X"))}},
       "theta must be positive"},
      // An infinite A, which the engine refuses as beyond the floating-point range however it is
      // written: the list checks still come first.
      {"ctrl_dc_gain",
       {{"num", TypedInput(Vector{1, 2, 3, 4})},
        {"den", TypedInput(Vector{1, 3, 2})},
        {"A", TypedInput(kInfinity)}},
       kProper},
      {"ctrl_dc_gain",
       {{"num", TypedInput(Vector{10})}, {"den", TypedInput(Vector{1, 3, 2})}, {"A", TypedInput(kInfinity)}},
       "A must be a finite number"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace connection_gain_hold_tuning_test
