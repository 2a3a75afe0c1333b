// The first-order, dead-time, steady-state, DC-motor and overshoot capabilities and the scalar
// LQR and Kalman filter end to end through the engine's JSON solve entry.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/model_record.h"
#include "json/writer.h"
#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace first_order_and_scalar_test {

using namespace ob::capability_tests;
using ob::json::Value;

// Every worked example and every answered edge case, with the values as documented.
const Solved kSolved[] = {
    // First-order step; t = 0 answers 0.0 (never -0.0), also for a negative K A.
    {"ctrl_first_order_step", R"({"K":2,"tau":5,"t":5})",
     R"({"y":1.26424111766,"fraction":0.632120558829,"y_final":2.0})"},
    {"ctrl_first_order_step", R"({"K":1,"tau":2,"t":4,"A":10})",
     R"({"y":8.64664716763,"fraction":0.864664716763,"y_final":10.0})"},
    {"ctrl_first_order_step", R"({"K":-2,"tau":5,"t":0})", R"({"y":0.0,"fraction":0.0,"y_final":-2.0})"},
    {"ctrl_first_order_step", R"({"K":-2,"tau":5,"t":5})",
     R"({"y":-1.26424111766,"fraction":0.632120558829,"y_final":-2.0})"},
    // Through expm1: 1 - e^(-t) would give 1.00000008274e-10.
    {"ctrl_first_order_step", R"({"K":1,"tau":1,"t":1e-10})",
     R"({"y":9.9999999995e-11,"fraction":9.9999999995e-11,"y_final":1.0})"},
    {"ctrl_first_order_step", R"({"K":1,"tau":1,"t":50})", R"({"y":1.0,"fraction":1.0,"y_final":1.0})"},
    // K A = -0.01300048828125000072...: at a fraction of 1.0, y shows the digits y_final shows, not
    // those of K A's nearest double, which lies on the 12-digit tie's other side.
    {"ctrl_first_order_step", R"({"K":-0.1300048828125,"tau":1,"t":100,"A":0.1})",
     R"({"y":-0.0130004882813,"fraction":1.0,"y_final":-0.0130004882813})"},
    // Dead-time step: zero up to and at the dead time.
    {"ctrl_fopdt_step", R"({"K":2,"tau":5,"theta":1,"t":6})", R"({"y":1.26424111766})"},
    {"ctrl_fopdt_step", R"({"K":2,"tau":5,"theta":1,"t":0.5})", R"({"y":0.0})"},
    {"ctrl_fopdt_step", R"({"K":-2,"tau":5,"theta":1,"t":1})", R"({"y":0.0})"},
    {"ctrl_fopdt_step", R"({"K":2,"tau":5,"theta":0,"t":5})", R"({"y":1.26424111766})"},
    {"ctrl_fopdt_step", R"({"K":-2,"tau":5,"theta":1,"t":6,"A":3})", R"({"y":-3.79272335297})"},
    // K A overflows; (t - theta) / tau underflows to zero: both responses are ordinary.
    {"ctrl_fopdt_step", R"({"K":1e290,"tau":5e131,"theta":1e-24,"t":0.004,"A":-3e115})",
     R"({"y":-2.4e+271})"},
    {"ctrl_fopdt_step", R"({"K":-0.006,"tau":6e283,"theta":1e-136,"t":9e-103,"A":3e204})",
     R"({"y":-2.7e-184})"},
    // First-order specifications; the sign of K reaches only the DC gain.
    {"ctrl_first_order_specs", R"({"K":3,"tau":2})",
     R"({"time_constant":2.0,"rise_time":4.39444915467,"settling_time_2":7.82404601086,
         "settling_time_5":5.99146454711,"bandwidth":0.5,"dc_gain":3.0})"},
    {"ctrl_first_order_specs", R"({"K":1,"tau":0.1})",
     R"({"time_constant":0.1,"rise_time":0.219722457734,"settling_time_2":0.391202300543,
         "settling_time_5":0.299573227355,"bandwidth":10.0,"dc_gain":1.0})"},
    {"ctrl_first_order_specs", R"({"K":-3,"tau":2})",
     R"({"time_constant":2.0,"rise_time":4.39444915467,"settling_time_2":7.82404601086,
         "settling_time_5":5.99146454711,"bandwidth":0.5,"dc_gain":-3.0})"},
    // Proportional loop; Kp = 0 leaves the plant open, a loop gain above -1 is still stable.
    {"ctrl_closed_loop_first_order_p", R"({"K":2,"tau":10,"Kp":4.5})",
     R"({"dc_gain_cl":0.9,"tau_cl":1.0,"ess":0.1,"pole":-1.0})"},
    {"ctrl_closed_loop_first_order_p", R"({"K":1,"tau":3,"Kp":2})",
     R"({"dc_gain_cl":0.666666666667,"tau_cl":1.0,"ess":0.333333333333,"pole":-1.0})"},
    {"ctrl_closed_loop_first_order_p", R"({"K":2,"tau":10,"Kp":0})",
     R"({"dc_gain_cl":0.0,"tau_cl":10.0,"ess":1.0,"pole":-0.1})"},
    {"ctrl_closed_loop_first_order_p", R"({"K":1,"tau":3,"Kp":-0.5})",
     R"({"dc_gain_cl":-1.0,"tau_cl":6.0,"ess":2.0,"pole":-0.166666666667})"},
    // Smith's two-point fit; t63 = 3 t28 gives a zero dead time; falling responses give K < 0.
    {"ctrl_fopdt_smith", R"({"t28":4,"t63":10,"dy":6,"du":2})", R"({"K":3.0,"tau":9.0,"theta":1.0})"},
    {"ctrl_fopdt_smith", R"({"t28":2,"t63":5,"dy":1,"du":1})", R"({"K":1.0,"tau":4.5,"theta":0.5})"},
    {"ctrl_fopdt_smith", R"({"t28":2,"t63":6,"dy":1,"du":1})", R"({"K":1.0,"tau":6.0,"theta":0.0})"},
    {"ctrl_fopdt_smith", R"({"t28":3,"t63":5,"dy":-2,"du":1})", R"({"K":-2.0,"tau":3.0,"theta":2.0})"},
    {"ctrl_fopdt_smith", R"({"t28":4,"t63":10,"dy":6,"du":-2})", R"({"K":-3.0,"tau":9.0,"theta":1.0})"},
    // Final-value theorem: factors s cancelled by counting, leading zeros ignored, improper Y(s)
    // accepted, den = c s answered without a root search.
    {"ctrl_final_value_theorem", R"({"num":[10],"den":[1,3,2,0]})", R"({"final_value":5.0})"},
    {"ctrl_final_value_theorem", R"({"num":[1,2],"den":[1,4,3]})", R"({"final_value":0.0})"},
    {"ctrl_final_value_theorem", R"({"num":[1,0],"den":[1,1,0]})", R"({"final_value":0.0})"},
    {"ctrl_final_value_theorem", R"({"num":[1,0],"den":[1,0,0]})", R"({"final_value":1.0})"},
    {"ctrl_final_value_theorem", R"({"num":[1,0,0],"den":[1,1,0]})", R"({"final_value":0.0})"},
    {"ctrl_final_value_theorem", R"({"num":[3],"den":[2,0]})", R"({"final_value":1.5})"},
    {"ctrl_final_value_theorem", R"({"num":[0,0,10],"den":[1,3,2,0]})", R"({"final_value":5.0})"},
    {"ctrl_final_value_theorem", R"({"num":[1,2,3],"den":[1,1]})", R"({"final_value":0.0})"},
    // System type, static error constant (of the loop's own type) and steady-state error.
    {"ctrl_error_constants", R"({"num":[10],"den":[1,3,2],"input":"step"})",
     R"({"system_type":0,"K_static":5.0,"ess":0.166666666667})"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,5,4,0],"input":"ramp","A":2})",
     R"({"system_type":1,"K_static":2.5,"ess":0.8})"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,5,4,0],"input":"ramp","A":-2})",
     R"({"system_type":1,"K_static":2.5,"ess":-0.8})"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,5,4,0],"input":"step"})",
     R"({"system_type":1,"K_static":2.5,"ess":0.0})"},
    {"ctrl_error_constants", R"({"num":[1,1],"den":[1,2,0,0],"input":"parabola"})",
     R"({"system_type":2,"K_static":0.5,"ess":2.0})"},
    {"ctrl_error_constants", R"({"num":[10,30,30,10],"den":[1,10,0,0,0],"input":"step"})",
     R"({"system_type":3,"K_static":1.0,"ess":0.0})"},
    {"ctrl_error_constants", R"({"num":[10,30,30,10],"den":[1,10,0,0,0],"input":"parabola"})",
     R"({"system_type":3,"K_static":1.0,"ess":0.0})"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,3,2],"input":"step","A":0})",
     R"({"system_type":0,"K_static":5.0,"ess":0.0})"},
    // den + num is summed exactly, so a closed loop whose float sum overflows is still judged.
    {"ctrl_error_constants", R"({"num":[1e308],"den":[1,1,1e308],"input":"step"})",
     R"({"system_type":0,"K_static":1.0,"ess":0.5})"},
    // den + num = 7: a closed loop without poles passes the stability test.
    {"ctrl_error_constants", R"({"num":[-1,5],"den":[1,2],"input":"step"})",
     R"({"system_type":0,"K_static":2.5,"ess":0.285714285714})"},
    // DC motor; den is rounded entry by entry (0.060000000000000005), the rest comes from the full
    // coefficients.
    {"ctrl_dc_motor", R"({"J":0.01,"b":0.1,"Kt":0.01,"R":1,"L":0.5})",
     R"({"num":[0.01],"den":[0.005,0.06,0.1001],"dc_gain":0.0999000999001,
         "poles":[-9.99749921826,-2.00250078174]})"},
    {"ctrl_dc_motor", R"({"J":1,"b":1,"Kt":1,"R":1,"L":1})",
     R"({"num":[1.0],"den":[1.0,2.0,2.0],"dc_gain":0.5,"poles":[{"re":-1.0,"im":-1.0},{"re":-1.0,"im":1.0}]})"},
    {"ctrl_dc_motor", R"({"J":1,"b":0,"Kt":1,"R":2,"L":1})",
     R"({"num":[1.0],"den":[1.0,2.0,1.0],"dc_gain":1.0,"poles":[-1.0,-1.0]})"},
    // Damping ratio from overshoot, a percentage read as its fraction; finite near both bounds.
    {"ctrl_damping_from_overshoot", R"({"OS":0.2})",
     R"({"zeta":0.455949810769,"pole_angle_deg":62.8739366084})"},
    {"ctrl_damping_from_overshoot", R"({"OS":0.05})",
     R"({"zeta":0.69010673056,"pole_angle_deg":46.3614418901})"},
    {"ctrl_damping_from_overshoot", R"({"OS":0.5})",
     R"({"zeta":0.215453761966,"pole_angle_deg":77.5578501247})"},
    {"ctrl_damping_from_overshoot", R"({"OS":1e-300})",
     R"({"zeta":0.999989658367,"pole_angle_deg":0.260574892611})"},
    // zeta near 1: the angle keeps all its digits (acos of the rounded zeta would not).
    {"ctrl_damping_from_overshoot", R"({"OS":7.8719e-294})",
     R"({"zeta":0.999989166019,"pole_angle_deg":0.26670554938})"},
    {"ctrl_damping_from_overshoot", R"({"OS":6.07202e-252})",
     R"({"zeta":0.999985252043,"pole_angle_deg":0.311174569499})"},
    {"ctrl_damping_from_overshoot", R"({"OS":0.999999})",
     R"({"zeta":3.18310045348e-07,"pole_angle_deg":89.9999817622})"},
    // Scalar LQR; a negative b flips only K.
    {"ctrl_scalar_lqr", R"({"a":1,"b":1,"q":3,"r":1})", R"({"P":3.0,"K":3.0,"pole":-2.0})"},
    {"ctrl_scalar_lqr", R"({"a":0,"b":2,"q":4,"r":1})", R"({"P":1.0,"K":2.0,"pole":-4.0})"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":1,"q":3,"r":2})",
     R"({"P":5.16227766017,"K":2.58113883008,"pole":-1.58113883008})"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":-1,"q":3,"r":1})", R"({"P":3.0,"K":-3.0,"pole":-2.0})"},
    {"ctrl_scalar_lqr", R"({"a":0,"b":-2,"q":8,"r":2})", R"({"P":2.0,"K":-2.0,"pole":-4.0})"},
    {"ctrl_scalar_lqr", R"({"a":-3,"b":1,"q":1,"r":1})",
     R"({"P":0.162277660168,"K":0.162277660168,"pole":-3.16227766017})"},
    // An unstable plant with a weak input: q / (s - a) would cancel (P 20361326440.3 here, and a
    // division by zero for a = 1e8, b = 1e-5); P = 2 a r / b^2 to first order.
    {"ctrl_scalar_lqr", R"({"a":1e4,"b":1e-3,"q":1,"r":1})", R"({"P":2e10,"K":2e7,"pole":-1e4})"},
    {"ctrl_scalar_lqr", R"({"a":1e8,"b":1e-5,"q":1,"r":1})", R"({"P":2e18,"K":2e13,"pole":-1e8})"},
    // a^2, b^2 or a r leave the floats where P, K and the pole do not.
    {"ctrl_scalar_lqr", R"({"a":1e200,"b":1,"q":1,"r":1})", R"({"P":2e+200,"K":2e+200,"pole":-1e+200})"},
    {"ctrl_scalar_lqr", R"({"a":0,"b":1e-200,"q":1,"r":1})", R"({"P":1e+200,"K":1.0,"pole":-1e-200})"},
    {"ctrl_scalar_lqr", R"({"a":-9.82015e+184,"b":26.4215,"q":0.130675,"r":100.492})",
     R"({"P":6.65341160777e-187,"K":1.74932447155e-187,"pole":-9.82015e+184})"},
    // One Kalman step; P = 0 moves the estimate by q / (q + r); a large r leaves the prediction; a
    // and -a differ only in x_pred.
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":1,"a":1,"q":1,"r":2,"z":4})",
     R"({"x_pred":0.0,"P_pred":2.0,"gain":0.5,"x_post":2.0,"P_post":1.0})"},
    {"ctrl_kalman_scalar_step", R"({"x":1,"P":0.5,"a":2,"q":0,"r":2,"z":5})",
     R"({"x_pred":2.0,"P_pred":2.0,"gain":0.5,"x_post":3.5,"P_post":1.0})"},
    {"ctrl_kalman_scalar_step", R"({"x":1,"P":0.5,"a":-2,"q":0,"r":2,"z":5})",
     R"({"x_pred":-2.0,"P_pred":2.0,"gain":0.5,"x_post":1.5,"P_post":1.0})"},
    {"ctrl_kalman_scalar_step", R"({"x":1,"P":0,"a":2,"q":3,"r":1,"z":5})",
     R"({"x_pred":2.0,"P_pred":3.0,"gain":0.75,"x_post":4.25,"P_post":0.75})"},
    {"ctrl_kalman_scalar_step", R"({"x":1,"P":1,"a":1,"q":1,"r":1e12,"z":5})",
     R"({"x_pred":1.0,"P_pred":2.0,"gain":2e-12,"x_post":1.00000000001,"P_post":2.0})"},
    // A precise measurement: (1 - gain) P_pred would cancel to 1.00008890058e-12. The gain
    // 2 / (2 + r) is 0.99999999999950000000000001..., past the tie (r, the double of 1e-12, lies
    // below 1e-12), so it shows 1.0; its nearest double lies below the tie and showed
    // 0.999999999999.
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":1,"a":1,"q":1,"r":1e-12,"z":4})",
     R"({"x_pred":0.0,"P_pred":2.0,"gain":1.0,"x_post":4.0,"P_post":9.99999999999e-13})"},
    // The gain rounds to 1: x_pred + gain (z - x_pred) lost z in -1e16 + 1e16 and answered 0.
    {"ctrl_kalman_scalar_step", R"({"x":1e10,"P":1,"a":-1e6,"q":0,"r":1e-30,"z":-1})",
     R"({"x_pred":-1e16,"P_pred":1e12,"gain":1.0,"x_post":-1.0,"P_post":1e-30})"},
    // r / (P_pred + r) underflows: P_post read 0.0 and x_post lost r x_pred / P_pred.
    {"ctrl_kalman_scalar_step", R"({"x":-0.015,"P":0.17,"a":115,"q":1.7e266,"r":3e-66,"z":12})",
     R"({"x_pred":-1.725,"P_pred":1.7e+266,"gain":1.0,"x_post":12.0,"P_post":3e-66})"},
    {"ctrl_kalman_scalar_step", R"({"x":1e300,"P":1,"a":1,"q":1e300,"r":1e-300,"z":0})",
     R"({"x_pred":1e+300,"P_pred":1e+300,"gain":1.0,"x_post":1e-300,"P_post":1e-300})"},
    // Steady-state Kalman filter: both forms of the root (B < 0, B = 0, B > 0); the signs of a and
    // c reach only the gain.
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":1,"q":1,"r":1})",
     R"({"P_prior":1.61803398875,"gain":0.61803398875,"P_post":0.61803398875})"},
    {"ctrl_kalman_scalar_steady", R"({"a":0,"c":1,"q":2,"r":2})",
     R"({"P_prior":2.0,"gain":0.5,"P_post":1.0})"},
    {"ctrl_kalman_scalar_steady", R"({"a":0,"c":1,"q":1,"r":3})",
     R"({"P_prior":1.0,"gain":0.25,"P_post":0.75})"},
    {"ctrl_kalman_scalar_steady", R"({"a":0.5,"c":2,"q":1,"r":1})",
     R"({"P_prior":1.050485254,"gain":0.403882032022,"P_post":0.201941016011})"},
    {"ctrl_kalman_scalar_steady", R"({"a":-0.5,"c":2,"q":1,"r":1})",
     R"({"P_prior":1.050485254,"gain":0.403882032022,"P_post":0.201941016011})"},
    // A tiny c: P = q / (1 - a^2) (a = 0.9 the double), the gain P c / (c^2 P + r) near P c.
    {"ctrl_kalman_scalar_steady", R"({"a":0.9,"c":1e-200,"q":1,"r":1})",
     R"({"P_prior":5.26315789474,"gain":5.26315789474e-200,"P_post":5.26315789474})"},
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":-1,"q":1,"r":1})",
     R"({"P_prior":1.61803398875,"gain":-0.61803398875,"P_post":0.61803398875})"},
    // (1 - gain c) P would cancel to 1.00008890058e-12.
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":1,"q":1,"r":1e-12})",
     R"({"P_prior":1.0,"gain":0.999999999999,"P_post":9.99999999999e-13})"},
    // c^2, q c^2 or B^2 leave the normal floats where the outputs do not: refused, or digits lost
    // (P_prior 3.2887595063e-167).
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":1e-200,"q":1,"r":1})",
     R"({"P_prior":1e+200,"gain":1.0,"P_post":1e+200})"},
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":1e200,"q":1e-200,"r":1e200})",
     R"({"P_prior":1.61803398875e-200,"gain":6.1803398875e-201,"P_post":6.1803398875e-201})"},
    {"ctrl_kalman_scalar_steady", R"({"a":0.00520379,"c":1.32545e+126,"q":640.452,"r":238.232})",
     R"({"P_prior":640.452,"gain":7.5446074918e-127,"P_post":1.35604280206e-250})"},
    {"ctrl_kalman_scalar_steady", R"({"a":0.18865,"c":-837.415,"q":3.28913e-167,"r":4.07524e-164})",
     R"({"P_prior":3.28933645183e-167,"gain":-0.00119204505919,"P_post":5.8010302025e-170})"},
};

