// Second-order specifications (overshoot, peak time, the figures of a pole location, the poles
// for given specifications), second-order parameters of a denominator and of a
// mass-spring-damper, and second-order identification end to end through the engine's JSON
// solve entry.

#include <gtest/gtest.h>

#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"

namespace second_order_specs_identification_test {

using namespace ob::capability_tests;
using ob::rt::TypedInput;

const Solved kSolved[] = {
    // Overshoot: each output rounded from its own unrounded value (the angle is 60.00000000000001).
    {"ctrl_percent_overshoot", R"({"zeta":0.5})",
     R"({"PO":16.3033534822,"Mp":0.163033534822,"pole_angle_deg":60.0})"},
    {"ctrl_percent_overshoot", R"({"zeta":0.7})",
     R"({"PO":4.59879102603,"Mp":0.0459879102603,"pole_angle_deg":45.5729959992})"},
    {"ctrl_percent_overshoot", R"({"zeta":0})", R"({"PO":100.0,"Mp":1.0,"pole_angle_deg":90.0})"},
    {"ctrl_peak_time", R"({"zeta":0.6,"wn":5})", R"({"Tp":0.785398163397,"wd":4.0})"},
    {"ctrl_peak_time", R"({"zeta":0,"wn":2})", R"({"Tp":1.57079632679,"wd":2.0})"},
    {"ctrl_peak_time", R"({"zeta":0,"wn":3})", R"({"Tp":1.0471975512,"wd":3.0})"},
    // From the pole location; sigma 3, wd 4 has the overshoot of zeta 0.6.
    {"ctrl_second_order_from_poles", R"({"sigma":3,"wd":4})",
     R"({"wn":5.0,"zeta":0.6,"Tp":0.785398163397,"Ts":1.33333333333,"PO":9.47802248422})"},
    {"ctrl_percent_overshoot", R"({"zeta":0.6})",
     R"({"PO":9.47802248422,"Mp":0.0947802248422,"pole_angle_deg":53.1301023542})"},
    {"ctrl_second_order_from_poles", R"({"sigma":2,"wd":2})",
     R"({"wn":2.82842712475,"zeta":0.707106781187,"Tp":1.57079632679,"Ts":2.0,"PO":4.32139182638})"},
    // Design from specifications; the overshoot inverted from its rounded 16.3 % reads 0.500000000001.
    {"ctrl_specs_to_poles", R"({"OS":0.163033534821,"Ts":2})",
     R"({"zeta":0.500000000001,"wn":3.99999999999,"sigma":2.0,"wd":3.46410161513,"char_poly":[1.0,4.0,16.0]})"},
    {"ctrl_specs_to_poles", R"({"OS":0.1,"Ts":1})",
     R"({"zeta":0.591155033799,"wn":6.76641451278,"sigma":4.0,"wd":5.45750541537,"char_poly":[1.0,8.0,45.7843653588]})"},
    // A tiny overshoot puts zeta near 1, where wn sqrt(1 - zeta^2) read wd 0.141812093068.
    {"ctrl_specs_to_poles", R"({"OS":7.34179e-274,"Ts":0.140898})",
     R"({"zeta":0.999987523922,"wn":28.3896854812,"sigma":28.3893312893,"wd":0.141812093067,"char_poly":[1.0,56.7786625786,805.974241723]})"},
    // Parameters of a denominator: K absent gives unit DC gain, a given K is divided by a0.
    {"ctrl_second_order_params", R"({"den":[1,4,25]})",
     R"({"wn":5.0,"zeta":0.4,"sigma":2.0,"wd":4.58257569496,"damping":"underdamped","dc_gain":1.0})"},
    {"ctrl_second_order_params", R"({"den":[2,12,50],"K":50})",
     R"({"wn":5.0,"zeta":0.6,"sigma":3.0,"wd":4.0,"damping":"underdamped","dc_gain":1.0})"},
    {"ctrl_second_order_params", R"({"den":[-1,-4,-25],"K":50})",
     R"({"wn":5.0,"zeta":0.4,"sigma":2.0,"wd":4.58257569496,"damping":"underdamped","dc_gain":-2.0})"},
    {"ctrl_second_order_params", R"({"den":[1,4,25],"K":0})",
     R"({"wn":5.0,"zeta":0.4,"sigma":2.0,"wd":4.58257569496,"damping":"underdamped","dc_gain":0.0})"},
    // The discriminant exactly zero in floating point snaps zeta to 1.0.
    {"ctrl_second_order_params", R"({"den":[1,2,1]})",
     R"({"wn":1.0,"zeta":1.0,"sigma":1.0,"wd":0.0,"damping":"critically damped","dc_gain":1.0})"},
    // No snap: the class and wd come from the unrounded zeta 0.99999999999999, which reads 1.0.
    {"ctrl_second_order_params", R"({"den":[1,1.99999999999998,1]})",
     R"({"wn":1.0,"zeta":1.0,"sigma":1.0,"wd":1.41364827462e-07,"damping":"underdamped","dc_gain":1.0})"},
    // No snap, and zeta = 1 / sqrt(1 + 2^-52) rounds to 1.0: the poles -1 +- 2^-26 j are a pair,
    // underdamped with wd = 2^-26, not critically damped.
    {"ctrl_second_order_params", R"({"den":[1,2,1.0000000000000002]})",
     R"({"wn":1.0,"zeta":1.0,"sigma":1.0,"wd":1.49011611938e-08,"damping":"underdamped","dc_gain":1.0})"},
    {"ctrl_second_order_params", R"({"den":[1,0,4]})",
     R"({"wn":2.0,"zeta":0.0,"sigma":0.0,"wd":2.0,"damping":"undamped","dc_gain":1.0})"},
    {"ctrl_second_order_params", R"({"den":[1,10,4]})",
     R"({"wn":2.0,"zeta":2.5,"sigma":5.0,"wd":0.0,"damping":"overdamped","dc_gain":1.0})"},
    {"ctrl_mass_spring_damper", R"({"m":1,"c":2,"k":4})",
     R"({"wn":2.0,"zeta":0.5,"wd":1.73205080757,"dc_gain":0.25,"damping":"underdamped"})"},
    {"ctrl_mass_spring_damper", R"({"m":2,"c":8,"k":8})",
     R"({"wn":2.0,"zeta":1.0,"wd":0.0,"dc_gain":0.125,"damping":"critically damped"})"},
    {"ctrl_mass_spring_damper", R"({"m":1,"c":0,"k":4})",
     R"({"wn":2.0,"zeta":0.0,"wd":2.0,"dc_gain":0.25,"damping":"undamped"})"},
    // Both sides of the discriminant overflow (or fall to 0) as floats: their equality says
    // nothing, and the exact discriminant decides the class.
    {"ctrl_mass_spring_damper", R"({"m":1e300,"c":1e200,"k":1e300})",
     R"({"wn":1.0,"zeta":5e-101,"wd":1.0,"dc_gain":1e-300,"damping":"underdamped"})"},
    {"ctrl_mass_spring_damper", R"({"m":1e-200,"c":1e-200,"k":1e-200})",
     R"({"wn":1.0,"zeta":0.5,"wd":0.866025403784,"dc_gain":1e+200,"damping":"underdamped"})"},
    {"ctrl_mass_spring_damper", R"({"m":1e-200,"c":2e-200,"k":1e-200})",
     R"({"wn":1.0,"zeta":1.0,"wd":0.0,"dc_gain":1e+200,"damping":"critically damped"})"},
    {"ctrl_second_order_params", R"({"den":[1,1e155,1e308]})",
     R"({"wn":1e+154,"zeta":5.0,"sigma":5e+154,"wd":0.0,"damping":"overdamped","dc_gain":1.0})"},
    // Squares, quotients and products of the coefficients that leave the float range, where
    // every result is within it (these were refused as out of range).
    {"ctrl_second_order_from_poles", R"({"sigma":1e-200,"wd":1e-200})",
     R"({"wn":1.41421356237e-200,"zeta":0.707106781187,"Tp":3.14159265359e+200,"Ts":4e+200,"PO":4.32139182638})"},
    {"ctrl_second_order_from_poles", R"({"sigma":1e200,"wd":1e200})",
     R"({"wn":1.41421356237e+200,"zeta":0.707106781187,"Tp":3.14159265359e-200,"Ts":4e-200,"PO":4.32139182638})"},
    {"ctrl_second_order_params", R"({"den":[1e-300,1,1e300]})",
     R"({"wn":1e+300,"zeta":0.5,"sigma":5e+299,"wd":8.66025403784e+299,"damping":"underdamped","dc_gain":1.0})"},
    {"ctrl_mass_spring_damper", R"({"m":1e-200,"c":1,"k":1e-200})",
     R"({"wn":1.0,"zeta":5e+199,"wd":0.0,"dc_gain":1e+200,"damping":"overdamped"})"},
    // k m overflows, where c / (2 sqrt(k m)) read 0 and "undamped".
    {"ctrl_mass_spring_damper", R"({"m":1e300,"c":1e15,"k":1e300})",
     R"({"wn":1.0,"zeta":5e-286,"wd":1.0,"dc_gain":1e-300,"damping":"underdamped"})"},
    // Identification.
    {"ctrl_log_decrement", R"({"x1":1,"xn":0.5,"n":1})", R"({"delta":0.69314718056,"zeta":0.109652580999})"},
    {"ctrl_log_decrement", R"({"x1":4,"xn":1,"n":3})", R"({"delta":0.462098120373,"zeta":0.0733471041142})"},
    // x1 / xn overflows, its logarithm does not.
    {"ctrl_log_decrement", R"({"x1":1e300,"xn":1e-300,"n":1})",
     R"({"delta":1381.5510558,"zeta":0.999989658367})"},
    {"ctrl_log_decrement", R"({"x1":6.5e264,"xn":9.3e-137,"n":41})",
     R"({"delta":22.5116685382,"zeta":0.963186782827})"},
    {"ctrl_identify_second_order", R"({"y_peak":1.163033534821,"y_final":1,"t_peak":0.906899682118})",
     R"({"K":1.0,"PO":16.3033534821,"zeta":0.500000000001,"wn":4.0})"},
    {"ctrl_identify_second_order", R"({"y_peak":1.163033534821,"y_final":1,"t_peak":0.906899682118,"A":1})",
     R"({"K":1.0,"PO":16.3033534821,"zeta":0.500000000001,"wn":4.0})"},
    {"ctrl_identify_second_order", R"({"y_peak":12.5,"y_final":10,"t_peak":1.2,"A":2})",
     R"({"K":5.0,"PO":25.0,"zeta":0.403712751943,"wn":2.86155266429})"},
    // Settling below zero: the peak lies further from zero on the same side.
    {"ctrl_identify_second_order", R"({"y_peak":-1.2,"y_final":-1,"t_peak":1,"A":-1})",
     R"({"K":1.0,"PO":20.0,"zeta":0.455949810769,"wn":3.52985761683})"},
};

TEST(SecondOrderSpecsAndIdentification, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

const Refused kRefused[] = {
    {"ctrl_percent_overshoot", R"({"zeta":1})", "overshoot needs an underdamped system: 0 <= zeta < 1"},
    {"ctrl_percent_overshoot", R"({"zeta":1.2})", "overshoot needs an underdamped system: 0 <= zeta < 1"},
    {"ctrl_percent_overshoot", R"({"zeta":-0.1})", "zeta must be zero or positive"},
    // Both input checks come before the underdamped test.
    {"ctrl_peak_time", R"({"zeta":1,"wn":5})", "a peak needs an underdamped system: 0 <= zeta < 1"},
    {"ctrl_peak_time", R"({"zeta":1.2,"wn":0})", "wn must be positive"},
    {"ctrl_peak_time", R"({"zeta":-1,"wn":0})", "zeta must be zero or positive"},
    {"ctrl_second_order_from_poles", R"({"sigma":-3,"wd":4})", "sigma must be positive"},
    {"ctrl_second_order_from_poles", R"({"sigma":0,"wd":4})", "sigma must be positive"},
    {"ctrl_second_order_from_poles", R"({"sigma":3,"wd":0})", "wd must be positive"},
    {"ctrl_specs_to_poles", R"({"OS":0,"Ts":2})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_specs_to_poles", R"({"OS":1,"Ts":2})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_specs_to_poles", R"({"OS":10,"Ts":2})", "the overshoot must lie strictly between 0 and 100 %"},
    {"ctrl_specs_to_poles", R"({"OS":0.1,"Ts":-1})", "Ts must be positive"},
    {"ctrl_specs_to_poles", R"({"OS":-0.5,"Ts":-1})", "Ts must be positive"},
    {"ctrl_second_order_params", R"({"den":[0,4,25]})", "the s^2 coefficient must not be zero"},
    {"ctrl_second_order_params", R"({"den":[-0.0,4,25]})", "the s^2 coefficient must not be zero"},
    {"ctrl_second_order_params", R"({"den":[1,4,-25]})",
     "the polynomial must be s^2 + 2 zeta wn s + wn^2 with wn^2 > 0 and zeta >= 0"},
    {"ctrl_second_order_params", R"({"den":[1,4,0]})",
     "the polynomial must be s^2 + 2 zeta wn s + wn^2 with wn^2 > 0 and zeta >= 0"},
    {"ctrl_second_order_params", R"({"den":[1,-4,25]})",
     "the polynomial must be s^2 + 2 zeta wn s + wn^2 with wn^2 > 0 and zeta >= 0"},
    {"ctrl_mass_spring_damper", R"({"m":0,"c":2,"k":4})", "m must be positive"},
    {"ctrl_mass_spring_damper", R"({"m":1,"c":-1,"k":4})", "c must be zero or positive"},
    {"ctrl_mass_spring_damper", R"({"m":1,"c":2,"k":0})", "k must be positive"},
    // The count is tested before the order of the peaks.
    {"ctrl_log_decrement", R"({"x1":1,"xn":2,"n":1})", "the later peak must be smaller"},
    {"ctrl_log_decrement", R"({"x1":1,"xn":1,"n":1})", "the later peak must be smaller"},
    {"ctrl_log_decrement", R"({"x1":1,"xn":0,"n":1})", "xn must be positive"},
    {"ctrl_log_decrement", R"({"x1":-1,"xn":0,"n":1})", "x1 must be positive"},
    {"ctrl_identify_second_order", R"({"y_peak":0.9,"y_final":1,"t_peak":1})",
     "the peak must exceed the final value by less than 100 %"},
    {"ctrl_identify_second_order", R"({"y_peak":2,"y_final":1,"t_peak":1})",
     "the peak must exceed the final value by less than 100 %"},
    {"ctrl_identify_second_order", R"({"y_peak":1.2,"y_final":1,"t_peak":1,"A":0})",
     "the step size and the final value must not be zero"},
    {"ctrl_identify_second_order", R"({"y_peak":1.2,"y_final":0,"t_peak":1})",
     "the step size and the final value must not be zero"},
    {"ctrl_identify_second_order", R"({"y_peak":1.2,"y_final":1,"t_peak":0,"A":0})",
     "t_peak must be positive"},
    // Finite inputs whose figures leave the float range: refused, never answered as an internal
    // error nor shown with empty values.
    {"ctrl_peak_time", R"({"zeta":0.9999999999,"wn":2.3e-308})", kOutOfRange},
    {"ctrl_specs_to_poles", R"({"OS":0.1,"Ts":2.3e-308})", kOutOfRange},
    {"ctrl_identify_second_order", R"({"y_peak":1.001,"y_final":1,"t_peak":2.3e-308})", kOutOfRange},
    // An overshoot of about 1e-965 % (and e^(-1000 pi) %) is no zero, only below the doubles.
    {"ctrl_percent_overshoot", R"({"zeta":0.999999})", kOutOfRange},
    {"ctrl_second_order_from_poles", R"({"sigma":1000,"wd":1})", kOutOfRange},
};

TEST(SecondOrderSpecsAndIdentification, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// What the engine's typing never lets through still meets the bodies' own checks, in order.
TEST(SecondOrderSpecsAndIdentification, BodiesCheckWhatTheEngineWouldHaveTyped) {
  const RefusedDirectly cases[] = {
      {"ctrl_percent_overshoot", {{"zeta", TypedInput(true)}}, "zeta must be a finite number"},
      {"ctrl_specs_to_poles",
       {{"OS", TypedInput(false)}, {"Ts", TypedInput(2.0)}},
       "OS must be a finite number"},
      {"ctrl_mass_spring_damper",
       {{"m", TypedInput(1.0)}, {"c", TypedInput(true)}, {"k", TypedInput(4.0)}},
       "c must be a finite number"},
      // K is read only after every test on den: the polynomial's refusal wins.
      {"ctrl_second_order_params",
       {{"den", TypedInput(ob::rt::Vector{1, 4, -25})}, {"K", TypedInput(true)}},
       "the polynomial must be s^2 + 2 zeta wn s + wn^2 with wn^2 > 0 and zeta >= 0"},
      {"ctrl_second_order_params",
       {{"den", TypedInput(ob::rt::Vector{1, 4, 25})}, {"K", TypedInput(true)}},
       "K must be a finite number"},
      {"ctrl_second_order_params",
       {{"den", TypedInput(ob::rt::Vector{1, 4})}},
       "den needs between 3 and 3 entries"},
      // n below 1 is refused before the order of the peaks is looked at.
      {"ctrl_log_decrement",
       {{"x1", TypedInput(1.0)}, {"xn", TypedInput(2.0)}, {"n", TypedInput(std::int64_t{0})}},
       "n must be at least 1"},
      {"ctrl_identify_second_order",
       {{"y_peak", TypedInput(1.2)},
        {"y_final", TypedInput(1.0)},
        {"t_peak", TypedInput(1.0)},
        {"A", TypedInput(true)}},
       "A must be a finite number"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace second_order_specs_identification_test
