// The stability tests (stable gain range, margins, Routh-Hurwitz, Jury, sensitivity peak, Nyquist)
// and the frequency-response measures (H-infinity norm, bandwidth, Bode point, first-order lag)
// end to end through the engine's JSON solve entry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace stability_frequency_test {

using namespace ob::capability_tests;
using ob::json::Value;

// Every worked example, documented check and answered edge case, with the values as documented.
const Solved kSolved[] = {
    // Stable gain range: the two templates and the checks of their forms.
    // -Re(D / N) turns fast near the crossing: at the rounded frequency it gave K_max
    // 7.39392245182e-25; at the exact crossing it is 5.20534223706e-25 (mpmath).
    {"ctrl_stable_gain_range",
     R"({"num":[-0.5990000000000001,1200000000000000.0],"den":[8.784000000000001e+20,3.118e-25,8381000.0]})",
     R"({"K_min":0.0,"K_max":5.20534223706e-25,"w_cross":9.76791241426e-08})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,3,2,0]})",
     R"({"K_min":0.0,"K_max":6.0,"w_cross":1.41421356237})"},
    // s^3 + s^2 + 1e16 s + 1e16 - 2 + K crosses the axis at K = 2, w = 1e8. The test gain K = 1 is
    // stable exactly; its float sum 1e16 - 1 rounds to 1e16, a pair on the axis.
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,1,1e16,9999999999999998]})",
     R"({"K_min":0.0,"K_max":2.0,"w_cross":100000000.0})"},
    // (s^2 + 2e-12 s + 1)(s + 1) rounded: the closed loop crosses at K = a^2 - 1, w = sqrt(a), a the
    // double of 1.000000000002. At the crossing's nearest double the ratio D / N lies off the real
    // axis by far more than 1e-8 of its size: a tolerance on it lost the crossing.
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,1.000000000002,1.000000000002,1]})",
     R"({"K_min":0.0,"K_max":3.99991151312e-12,"w_cross":1.0})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,6,11,6]})",
     R"({"K_min":0.0,"K_max":60.0,"w_cross":3.31662479036})"},
    {"ctrl_stable_gain_range", R"({"num":[2],"den":[1,3,2,0]})",
     R"({"K_min":0.0,"K_max":3.0,"w_cross":1.41421356237})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[2,3,2,0]})",
     R"({"K_min":0.0,"K_max":3.0,"w_cross":1.0})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,4,2,0]})",
     R"({"K_min":0.0,"K_max":8.0,"w_cross":1.41421356237})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,3,3,0]})",
     R"({"K_min":0.0,"K_max":9.0,"w_cross":1.73205080757})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,3,2,1]})",
     R"({"K_min":0.0,"K_max":5.0,"w_cross":1.41421356237})"},
    {"ctrl_stable_gain_range", R"({"num":[2],"den":[1,6,11,6]})",
     R"({"K_min":0.0,"K_max":30.0,"w_cross":3.31662479036})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[2,6,11,6]})",
     R"({"K_min":0.0,"K_max":27.0,"w_cross":2.34520787991})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,7,11,6]})",
     R"({"K_min":0.0,"K_max":71.0,"w_cross":3.31662479036})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,6,12,6]})",
     R"({"K_min":0.0,"K_max":66.0,"w_cross":3.46410161514})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,6,11,7]})",
     R"({"K_min":0.0,"K_max":59.0,"w_cross":3.31662479036})"},
    // A range starting above zero and ending at a root through s = 0; an upper end at s = 0;
    // leading zeros dropped first.
    {"ctrl_stable_gain_range", R"({"num":[2,4,-5],"den":[1,1,-1,11]})",
     R"({"K_min":0.863040752918,"K_max":2.2,"w_cross":0.0})"},
    {"ctrl_stable_gain_range", R"({"num":[-4],"den":[1,4,10,7]})",
     R"({"K_min":0.0,"K_max":1.75,"w_cross":0.0})"},
    {"ctrl_stable_gain_range", R"({"num":[0,0,1],"den":[1,3,2,0]})",
     R"({"K_min":0.0,"K_max":6.0,"w_cross":1.41421356237})"},
    // N and D of equal degree: the closed loop (K - 1)s^2 + (5 - K)s + (1 + K) loses its leading
    // term at K = 1, where a pole passes through infinity; it is stable for 1 < K < 5 only.
    {"ctrl_stable_gain_range", R"({"num":[1,-1,1],"den":[-1,5,1]})",
     R"({"K_min":1.0,"K_max":5.0,"w_cross":1.22474487139})"},

    // Stability margins: templates, checks of the forms, the critical gain, a well-damped loop.
    {"ctrl_stability_margins", R"({"num":[10],"den":[1,3,2,0]})",
     R"({"gm":0.6,"gm_db":-4.43697499233,"w_pc":1.41421356237,"pm_deg":-12.9972080155,"w_gc":1.80220330461})"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[1,3,2,0]})",
     R"({"gm":3.0,"gm_db":9.54242509439,"w_pc":1.41421356237,"pm_deg":32.6130970478,"w_gc":0.749368275822})"},
    {"ctrl_stability_margins", R"({"num":[11],"den":[1,3,2,0]})",
     R"({"gm":0.545454545455,"gm_db":-5.26482869549,"w_pc":1.41421356237,"pm_deg":-15.2435043336,
         "w_gc":1.88086757592})"},
    {"ctrl_stability_margins", R"({"num":[10],"den":[2,3,2,0]})",
     R"({"gm":0.3,"gm_db":-10.4575749056,"w_pc":1.0,"pm_deg":-34.9420470053,"w_gc":1.6530091559})"},
    {"ctrl_stability_margins", R"({"num":[10],"den":[1,4,2,0]})",
     R"({"gm":0.8,"gm_db":-1.93820026016,"w_pc":1.41421356237,"pm_deg":-4.45882675892,"w_gc":1.57874432517})"},
    {"ctrl_stability_margins", R"({"num":[10],"den":[1,3,3,0]})",
     R"({"gm":0.9,"gm_db":-0.915149811214,"w_pc":1.73205080757,"pm_deg":-3.42365723492,"w_gc":1.82411188932})"},
    {"ctrl_stability_margins", R"({"num":[10],"den":[1,3,2,1]})",
     R"({"gm":0.5,"gm_db":-6.02059991328,"w_pc":1.41421356237,"pm_deg":-16.6612090386,"w_gc":1.87795706998})"},
    // |L| = 1 has a pair of roots on the imaginary axis at +-4.0e-27j, within the crossing rules'
    // 1e-7 of the real axis: their real part is exactly 0, so they are no gain crossover (the
    // noise of a root box's midpoint made a second one at 2.2e-103 rad/s). mpmath at 80 digits.
    {"ctrl_stability_margins",
     R"({"num":[-1.9733888421756853e+43,7.908917065665381e+16],"den":[4.000056395260593e+20,806622908968648.0,8.941415963432669e-12]})",
     R"({"gm":4.08750111346e-29,"gm_db":-567.770842321,"w_pc":1.74456406127e-16,"pm_deg":-90.0,"w_gc":4.93340255031e+22})"},
    // |L| at the phase crossover is 2.4e29 and turns fast with w: taken at the rounded crossover
    // it gave gm 7.44264117167e-30; at the exact crossing it is 4.09813542835e-30 (mpmath).
    {"ctrl_stability_margins",
     R"({"num":[9.7e-18,46270000.0],"den":[9.630000000000001e-06,16000000.0,9.5e-14,0.05005,1.332e-23]})",
     R"({"gm":4.09813542835e-30,"gm_db":-587.748273877,"w_pc":5.5929643303e-05,"pm_deg":-90.0,"w_gc":1.42471010899})"},
    // -L at the gain crossover lies 1e-186 degrees above -180, whose twelve digits read -180.0:
    // the same angle as 180.0, which is in the range (-180, 180]. mpmath at 100 digits.
    {"ctrl_stability_margins",
     R"({"num":[6.442e-70,0.0001778,7.92332415046871e-274,6.8e+265],"den":[1.299e+256,6.565783283788193e+70,6e+232,5.979181079244019e-136,4.753e-120]})",
     R"({"gm":8.03521496685e-240,"gm_db":-4781.90005,"w_pc":9.54283865652e-104,"pm_deg":180.0,"w_gc":268.983066514})"},
    {"ctrl_stability_margins", R"({"num":[3],"den":[1,3,2,0]})",
     R"({"gm":2.0,"gm_db":6.02059991328,"w_pc":1.41421356237,"pm_deg":20.0380868183,"w_gc":0.969260057253})"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[2,3,2,0]})",
     R"({"gm":1.5,"gm_db":3.52182518111,"w_pc":1.0,"pm_deg":16.7995569774,"w_gc":0.798883275728})"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[1,4,2,0]})",
     R"({"gm":4.0,"gm_db":12.0411998266,"w_pc":1.41421356237,"pm_deg":30.9589824238,"w_gc":0.654803708195})"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[1,3,3,0]})",
     R"({"gm":4.5,"gm_db":13.0642502755,"w_pc":1.73205080757,"pm_deg":54.4269942512,"w_gc":0.622757214566})"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[1,3,2,1]})",
     R"({"gm":2.5,"gm_db":7.95880017344,"w_pc":1.41421356237,"pm_deg":31.4237948608,"w_gc":0.949854146372})"},
    {"ctrl_stability_margins", R"({"num":[4],"den":[1,8,9,0]})",
     R"({"gm":18.0,"gm_db":25.1054501021,"w_pc":3.0,"pm_deg":68.9956883601,"w_gc":0.423342770469})"},
    {"ctrl_stability_margins", R"({"num":[0,10],"den":[1,3,2,0]})",
     R"({"gm":0.6,"gm_db":-4.43697499233,"w_pc":1.41421356237,"pm_deg":-12.9972080155,"w_gc":1.80220330461})"},

    // Routh-Hurwitz: the documented forms, their checks and the special cases that are answered.
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,6,11,6]})",
     R"({"first_column":[1.0,6.0,10.0,6.0],"rhp_roots":0,"stable":true})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,2,3,4,5]})",
     R"({"first_column":[1.0,2.0,1.0,-6.0,5.0],"rhp_roots":2,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,1,2,24]})",
     R"({"first_column":[1.0,1.0,-22.0,24.0],"rhp_roots":2,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,7,11,6]})",
     R"({"first_column":[1.0,7.0,10.1428571429,6.0],"rhp_roots":0,"stable":true})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,-2,3]})",
     R"({"first_column":[1.0,-2.0,3.0],"rhp_roots":2,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,11,55,165,330,462,462,330,165,55,11,1]})",
     R"({"first_column":[1.0,11.0,40.0,85.8,128.0,143.0,124.121212121,85.0,45.8293706294,19.0,5.67546385503,1.0],
         "rhp_roots":0,"stable":true})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,2]})",
     R"({"first_column":[1.0,2.0],"rhp_roots":0,"stable":true})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,-2]})",
     R"({"first_column":[1.0,-2.0],"rhp_roots":1,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[-1,2]})",
     R"({"first_column":[-1.0,2.0],"rhp_roots":1,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[-1,-6,-11,-6]})",
     R"({"first_column":[-1.0,-6.0,-10.0,-6.0],"rhp_roots":0,"stable":true})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[-1,6,11,6]})",
     R"({"first_column":[-1.0,6.0,12.0,6.0],"rhp_roots":1,"stable":false})"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[0,0,1,2]})",
     R"({"first_column":[1.0,2.0],"rhp_roots":0,"stable":true})"},
    // The doubles of 0.1, 0.2 and 0.02 leave a tiny head where decimal arithmetic has zero.
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,0.1,0.2,0.02]})",
     R"({"first_column":[1.0,0.1,1.80411241502e-17,0.02],"rhp_roots":0,"stable":true})"},

    // Jury: the documented forms, their checks and the edge cases.
    {"ctrl_jury_test", R"({"coefficients":[1,-1.2,0.35]})", R"({"stable":true,"P1":0.15,"Pm1":2.55})"},
    {"ctrl_jury_test", R"({"coefficients":[1,-2,1.5]})", R"({"stable":false,"P1":0.5,"Pm1":4.5})"},
    {"ctrl_jury_test", R"({"coefficients":[2,-1.2,0.35]})", R"({"stable":true,"P1":1.15,"Pm1":3.55})"},
    {"ctrl_jury_test", R"({"coefficients":[1,-1.74,0.35]})", R"({"stable":false,"P1":-0.39,"Pm1":3.09})"},
    {"ctrl_jury_test", R"({"coefficients":"1, -1.2, 0.580"})", R"({"stable":true,"P1":0.38,"Pm1":2.78})"},
    {"ctrl_jury_test", R"({"coefficients":[2,-2,1.5]})", R"({"stable":true,"P1":1.5,"Pm1":5.5})"},
    {"ctrl_jury_test", R"({"coefficients":[1,-3,1.5]})", R"({"stable":false,"P1":-0.5,"Pm1":5.5})"},
    {"ctrl_jury_test", R"({"coefficients":[1,-2,2.16]})", R"({"stable":false,"P1":1.16,"Pm1":5.16})"},
    {"ctrl_jury_test", R"({"coefficients":[-1,1.2,-0.35]})", R"({"stable":true,"P1":0.15,"Pm1":2.55})"},
    {"ctrl_jury_test", R"({"coefficients":[1,0.5]})", R"({"stable":true,"P1":1.5,"Pm1":0.5})"},
    {"ctrl_jury_test", R"({"coefficients":[1,2]})", R"({"stable":false,"P1":3.0,"Pm1":-1.0})"},
    {"ctrl_jury_test", R"({"coefficients":[1,0]})", R"({"stable":true,"P1":1.0,"Pm1":1.0})"},
    {"ctrl_jury_test", R"({"coefficients":[1,-0.5,0]})", R"({"stable":true,"P1":0.5,"Pm1":1.5})"},
    {"ctrl_jury_test", R"({"coefficients":[1,0,0,0.5]})", R"({"stable":true,"P1":1.5,"Pm1":0.5})"},
    {"ctrl_jury_test", R"({"coefficients":[1,0,0,0,0,0,0,0,0,0,0,0.5]})",
     R"({"stable":true,"P1":1.5,"Pm1":0.5})"},
    {"ctrl_jury_test", R"({"coefficients":[0,1,0.5]})", R"({"stable":true,"P1":1.5,"Pm1":0.5})"},
    // z = -1 is a root of the decimal coefficients but not of their doubles.
    {"ctrl_jury_test", R"({"coefficients":[1,0.2,-0.8]})",
     R"({"stable":false,"P1":0.4,"Pm1":-5.55111512313e-17})"},

    // Sensitivity peak: templates, checks, a peak at w = 0, open-loop poles on the axis.
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,3,2,0]})",
     R"({"Ms":2.31231401463,"Ms_db":7.28093622784,"w_ms":0.92529000621,"sm":0.432467214087})"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,1,0]})",
     R"({"Ms":1.46788982501,"Ms_db":3.33386920174,"w_ms":1.16877089448,"sm":0.681250038633})"},
    // The checks of the forms (values from the same search in plain Python floats, the stationary
    // points found by an independent root finder); two stationary points where the later is higher;
    // open-loop poles on the axis, where |S| = 0 is a stationary value.
    {"ctrl_sensitivity_peak", R"({"num":[3],"den":[1,3,2,0]})",
     R"({"Ms":3.51097108366,"Ms_db":10.9085450527,"w_ms":1.0757268036,"sm":0.284821485615})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[2,3,2,0]})",
     R"({"Ms":4.6083029967,"Ms_db":13.2708205258,"w_ms":0.875771966844,"sm":0.216999620189})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,4,2,0]})",
     R"({"Ms":2.27988271511,"Ms_db":7.15825011991,"w_ms":0.782300341943,"sm":0.438619054117})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,3,3,0]})",
     R"({"Ms":1.62031471044,"Ms_db":4.19198749745,"w_ms":1.05455437771,"sm":0.617164056807})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,3,2,1]})",
     R"({"Ms":2.58458140324,"Ms_db":8.24780430268,"w_ms":1.08991720247,"sm":0.386909848824})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,1,0]})",
     R"({"Ms":1.78540545611,"Ms_db":5.03473715245,"w_ms":1.55377397403,"sm":0.560096865716})"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[2,1,0]})",
     R"({"Ms":1.78540545611,"Ms_db":5.03473715245,"w_ms":0.776886987015,"sm":0.560096865716})"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,2,0]})",
     R"({"Ms":1.15470053838,"Ms_db":1.24938736608,"w_ms":1.41421356237,"sm":0.866025403784})"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,1,1]})",
     R"({"Ms":1.32511469165,"Ms_db":2.44506938121,"w_ms":1.68014155818,"sm":0.754651658686})"},
    {"ctrl_sensitivity_peak", R"({"num":[1,1],"den":[1,0,1]})",
     R"({"Ms":1.06904496765,"Ms_db":0.579919469777,"w_ms":2.2360679775,"sm":0.935414346693})"},
    {"ctrl_sensitivity_peak", R"({"num":[-0.5],"den":[1,1]})",
     R"({"Ms":2.0,"Ms_db":6.02059991328,"w_ms":0.0,"sm":0.5})"},
    // Ms = 1 / (1 - 1.002e-9) lies above the margin 1 + 1e-9 though its digits show 1.000000001.
    {"ctrl_sensitivity_peak", R"({"num":[-1.002e-9],"den":[1,1]})",
     R"({"Ms":1.000000001,"Ms_db":8.7032614217e-09,"w_ms":0.0,"sm":0.999999998998})"},
    {"ctrl_sensitivity_peak", R"({"num":[0,2],"den":[1,3,2,0]})",
     R"({"Ms":2.31231401463,"Ms_db":7.28093622784,"w_ms":0.92529000621,"sm":0.432467214087})"},

    // Nyquist: templates, checks, gains around the critical one, a negative gain, K left out.
    {"ctrl_nyquist", R"({"num":[1],"den":[1,-1],"K":2})", R"({"P":1,"Z":0,"N":-1,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,6],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[2],"den":[1,-1],"K":2})", R"({"P":1,"Z":0,"N":-1,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[2,-1],"K":2})", R"({"P":1,"Z":0,"N":-1,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,-1],"K":3})", R"({"P":1,"Z":0,"N":-1,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[2],"den":[1,6,11,6],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[2,6,11,6],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,7,11,6],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,12,6],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,7],"K":100})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,6],"K":101})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,6],"K":59})", R"({"P":0,"Z":0,"N":0,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,6],"K":61})", R"({"P":0,"Z":2,"N":2,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,2e-8,1]})", R"({"P":0,"Z":0,"N":0,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1],"K":-2})", R"({"P":0,"Z":1,"N":1,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1,2],"den":[1,-3,2],"K":1})", R"({"P":2,"Z":2,"N":0,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,2,1],"K":1})", R"({"P":0,"Z":0,"N":0,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[0,1,-1],"K":2})", R"({"P":1,"Z":0,"N":-1,"stable":true})"},
    // Poles beyond the float range (1e400, -1e400) are counted on their sides: no pole is shown.
    {"ctrl_nyquist", R"({"num":[1],"den":[1e-200,-1e200],"K":2})", R"({"P":1,"Z":1,"N":0,"stable":false})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1e-200,1e200],"K":2})", R"({"P":0,"Z":0,"N":0,"stable":true})"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1e-200,-1e200,-1e200],"K":2e200})",
     R"({"P":1,"Z":2,"N":1,"stable":false})"},

    // H-infinity norm: templates, checks, peaks at w = 0 and above it, biproper inputs.
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,1]})", R"({"hinf":1.0,"hinf_db":0.0,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,0.2,1]})",
     R"({"hinf":5.0251890763,"hinf_db":14.0230481407,"w_peak":0.989949493661})"},
    {"ctrl_hinf_norm", R"({"num":[2],"den":[1,1]})", R"({"hinf":2.0,"hinf_db":6.02059991328,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[2,1]})", R"({"hinf":1.0,"hinf_db":0.0,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,2]})", R"({"hinf":0.5,"hinf_db":-6.02059991328,"w_peak":0.0})"},
    // Coefficients whose squares leave the float range: the peak is found on copies scaled by
    // powers of two, and the gain itself, 1e300 at w = 0, is in range.
    {"ctrl_hinf_norm", R"({"num":[1e300],"den":[1e-300,1]})",
     R"({"hinf":1e+300,"hinf_db":6000.0,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[2],"den":[1,0.2,1]})",
     R"({"hinf":10.0503781526,"hinf_db":20.043648054,"w_peak":0.989949493661})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[2,0.2,1]})",
     R"({"hinf":7.08881205008,"hinf_db":17.0114692359,"w_peak":0.703562363974})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,0.37,1]})",
     R"({"hinf":2.75017478797,"hinf_db":8.7872059278,"w_peak":0.965168379092})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,0.2,2]})",
     R"({"hinf":3.54440602504,"hinf_db":10.9908693226,"w_peak":1.40712472795})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,1.5,1]})", R"({"hinf":1.0,"hinf_db":0.0,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1,0],"den":[1,2,1]})",
     R"({"hinf":0.5,"hinf_db":-6.02059991328,"w_peak":1.0})"},
    {"ctrl_hinf_norm", R"({"num":[1,2],"den":[1,1]})",
     R"({"hinf":2.0,"hinf_db":6.02059991328,"w_peak":0.0})"},
    // A gain equal at every frequency (an all-pass G, a constant) peaks at w = 0 already.
    {"ctrl_hinf_norm", R"({"num":[-2,6],"den":[1,3]})",
     R"({"hinf":2.0,"hinf_db":6.02059991328,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1,-1,2],"den":[1,1,2]})", R"({"hinf":1.0,"hinf_db":0.0,"w_peak":0.0})"},
    {"ctrl_hinf_norm", R"({"num":[1,1],"den":[1,1]})", R"({"hinf":1.0,"hinf_db":0.0,"w_peak":0.0})"},

    // Bandwidth: templates, checks, a negative DC gain, a resonance, leading zeros.
    {"ctrl_bandwidth", R"({"num":[1],"den":[1,1]})", R"({"wb":1.0,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[100],"den":[1,10,100]})", R"({"wb":12.7201964951,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[2],"den":[1,1]})", R"({"wb":1.0,"dc_gain":2.0})"},
    {"ctrl_bandwidth", R"({"num":[1],"den":[2,1]})", R"({"wb":0.5,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[1],"den":[1,2]})", R"({"wb":2.0,"dc_gain":0.5})"},
    {"ctrl_bandwidth", R"({"num":[101],"den":[1,10,100]})", R"({"wb":12.7201964951,"dc_gain":1.01})"},
    {"ctrl_bandwidth", R"({"num":[100],"den":[2,10,100]})", R"({"wb":10.0,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[100],"den":[1,11,100]})", R"({"wb":12.1251228052,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[100],"den":[1,10,101]})",
     R"({"wb":12.8119445628,"dc_gain":0.990099009901})"},
    {"ctrl_bandwidth", R"({"num":[-2],"den":[1,3]})", R"({"wb":3.0,"dc_gain":-0.666666666667})"},
    {"ctrl_bandwidth", R"({"num":[1,1],"den":[1,0.1,1]})", R"({"wb":2.05586890677,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[0,0,1],"den":[1,1]})", R"({"wb":1.0,"dc_gain":1.0})"},
    // wb is exactly the tie 1.000000000025 (the root of 2e12 w - 2000000000050), shown as its even
    // neighbour ...02, and the DC gain 4.9999999998750000000003e-13 rounds up; the rounded doubles
    // showed ...03 and ...87.
    {"ctrl_bandwidth", R"({"num":[1],"den":[2000000000000,2000000000050]})",
     R"({"wb":1.00000000002,"dc_gain":4.99999999988e-13})"},
    // The level polynomial's other roots lie on the imaginary axis within 1e-7 of w = 0: no
    // crossing (the noise of a root box's midpoint showed wb 2.12897992e-109). mpmath at 60 digits.
    {"ctrl_bandwidth", R"({"num":[7040000.0,1.5e-26],"den":[630000000000.0,2.8e-23,5.486107076144528e-13]})",
     R"({"wb":577989738.659,"dc_gain":2.73417922614e-14})"},

    // Bode point: templates, checks, no phase unwrapping, a biproper G.
    {"ctrl_bode_point", R"({"num":[10],"den":[1,1,0],"w":1})",
     R"({"magnitude":7.07106781187,"magnitude_db":16.9897000434,"phase_deg":-135.0})"},
    {"ctrl_bode_point", R"({"num":[100],"den":[1,10,100],"w":10})",
     R"({"magnitude":1.0,"magnitude_db":0.0,"phase_deg":-90.0})"},
    {"ctrl_bode_point", R"({"num":[11],"den":[1,1,0],"w":1})",
     R"({"magnitude":7.77817459305,"magnitude_db":17.8175537465,"phase_deg":-135.0})"},
    {"ctrl_bode_point", R"({"num":[10],"den":[2,1,0],"w":1})",
     R"({"magnitude":4.472135955,"magnitude_db":13.0102999566,"phase_deg":-153.434948823})"},
    {"ctrl_bode_point", R"({"num":[10],"den":[1,2,0],"w":1})",
     R"({"magnitude":4.472135955,"magnitude_db":13.0102999566,"phase_deg":-116.565051177})"},
    {"ctrl_bode_point", R"({"num":[10],"den":[1,1,1],"w":1})",
     R"({"magnitude":10.0,"magnitude_db":20.0,"phase_deg":-90.0})"},
    {"ctrl_bode_point", R"({"num":[10],"den":[1,1,0],"w":2})",
     R"({"magnitude":2.2360679775,"magnitude_db":6.98970004336,"phase_deg":-153.434948823})"},
    {"ctrl_bode_point", R"({"num":[101],"den":[1,10,100],"w":10})",
     R"({"magnitude":1.01,"magnitude_db":0.0864274756529,"phase_deg":-90.0})"},
    {"ctrl_bode_point", R"({"num":[100],"den":[2,10,100],"w":10})",
     R"({"magnitude":0.707106781187,"magnitude_db":-3.01029995664,"phase_deg":-135.0})"},
    {"ctrl_bode_point", R"({"num":[100],"den":[1,11,100],"w":10})",
     R"({"magnitude":0.909090909091,"magnitude_db":-0.827853703165,"phase_deg":-90.0})"},
    {"ctrl_bode_point", R"({"num":[100],"den":[1,10,101],"w":10})",
     R"({"magnitude":0.99995000375,"magnitude_db":-0.000434272768627,"phase_deg":-89.4270613023})"},
    {"ctrl_bode_point", R"({"num":[100],"den":[1,10,100],"w":11})",
     R"({"magnitude":0.892963929049,"magnitude_db":-0.983321678477,"phase_deg":-100.80823094})"},
    {"ctrl_bode_point", R"({"num":[1],"den":[1,0,0,0],"w":1})",
     R"({"magnitude":1.0,"magnitude_db":0.0,"phase_deg":90.0})"},
    // An all-pass G: |G|^2 is exactly 1 with both parts of G non-zero, so its decibels are an
    // exact 0.0.
    {"ctrl_bode_point", R"({"num":[1,-2],"den":[1,2],"w":1})",
     R"({"magnitude":1.0,"magnitude_db":0.0,"phase_deg":126.869897646})"},
    {"ctrl_bode_point", R"({"num":[-1],"den":[1,1],"w":1e-9})",
     R"({"magnitude":1.0,"magnitude_db":-4.34294481903e-18,"phase_deg":179.999999943})"},
    // |G| within rounding of the largest float, whose logarithm rounds to 1024: the scaling of the
    // exact square by 4^k must not take 2^1024.
    {"ctrl_bode_point", R"({"num":[1.7976931348623157e308],"den":[1,1],"w":1e-300})",
     R"({"magnitude":1.79769313486e+308,"magnitude_db":6165.0943112,"phase_deg":-5.72957795131e-299})"},

    // First-order lag: templates, checks, w = 0 (phase 0.0, not -0.0).
    {"ctrl_first_order_freq", R"({"K":10,"tau":1,"w":1})",
     R"({"magnitude":7.07106781187,"magnitude_db":16.9897000434,"phase_deg":-45.0})"},
    {"ctrl_first_order_freq", R"({"K":1,"tau":0.5,"w":4})",
     R"({"magnitude":0.4472135955,"magnitude_db":-6.98970004336,"phase_deg":-63.4349488229})"},
    {"ctrl_first_order_freq", R"({"K":11,"tau":1,"w":1})",
     R"({"magnitude":7.77817459305,"magnitude_db":17.8175537465,"phase_deg":-45.0})"},
    {"ctrl_first_order_freq", R"({"K":10,"tau":2,"w":1})",
     R"({"magnitude":4.472135955,"magnitude_db":13.0102999566,"phase_deg":-63.4349488229})"},
    {"ctrl_first_order_freq", R"({"K":10,"tau":1,"w":2})",
     R"({"magnitude":4.472135955,"magnitude_db":13.0102999566,"phase_deg":-63.4349488229})"},
    {"ctrl_first_order_freq", R"({"K":2,"tau":0.5,"w":4})",
     R"({"magnitude":0.894427191,"magnitude_db":-0.969100130081,"phase_deg":-63.4349488229})"},
    {"ctrl_first_order_freq", R"({"K":1,"tau":0.79,"w":4})",
     R"({"magnitude":0.301708891434,"magnitude_db":-10.4082378175,"phase_deg":-72.4397279482})"},
    {"ctrl_first_order_freq", R"({"K":1,"tau":0.5,"w":5})",
     R"({"magnitude":0.371390676354,"magnitude_db":-8.60338006571,"phase_deg":-68.1985905136})"},
    {"ctrl_first_order_freq", R"({"K":10,"tau":1,"w":0})",
     R"({"magnitude":10.0,"magnitude_db":20.0,"phase_deg":0.0})"},
    // Ordinary magnitudes where (w tau)^2 overflows, and where w tau itself does.
    {"ctrl_first_order_freq", R"({"K":2,"tau":4,"w":1e200})",
     R"({"magnitude":5e-201,"magnitude_db":-4006.02059991,"phase_deg":-90.0})"},
    {"ctrl_first_order_freq", R"({"K":3e270,"tau":2e203,"w":2})",
     R"({"magnitude":7.5e+66,"magnitude_db":1337.50122527,"phase_deg":-90.0})"},
    {"ctrl_first_order_freq", R"({"K":1e300,"tau":1e200,"w":1e200})",
     R"({"magnitude":1e-100,"magnitude_db":-2000.0,"phase_deg":-90.0})"},

    // Loops 1e8 times slower than a loop answered at 1 rad/s: the same margins, peaks and gains,
    // at frequencies that many times lower. Their crossings all lie within the tolerances'
    // absolute floor, and were refused as tangential.
    {"ctrl_stability_margins", R"({"num":[1e-23],"den":[1,3e-8,2e-16,0]})",
     R"({"gm":0.6,"gm_db":-4.43697499233,"w_pc":1.41421356237e-08,"pm_deg":-12.9972080155,"w_gc":1.80220330461e-08})"},
    {"ctrl_bandwidth", R"({"num":[2e-24],"den":[1,3e-8,3e-16,1e-24]})",
     R"({"wb":5.09824528534e-09,"dc_gain":2.0})"},
    {"ctrl_sensitivity_peak", R"({"num":[1e-24,5e-33],"den":[1,1.2e-8,2.5e-16,1.1e-24,3e-33]})",
     R"({"Ms":4.40488023776,"Ms_db":12.8786821016,"w_ms":1.39023500523e-08,"sm":0.227020928158})"},
    {"ctrl_hinf_norm", R"({"num":[1e-24,5e-33],"den":[1,1.2e-8,2.5e-16,1.1e-24,3e-33]})",
     R"({"hinf":1.89546131118,"hinf_db":5.5542984868,"w_peak":2.72593194538e-09})"},

    // Crossings many decades below the loop's fastest poles (10 / (s (1e-100 s^2 + 3e-50 s + 2)),
    // poles at 1e50 and 2e50, |L| = 1 at 5 rad/s; 1 / ((s + 1) (1e-60 s + 1)) falls 3 dB at 1 rad/s):
    // they were read as roots at w = 0 and lost.
    {"ctrl_stability_margins", R"({"num":[10],"den":[1e-100,3e-50,2,0]})",
     R"({"gm":6e+49,"gm_db":995.563025008,"w_pc":1.41421356237e+50,"pm_deg":90.0,"w_gc":5.0})"},
    {"ctrl_bandwidth", R"({"num":[1],"den":[1e-60,1,1]})", R"({"wb":1.0,"dc_gain":1.0})"},
    // Poles at 1e-60, 1e-45, ..., 1e45: the phase crosses -180 degrees at 3.16e-38 rad/s and -360
    // degrees at 3.16e-8 rad/s, closer than the tangential rule's absolute floor of 1e-7.
    {"ctrl_stable_gain_range",
     R"({"num":[9.999999999999995e-56],"den":[9.999999999999995e-16,1.0000000000000004e+30,1.0000000000000005e+60,1.0000000000000005e+75,1.0000000000000005e+75,1.0000000000000005e+60,1.0000000000000004e+30,1.0000000000000005e-15,9.999999999999995e-76]})",
     R"({"K_min":0.0,"K_max":10000000000.0,"w_cross":3.16227766017e-38})"},
    // A loop 1e120 times faster: the squared coefficients of its crossing polynomials leave the
    // float range, its crossings do not.
    {"ctrl_stability_margins", R"({"num":[1e181],"den":[1e-180,3e-60,2e60,0]})",
     R"({"gm":0.6,"gm_db":-4.43697499233,"w_pc":1.41421356237e+120,"pm_deg":-12.9972080155,"w_gc":1.80220330461e+120})"},
};