TEST(FirstOrderAndScalarAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

const Refused kRefused[] = {
    // The first failing check wins: the inputs in order, then the zero test.
    {"ctrl_first_order_step", R"({"K":0,"tau":5,"t":5})", "K and A must not be zero"},
    {"ctrl_first_order_step", R"({"K":2,"tau":5,"t":5,"A":-0.0})", "K and A must not be zero"},
    {"ctrl_first_order_step", R"({"K":2,"tau":-5,"t":5})", "tau must be positive"},
    {"ctrl_first_order_step", R"({"K":0,"tau":-5,"t":5})", "tau must be positive"},
    {"ctrl_first_order_step", R"({"K":2,"tau":5,"t":-1})", "t must be zero or positive"},
    {"ctrl_fopdt_step", R"({"K":2,"tau":0,"theta":1,"t":6})", "tau must be positive"},
    {"ctrl_fopdt_step", R"({"K":2,"tau":5,"theta":-1,"t":6})", "theta must be zero or positive"},
    {"ctrl_fopdt_step", R"({"K":0,"tau":5,"theta":1,"t":6})", "K and A must not be zero"},
    {"ctrl_first_order_specs", R"({"K":0,"tau":2})", "K must not be zero"},
    {"ctrl_first_order_specs", R"({"K":3,"tau":0})", "tau must be positive"},
    {"ctrl_first_order_specs", R"({"K":0,"tau":0})", "tau must be positive"},
    {"ctrl_closed_loop_first_order_p", R"({"K":1,"tau":3,"Kp":-1})",
     "the closed loop is unstable (1 + K Kp must be positive)"},
    {"ctrl_closed_loop_first_order_p", R"({"K":1,"tau":3,"Kp":-2})",
     "the closed loop is unstable (1 + K Kp must be positive)"},
    {"ctrl_fopdt_smith", R"({"t28":1,"t63":10,"dy":6,"du":2})",
     "the times give a negative dead time: the response is not first order plus dead time"},
    {"ctrl_fopdt_smith", R"({"t28":4,"t63":4,"dy":6,"du":2})", "t63 must be later than t28"},
    {"ctrl_fopdt_smith", R"({"t28":5,"t63":4,"dy":0,"du":1})", "t63 must be later than t28"},
    {"ctrl_fopdt_smith", R"({"t28":4,"t63":10,"dy":0,"du":2})",
     "the input and output changes must not be zero"},
    {"ctrl_fopdt_smith", R"({"t28":4,"t63":10,"dy":6,"du":0})",
     "the input and output changes must not be zero"},
    {"ctrl_fopdt_smith", R"({"t28":0,"t63":10,"dy":6,"du":2})", "t28 must be positive"},
    {"ctrl_final_value_theorem", R"({"num":[1],"den":[1,-1,0]})",
     "s Y(s) has a pole in the right half plane or on the imaginary axis: the final value theorem does not "
     "apply"},
    {"ctrl_final_value_theorem", R"({"num":[1],"den":[1,0,0]})",
     "Y(s) has a repeated pole at the origin: y(t) grows without bound"},
    {"ctrl_final_value_theorem", R"({"num":[1],"den":[1,0,1,0]})",
     "s Y(s) has a pole in the right half plane or on the imaginary axis: the final value theorem does not "
     "apply"},
    // Only factors s are cancelled: the zero at 1 does not remove the pole there.
    {"ctrl_final_value_theorem", R"({"num":[1,-1],"den":[1,0,-1,0]})",
     "s Y(s) has a pole in the right half plane or on the imaginary axis: the final value theorem does not "
     "apply"},
    {"ctrl_final_value_theorem", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})",
     "num needs between 1 and 9 entries"},
    {"ctrl_final_value_theorem", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})",
     "den needs between 1 and 9 entries"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,3,2],"input":"ramp"})",
     "the steady-state error grows without bound (the system type is below the input's order)"},
    // A stable closed loop whose float sum den + num would overflow.
    {"ctrl_error_constants", R"({"num":[1e308,1e308],"den":[1e308,1e308,1e308],"input":"ramp"})",
     "the steady-state error grows without bound (the system type is below the input's order)"},
    {"ctrl_error_constants", R"({"num":[10],"den":[1,1,0,0],"input":"step"})",
     "the closed loop is not stable: there is no steady-state error"},
    {"ctrl_error_constants", R"({"num":[1,0],"den":[1,3,2],"input":"step"})",
     "G(s) has a zero at the origin"},
    {"ctrl_error_constants", R"({"num":[1,0],"den":[1,1,0],"input":"step"})",
     "the closed loop is not stable: there is no steady-state error"},
    {"ctrl_error_constants", R"({"num":[1,2,3],"den":[1,1],"input":"step"})",
     "the transfer function must be proper (numerator degree at most the denominator's)"},
    // G(s) = -1: 1 + G(s) vanishes, for every test input.
    {"ctrl_error_constants", R"({"num":[-1,-2],"den":[1,2],"input":"step"})",
     "the closed loop is not defined: 1 + G(s) is identically zero"},
    {"ctrl_error_constants", R"({"num":[-1,-2],"den":[1,2],"input":"ramp"})",
     "the closed loop is not defined: 1 + G(s) is identically zero"},
    {"ctrl_dc_motor", R"({"J":0,"b":0.1,"Kt":0.01,"R":1,"L":0.5})", "J must be positive"},
    {"ctrl_dc_motor", R"({"J":0.01,"b":-0.1,"Kt":0.01,"R":1,"L":0.5})", "b must be zero or positive"},
    {"ctrl_dc_motor", R"({"J":0.01,"b":-0.1,"Kt":0,"R":0,"L":0})", "b must be zero or positive"},
    {"ctrl_dc_motor", R"({"J":0.01,"b":0.1,"Kt":0.01,"R":1,"L":0})", "L must be positive"},
    {"ctrl_damping_from_overshoot", R"({"OS":0})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_damping_from_overshoot", R"({"OS":1})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_damping_from_overshoot", R"({"OS":-0.1})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_damping_from_overshoot", R"({"OS":20})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":0,"q":3,"r":1})", "b must not be zero"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":-0.0,"q":3,"r":1})", "b must not be zero"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":0,"q":-1,"r":1})", "q must be positive"},
    {"ctrl_scalar_lqr", R"({"a":1,"b":1,"q":3,"r":0})", "r must be positive"},
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":1,"a":1,"q":1,"r":0,"z":4})", "r must be positive"},
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":-1,"a":1,"q":1,"r":2,"z":4})", "P must be zero or positive"},
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":0,"a":1,"q":0,"r":2,"z":4})", "the predicted variance is zero"},
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":1,"a":0,"q":0,"r":2,"z":4})", "the predicted variance is zero"},
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":0,"q":1,"r":1})", "c must not be zero"},
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":-0.0,"q":1,"r":1})", "c must not be zero"},
    {"ctrl_kalman_scalar_steady", R"({"a":1,"c":0,"q":0,"r":1})", "q must be positive"},
    // Finite inputs whose results leave the float range: refused, never answered with empty values
    // nor failed as a defect.
    {"ctrl_first_order_step", R"({"K":1e200,"tau":1,"t":1,"A":1e200})", kOutOfRange},
    // t / tau below the normal floats: the fraction would be shown without its digits.
    {"ctrl_first_order_step", R"({"K":-1e258,"tau":1e218,"t":1e-100,"A":0.01})", kOutOfRange},
    // y = K t / tau, about 5e-466, is no 0.0 where it stands alone.
    {"ctrl_first_order_step",
     R"({"K":3.819811797903169e-213,"tau":6.808302155794998e+207,"t":8.883326011202598e-46})", kOutOfRange},
    {"ctrl_first_order_specs", R"({"K":1,"tau":1e308})", kOutOfRange},
    {"ctrl_closed_loop_first_order_p", R"({"K":1e200,"tau":1,"Kp":1e200})", kOutOfRange},
    {"ctrl_fopdt_smith", R"({"t28":1,"t63":2,"dy":1e300,"du":1e-300})", kOutOfRange},
    {"ctrl_final_value_theorem", R"({"num":[1e300],"den":[1e-300,0]})", kOutOfRange},
    // Kv = 1e-300 / 1e300 underflows: the ramp error has no float.
    {"ctrl_error_constants", R"({"num":[1e-300],"den":[1,1e300,0],"input":"ramp"})", kOutOfRange},
    // b R + Kt^2 underflows to zero, J L to zero, J L beyond the range.
    {"ctrl_dc_motor", R"({"J":1,"b":0,"Kt":1e-200,"R":1,"L":1})", kOutOfRange},
    {"ctrl_dc_motor", R"({"J":1e-200,"b":1,"Kt":1,"R":1,"L":1e-200})", kOutOfRange},
    {"ctrl_dc_motor", R"({"J":1e200,"b":1,"Kt":1,"R":1,"L":1e200})", kOutOfRange},
    {"ctrl_scalar_lqr", R"({"a":1,"b":1e-200,"q":1,"r":1})", kOutOfRange},
    // The pole a - b K = -|b| sqrt(q / r) below the normal floats.
    {"ctrl_scalar_lqr", R"({"a":0,"b":1e-300,"q":1e-20,"r":1})", kOutOfRange},
    {"ctrl_kalman_scalar_step", R"({"x":0,"P":1,"a":1e200,"q":1,"r":1,"z":4})", kOutOfRange},
    // P_prior about 3e400; P_post about 1e-600.
    {"ctrl_kalman_scalar_steady", R"({"a":2,"c":1e-200,"q":1,"r":1})", kOutOfRange},
    {"ctrl_kalman_scalar_steady", R"({"a":0,"c":1e200,"q":1,"r":1e-200})", kOutOfRange},
};

TEST(FirstOrderAndScalarAnswers, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// Inputs that the engine's typing never lets through still meet the body's own checks, numbers
// first.
TEST(FirstOrderAndScalarAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  const TypedInput num{ob::rt::Vector{10}};
  const TypedInput den{ob::rt::Vector{1, 3, 2}};
  const RefusedDirectly cases[] = {
      {"ctrl_error_constants",
       {{"num", num}, {"den", den}, {"input", TypedInput(std::string("Step"))}, {"A", TypedInput(1.0)}},
       "input must be step, ramp or parabola"},
      {"ctrl_error_constants",
       {{"num", num}, {"den", den}, {"input", TypedInput(std::string("impulse"))}, {"A", TypedInput(true)}},
       "A must be a finite number"},
      {"ctrl_first_order_step",
       {{"K", TypedInput(true)}, {"tau", TypedInput(5.0)}, {"t", TypedInput(5.0)}},
       "K must be a finite number"},
      {"ctrl_scalar_lqr",
       {{"a", TypedInput(1.0)},
        {"b", TypedInput(std::string("1"))},
        {"q", TypedInput(3.0)},
        {"r", TypedInput(1.0)}},
       "b must be a finite number"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

// Every documented form that is answered answers through the engine with its recorded inputs. Its
// checks change one input each and may leave the capability's domain (den [2, 5, 4, 0] puts the
// loop's poles on the imaginary axis), but they are answered or refused, never declined.
TEST(FirstOrderAndScalarAnswers, DocumentedSolvedFormsAnswer) {
  const std::set<std::string> keys = {"ctrl_first_order_step",
                                      "ctrl_fopdt_step",
                                      "ctrl_first_order_specs",
                                      "ctrl_closed_loop_first_order_p",
                                      "ctrl_fopdt_smith",
                                      "ctrl_final_value_theorem",
                                      "ctrl_error_constants",
                                      "ctrl_dc_motor",
                                      "ctrl_damping_from_overshoot",
                                      "ctrl_scalar_lqr",
                                      "ctrl_kalman_scalar_step",
                                      "ctrl_kalman_scalar_steady"};
  std::set<std::string> covered;
  for (const Value& form : ob::control::model().forms) {
    const Value* key = form.find("key");
    if (key == nullptr || !keys.contains(key->as_string())) continue;
    covered.insert(key->as_string());
    const std::string inputs = ob::json::write(*form.find("inputs"));
    EXPECT_EQ(text_of(solve(key->as_string(), inputs), "outcome"), "SOLVED")
        << key->as_string() << " " << inputs;
    for (const Value& check : form.find("checks")->items()) {
      const std::string changed = ob::json::write(*check.find("inputs"));
      const std::string outcome = text_of(solve(key->as_string(), changed), "outcome");
      EXPECT_TRUE(outcome == "SOLVED" || outcome == "INVALID_INPUT") << key->as_string() << " " << changed;
    }
  }
  EXPECT_EQ(covered, keys);
}

}  // namespace first_order_and_scalar_test