TEST(StabilityFrequencyAnswers, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

constexpr const char* kImproper =
    "the transfer function must be proper (numerator degree at most the denominator's)";
constexpr const char* kNotStrictlyProper =
    "the transfer function must be strictly proper (numerator degree below the denominator's)";
constexpr const char* kRepeatedCrossing = "a repeated (tangential) crossing: the result is not well defined";
constexpr const char* kZeroHeadInside =
    "a zero appears in the first column of the Routh array (a special case: roots on or symmetric about the "
    "imaginary axis); this capability does not handle it";
constexpr const char* kZeroHeadLast =
    "a zero appears in the first column of the Routh array (a special case)";
constexpr const char* kJurySingular =
    "the Jury table is singular (|a_n| = |a_0| at a step): a root lies on the unit circle or the test is "
    "degenerate";
constexpr const char* kOpenLoopAxis =
    "the open loop has a pole on the imaginary axis (the contour needs an indentation; not handled here)";
constexpr const char* kEndsAtInfinity =
    "the stable range ends where a closed-loop pole leaves through infinity (the leading coefficients of D "
    "and K "
    "N cancel): there is no crossing frequency";
constexpr const char* kNotWellPosed =
    "the closed loop is not well posed: 1 + K G(s) vanishes as s -> infinity";
constexpr const char* kClosedLoopAxis =
    "a closed-loop pole lies on the imaginary axis: the Nyquist curve passes through -1";

const Refused kRefused[] = {
    // Stable gain range.
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,1]})",
     "the closed loop is stable for every large gain (no upper limit)"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,0,1]})",
     "the closed loop is unstable for every positive gain"},
    {"ctrl_stable_gain_range", R"({"num":[-4,-1,-5],"den":[1,8,1]})",
     "the stable gains form more than one interval"},
    // (s + 1)^4 + K (s^2 + 2e-18 s + 2) is stable for K < 4 and again from 1e18 on (Routh's array
    // on the exact polynomial). Read at the nearest doubles of the crossings beside the zeros
    // -1e-18 +- j sqrt(2), where the ratio D / N turns by half a turn, the range ended at 4.
    {"ctrl_stable_gain_range", R"({"num":[1,2e-18,2],"den":[1,4,6,4,1]})",
     "the stable gains form more than one interval"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,1,2,1,1,1]})", kRepeatedCrossing},
    {"ctrl_stable_gain_range", R"({"num":[1,2,3,4],"den":[1,3,2]})", kImproper},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})",
     "den needs between 1 and 9 entries"},
    {"ctrl_stable_gain_range", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})",
     "num needs between 1 and 9 entries"},
    {"ctrl_stable_gain_range", R"({"num":[0],"den":[1,1]})", "the numerator must not be zero"},
    // The closed loop (1 - 2K)s + 1 is stable for K < 0.5, where its pole leaves through infinity,
    // and (1 - K)s + 1 likewise below K = 1: no imaginary-axis crossing ends the range.
    {"ctrl_stable_gain_range", R"({"num":[-2,0],"den":[1,1]})", kEndsAtInfinity},
    {"ctrl_stable_gain_range", R"({"num":[-1,0],"den":[1,1]})", kEndsAtInfinity},
    // (2K - 1)s + 1 is stable above K = 0.5 without end.
    {"ctrl_stable_gain_range", R"({"num":[2,0],"den":[-1,1]})",
     "the closed loop is stable for every large gain (no upper limit)"},

    // Stability margins.
    {"ctrl_stability_margins", R"({"num":[1],"den":[1,1]})",
     "|L(jw)| never crosses 1: the phase margin is not defined"},
    {"ctrl_stability_margins", R"({"num":[1],"den":[1,2,1]})",
     "|L(jw)| never crosses 1: the phase margin is not defined"},
    {"ctrl_stability_margins", R"({"num":[2],"den":[1,1]})",
     "the phase never crosses -180 degrees: the gain margin is infinite"},
    {"ctrl_stability_margins", R"({"num":[-10],"den":[1,3,2,0]})",
     "the phase never crosses -180 degrees: the gain margin is infinite"},
    {"ctrl_stability_margins", R"({"num":[0.5],"den":[1,0.1,1]})",
     "the loop needs exactly one gain crossover (|L(jw)| = 1) for this capability"},
    {"ctrl_stability_margins", R"({"num":[3,-1,5],"den":[1,0,5,5,2]})",
     "the loop needs exactly one phase crossover for this capability"},
    {"ctrl_stability_margins", R"({"num":[2,-1],"den":[1,0,4]})",
     "the transfer function has a pole at this point"},
    {"ctrl_stability_margins", R"({"num":[1,2,3,4],"den":[1,3,2]})", kImproper},

    // Routh-Hurwitz: special cases inside the array and at its foot, degenerate and oversized lists.
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,2,1,2]})", kZeroHeadInside},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,0,3,4]})", kZeroHeadInside},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,0,1]})", kZeroHeadInside},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,0.5,0.25,0.125]})", kZeroHeadInside},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,2,3,0]})", kZeroHeadLast},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,0]})", kZeroHeadLast},
    {"ctrl_routh_hurwitz", R"({"coefficients":[1,1,0]})", kZeroHeadLast},
    {"ctrl_routh_hurwitz", R"({"coefficients":[0,5]})", "give a polynomial of degree 1 or more"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[0,0]})", "give a polynomial of degree 1 or more"},
    {"ctrl_routh_hurwitz", R"({"coefficients":[0,0,0,0]})", "give a polynomial of degree 1 or more"},
    // A head below the normal doubles formed from normal coefficients: its sign is counted, so it
    // is never shown as 0.0 beside the others (1e-200, 1, -1e-400, 1e-200).
    {"ctrl_routh_hurwitz", R"({"coefficients":[1e-200,1,0,1e-200]})", kOutOfRange},

    // Jury.
    {"ctrl_jury_test", R"({"coefficients":[1,0,1]})", kJurySingular},
    {"ctrl_jury_test", R"({"coefficients":[1,-1.5,0.5]})", kJurySingular},
    {"ctrl_jury_test", R"({"coefficients":[1,1]})", kJurySingular},
    {"ctrl_jury_test", R"({"coefficients":[1,-1]})", kJurySingular},
    {"ctrl_jury_test", R"({"coefficients":[0,1]})", "give a polynomial of degree 1 or more"},
    {"ctrl_jury_test", R"({"coefficients":[0,0,0]})", "give a polynomial of degree 1 or more"},

    // Sensitivity peak.
    {"ctrl_sensitivity_peak", R"({"num":[10],"den":[1,3,2,0]})", "the closed loop must be stable"},
    {"ctrl_sensitivity_peak", R"({"num":[6],"den":[1,3,2,0]})", "the closed loop must be stable"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,0,0]})", "the closed loop must be stable"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,1]})",
     "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[1,0]})",
     "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"},
    // Ms = 1 / (1 - 0.998e-9), above 1 but within the margin.
    {"ctrl_sensitivity_peak", R"({"num":[-0.998e-9],"den":[1,1]})",
     "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"},
    {"ctrl_sensitivity_peak", R"({"num":[1,1],"den":[1,1]})", kNotStrictlyProper},
    {"ctrl_sensitivity_peak", R"({"num":[0],"den":[1,1]})", "the numerator must not be zero"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[0,0]})", "the denominator must not be zero"},
    {"ctrl_sensitivity_peak", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_sensitivity_peak", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})",
     "num needs between 1 and 9 entries"},

    // Nyquist.
    {"ctrl_nyquist", R"({"num":[1],"den":[1,0,1]})", kOpenLoopAxis},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1,0]})", kOpenLoopAxis},
    // Poles -5e-11 +- j lie within the axis band although they are strictly stable.
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1e-10,1]})", kOpenLoopAxis},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,6,11,6],"K":60})", kClosedLoopAxis},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,-2],"K":2})", kClosedLoopAxis},
    // D + K N loses its leading term: 1 + K G(s) vanishes at s = infinity.
    {"ctrl_nyquist", R"({"num":[1,0],"den":[1,1],"K":-1})", kNotWellPosed},
    {"ctrl_nyquist", R"({"num":[2,3,1],"den":[1,4,5],"K":-0.5})", kNotWellPosed},
    {"ctrl_nyquist", R"({"num":[3,1],"den":[1,1],"K":-0.3333333333333333})", kNotWellPosed},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1],"K":0})", "K must not be zero"},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1],"K":-0.0})", "K must not be zero"},
    {"ctrl_nyquist", R"({"num":[1,0,0],"den":[1,1]})", kImproper},
    {"ctrl_nyquist", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})", "den needs between 1 and 9 entries"},

    // H-infinity norm.
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,-1]})", "the system must be stable"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,0]})", "the system must be stable"},
    {"ctrl_hinf_norm", R"({"num":[1,0],"den":[1,1]})", "the peak gain is approached only as w -> infinity"},
    {"ctrl_hinf_norm", R"({"num":[1.000001,1],"den":[1,1]})",
     "the peak gain is approached only as w -> infinity"},
    {"ctrl_hinf_norm", R"({"num":[0,1,0],"den":[1,1]})", "the peak gain is approached only as w -> infinity"},
    {"ctrl_hinf_norm", R"({"num":[1,0,0],"den":[1,1]})", kImproper},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1]})", "den needs between 1 and 9 entries"},

    // Bandwidth.
    {"ctrl_bandwidth", R"({"num":[1],"den":[1,-1]})", "the system must be stable"},
    {"ctrl_bandwidth", R"({"num":[1],"den":[1,0]})", "the system must be stable"},
    {"ctrl_bandwidth", R"({"num":[1,0],"den":[1,2,1]})", "the DC gain is zero"},
    {"ctrl_bandwidth", R"({"num":[1,1],"den":[1,1]})", kNotStrictlyProper},
    {"ctrl_bandwidth", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})", "num needs between 1 and 9 entries"},

    // Bode point.
    {"ctrl_bode_point", R"({"num":[1],"den":[1,0,4],"w":2})",
     "the transfer function has a pole at this point"},
    {"ctrl_bode_point", R"({"num":[1,0,1],"den":[1,2,3],"w":1})", "G(jw) is zero at this frequency"},
    {"ctrl_bode_point", R"({"num":[1],"den":[1,1],"w":0})", "w must be positive"},
    {"ctrl_bode_point", R"({"num":[1],"den":[1,1],"w":-1})", "w must be positive"},
    {"ctrl_bode_point", R"({"num":[1,0,0],"den":[1,1],"w":1})", kImproper},
    {"ctrl_bode_point", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1],"w":1})",
     "den needs between 1 and 9 entries"},

    // First-order lag.
    {"ctrl_first_order_freq", R"({"K":10,"tau":1,"w":-1})", "w must be zero or positive"},
    {"ctrl_first_order_freq", R"({"K":-1,"tau":1,"w":1})", "K must be positive"},
    {"ctrl_first_order_freq", R"({"K":10,"tau":0,"w":1})", "tau must be positive"},
    // A magnitude that underflows to zero is out of range, as one below the normal floats is.
    {"ctrl_first_order_freq", R"({"K":1e-300,"tau":1e100,"w":1e50})", kOutOfRange},

    // Finite inputs whose floating-point work overflows or underflows into a division by zero:
    // refused, never failed as a defect.
    // A magnitude below the normal floats has no digits left for its decibels.
    {"ctrl_first_order_freq", R"({"K":1e-300,"tau":1,"w":1e10})", kOutOfRange},
    {"ctrl_stable_gain_range", R"({"num":[2.3e-308],"den":[4,2.3e-308,1e154,-5]})", kOutOfRange},
    // The loop's crossing polynomials reach 1e600, which exact sums keep: D + K N has the root 0
    // at every gain.
    {"ctrl_stable_gain_range", R"({"num":[1e300,0],"den":[-5.472129,4.51,8.6,1.49,1.53,0,0]})",
     "the closed loop is unstable for every positive gain"},
    // 1 / (s + 1) written with coefficients of 1e-200, whose squares leave the float range: the
    // stationary points are searched on copies scaled by powers of two, and |S| = |s + 1| / |s + 2|
    // stays below 1.
    {"ctrl_sensitivity_peak", R"({"num":[1e-200],"den":[1e-200,1e-200]})",
     "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"},
};

TEST(StabilityFrequencyAnswers, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// At the critical gain both crossovers fall at the irrational sqrt(2), where |L| = 1 and the phase
// is -180 degrees: the margins are taken at the exact crossing, so they are exactly 1 and 0 and
// show so (no ball decides an exact 0 but by falling below the doubles, which it does).
TEST(StabilityFrequencyAnswers, MarginsAtTheCriticalGain) {
  const Value answer = solve("ctrl_stability_margins", R"({"num":[6],"den":[1,3,2,0]})");
  ASSERT_EQ(text_of(answer, "outcome"), "SOLVED");
  const Value values = values_of(answer);
  EXPECT_EQ(*values.find("gm")->to_double(), 1.0);
  EXPECT_EQ(*values.find("w_pc")->to_double(), 1.41421356237);
  EXPECT_EQ(*values.find("w_gc")->to_double(), 1.41421356237);
  EXPECT_EQ(*values.find("gm_db")->to_double(), 0.0);
  EXPECT_EQ(*values.find("pm_deg")->to_double(), 0.0);
}

// Inputs that the engine's typing never lets through still meet the bodies' own checks.
TEST(StabilityFrequencyAnswers, BodiesCheckWhatTheEngineWouldHaveTyped) {
  using ob::rt::TypedInput;
  using ob::rt::Vector;
  const RefusedDirectly cases[] = {
      {"ctrl_nyquist",
       {{"num", TypedInput(Vector{1})}, {"den", TypedInput(Vector{1, 1})}, {"K", TypedInput(true)}},
       "K must be a finite number"},
      {"ctrl_bode_point",
       {{"num", TypedInput(Vector{1})},
        {"den", TypedInput(Vector{1, 1})},
        {"w", TypedInput(std::string("1"))}},
       "w must be a finite number"},
      {"ctrl_routh_hurwitz",
       {{"coefficients", TypedInput(Vector{1})}},
       "coefficients needs between 2 and 12 entries"},
      {"ctrl_jury_test",
       {{"coefficients", TypedInput(Vector{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5})}},
       "coefficients needs between 2 and 12 entries"},
      // Heads below the normal doubles (typed, they are refused by name): each sign is counted,
      // so none is shown as 0.0 beside the others, at the foot or inside the column.
      {"ctrl_routh_hurwitz", {{"coefficients", TypedInput(Vector{1, 6, 11, -1e-310})}}, kOutOfRange},
      {"ctrl_routh_hurwitz", {{"coefficients", TypedInput(Vector{1, -1e-310, 1})}}, kOutOfRange},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace stability_frequency_test
