// Settling and rise times of a second-order system, the step response of a transfer function and
// of a standard second-order system, and the initial-value theorem end to end through the
// engine's JSON solve entry.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "runtime/typed_input.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace second_order_time_response_test {

using namespace ob::capability_tests;
using ob::rt::TypedInput;

const Solved kSolved[] = {
    // Rule-of-thumb settling time; 2e-2 is the same double as 0.02, a missing band is 0.02.
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4})",
     R"({"Ts":2.0,"Ts_envelope":2.02793202083,"time_constant":0.5})"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":0.02})",
     R"({"Ts":2.0,"Ts_envelope":2.02793202083,"time_constant":0.5})"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":2e-2})",
     R"({"Ts":2.0,"Ts_envelope":2.02793202083,"time_constant":0.5})"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":0.05})",
     R"({"Ts":1.5,"Ts_envelope":1.56978665489,"time_constant":0.5})"},
    // Rise times: the closed form and the two halving searches up to the first peak.
    {"ctrl_rise_time_second", R"({"zeta":0.5,"wn":1})",
     R"({"Tr_0_100":2.41839915231,"Tr_10_90":1.63757294733,"t10":0.488229295807,"t90":2.12580224314})"},
    {"ctrl_rise_time_second", R"({"zeta":0.7,"wn":10})",
     R"({"Tr_0_100":0.328532848418,"Tr_10_90":0.212620186971,"t10":0.0504835145754,"t90":0.263103701546})"},
    {"ctrl_rise_time_second", R"({"zeta":0.999,"wn":1})",
     R"({"Tr_0_100":69.265382469,"Tr_10_90":3.35296097087,"t10":0.531717348794,"t90":3.88467831966})"},
    // Exact settling time: the last extremum outside the band and the band crossing after it.
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1})", R"({"Ts":8.07634897393,"last_extremum":2})"},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.02})",
     R"({"Ts":8.07634897393,"last_extremum":2})"},
    // Even the first peak lies inside the band: the rising crossing of 0.98.
    {"ctrl_true_settling_time", R"({"zeta":0.9,"wn":1,"band":0.02})",
     R"({"Ts":4.69959698909,"last_extremum":0})"},
    // Bands just below and just above the first peak's deviation.
    // Just after the flat first peak the band's last bit moves Ts by about 4e-10, and a response
    // rounded to doubles before its comparison with the band by 3e-11: the crossing is
    // 3.6276013969577 (mpmath, 60 digits), found on the signs of the exact differences.
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.163033534821})",
     R"({"Ts":3.62760139696,"last_extremum":1})"},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.1630335348216})",
     R"({"Ts":1.97056050187,"last_extremum":0})"},
    // The band equal, to the last bit, to the first peak's computed deviation: that extremum
    // counts as inside, so the first estimate 1 is corrected down to 0.
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.16303353482158048})",
     R"({"Ts":1.97056050187,"last_extremum":0})"},
    // A band a hair above the 55th extremum's exact deviation (the rounded exp(-sigma 55 T) lies
    // above it): the 55th is inside, and the band is met before it, after the 54th.
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":4.734040465288866e-44})",
     R"({"Ts":197.860891839,"last_extremum":54})"},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.49})",
     R"({"Ts":1.31242362084,"last_extremum":0})"},
    {"ctrl_true_settling_time", R"({"zeta":0.1,"wn":1,"band":0.02})",
     R"({"Ts":38.3832804869,"last_extremum":12})"},
    {"ctrl_true_settling_time", R"({"zeta":0.001,"wn":1})", R"({"Ts":3911.32322898,"last_extremum":1245})"},
    // Narrow bands: |y - 1| is met where it is far below the rounding of y itself.
    {"ctrl_true_settling_time", R"({"zeta":0.268817976165,"wn":0.004708,"band":2.61327e-12})",
     R"({"Ts":20968.6846061,"last_extremum":30})"},
    {"ctrl_true_settling_time", R"({"zeta":0.0563043,"wn":702.427,"band":8.22521e-11})",
     R"({"Ts":0.587051061331,"last_extremum":131})"},
    // Step response of num/den from the exponential of the augmented canonical realisation.
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":1})", R"({"y":0.632120558829})"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":2})", R"({"y":0.864664716763})"},
    {"ctrl_step_response", R"({"num":[4],"den":[1,2,4],"t":1})", R"({"y":0.849425634854})"},
    {"ctrl_step_response", R"({"num":[3],"den":[1,1],"t":1,"A":2})", R"({"y":3.79272335297})"},
    {"ctrl_step_response", R"({"num":[3],"den":[1,1],"t":1,"A":0})", R"({"y":0.0})"},
    {"ctrl_step_response", R"({"num":[2],"den":[2,4,8],"t":1,"A":-1.5})", R"({"y":-0.31853461307})"},
    {"ctrl_step_response", R"({"num":[1,2,3],"den":[1,4,6,4,1],"t":3})", R"({"y":1.50638794896})"},
    // At t = 0 only the direct term shows.
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":0})", R"({"y":0.0})"},
    {"ctrl_step_response", R"({"num":[1,0],"den":[1,1],"t":0})", R"({"y":1.0})"},
    {"ctrl_step_response", R"({"num":[1,0],"den":[1,1],"t":1})", R"({"y":0.367879441171})"},
    // A double pole at -1e200 (|pole| t = 10), which the certified poles find exactly.
    {"ctrl_step_response", R"({"num":[1],"den":[1e-200,2,1e200],"t":1e-199})", R"({"y":9.99500600773e-201})"},
    {"ctrl_step_response", R"({"num":[1,2],"den":[1,3],"t":1})", R"({"y":0.683262356123})"},
    // Integrators: poles at the origin never meet the bound.
    {"ctrl_step_response", R"({"num":[1],"den":[1,0],"t":5})", R"({"y":5.0})"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,0,0],"t":2})", R"({"y":2.0})"},
    // |pole| t = 40 exactly passes.
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":40})", R"({"y":1.0})"},
    {"ctrl_step_response", R"({"num":[0,1],"den":[1,1],"t":1})", R"({"y":0.632120558829})"},
    // Coefficients whose canonical form overflows a double: the ring modulo the denominator is
    // formed in MPFR, so only a result beyond the double range is refused.
    {"ctrl_step_response", R"({"num":[1e300],"den":[1e-300,1],"t":0})", R"({"y":0.0})"},
    {"ctrl_step_response", R"({"num":[1e300],"den":[1e-300,1],"t":1e-299})", R"({"y":9.9995460007e+299})"},
    // Initial value and slope by two steps of long division.
    {"ctrl_initial_value_theorem", R"({"num":[2,3],"den":[1,5,6]})", R"({"y0":2.0,"dy0":-7.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[4],"den":[1,2,4]})", R"({"y0":0.0,"dy0":4.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[1],"den":[1,3]})", R"({"y0":1.0,"dy0":-3.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[1],"den":[-1,-3]})", R"({"y0":-1.0,"dy0":3.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[2,3],"den":[2,5,6]})", R"({"y0":1.0,"dy0":-1.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[3,3],"den":[1,5,6]})", R"({"y0":3.0,"dy0":-12.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[1],"den":[1,0,0,0]})", R"({"y0":0.0,"dy0":0.0})"},
    {"ctrl_initial_value_theorem", R"({"num":[0,2,3],"den":[1,5,6]})", R"({"y0":2.0,"dy0":-7.0})"},
    // Standard second-order step, each damping case; the error is K (1 - u), not K - y.
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":1})",
     R"({"y":0.849425634854,"error":0.150574365146})"},
    {"ctrl_second_order_step", R"({"zeta":1,"wn":1,"t":2})", R"({"y":0.59399415029,"error":0.40600584971})"},
    {"ctrl_second_order_step", R"({"zeta":2,"wn":1,"t":1,"K":3})",
     R"({"y":0.533209728295,"error":2.46679027171})"},
    {"ctrl_second_order_step", R"({"zeta":0,"wn":1,"t":1})",
     R"({"y":0.459697694132,"error":0.540302305868})"},
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":0,"K":3})", R"({"y":0.0,"error":3.0})"},
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":1,"K":-2})",
     R"({"y":-1.69885126971,"error":-0.301148730292})"},
    // Only wn t matters.
    {"ctrl_second_order_step", R"({"zeta":2,"wn":2,"t":1,"K":3})",
     R"({"y":1.10891993317,"error":1.89108006683})"},
    {"ctrl_second_order_step", R"({"zeta":2,"wn":1,"t":2,"K":3})",
     R"({"y":1.10891993317,"error":1.89108006683})"},
};

TEST(SecondOrderTimeResponse, WorkedExamplesAndEdgeCasesGiveTheDocumentedValues) {
  for (const Solved& c : kSolved) expect_solved(c);
}

const Refused kRefused[] = {
    // Input checks come before the conditions: zeta, wn, band, then damping, then band range.
    {"ctrl_settling_time", R"({"zeta":2,"wn":-1})", "wn must be positive"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":0})", "wn must be positive"},
    {"ctrl_settling_time", R"({"zeta":1,"wn":4})",
     "the settling-time rule is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_settling_time", R"({"zeta":0,"wn":4})",
     "the settling-time rule is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_settling_time", R"({"zeta":-0.5,"wn":4})",
     "the settling-time rule is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_settling_time", R"({"zeta":1.5,"wn":4,"band":0.1})",
     "the settling-time rule is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":0.1})",
     "the rule of thumb is stated for a 2 % or a 5 % band"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":0.020001})",
     "the rule of thumb is stated for a 2 % or a 5 % band"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":2})",
     "the rule of thumb is stated for a 2 % or a 5 % band"},
    {"ctrl_settling_time", R"({"zeta":0.5,"wn":4,"band":5})",
     "the rule of thumb is stated for a 2 % or a 5 % band"},
    {"ctrl_rise_time_second", R"({"zeta":1,"wn":1})",
     "the rise-time formulas need an underdamped system: 0 < zeta < 1"},
    {"ctrl_rise_time_second", R"({"zeta":0,"wn":1})",
     "the rise-time formulas need an underdamped system: 0 < zeta < 1"},
    {"ctrl_rise_time_second", R"({"zeta":1.5,"wn":-1})", "wn must be positive"},
    {"ctrl_true_settling_time", R"({"zeta":1,"wn":1})",
     "this capability is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_true_settling_time", R"({"zeta":-0.5,"wn":1})",
     "this capability is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_true_settling_time", R"({"zeta":2,"wn":1,"band":0.7})",
     "this capability is for an underdamped system: 0 < zeta < 1"},
    {"ctrl_true_settling_time", R"({"zeta":2,"wn":-1,"band":0.7})", "wn must be positive"},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0.5})", "the band must lie between 0 and 50 %"},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":1,"band":0})", "the band must lie between 0 and 50 %"},
    // Transfer-function reading, in its order.
    {"ctrl_step_response", R"({"num":[1],"den":[0,0],"t":1})", "the denominator must not be zero"},
    {"ctrl_step_response", R"({"num":[0,0],"den":[1,1],"t":1})", "the numerator must not be zero"},
    {"ctrl_step_response", R"({"num":[1],"den":[0,5],"t":1})", "the denominator needs degree 1 or more"},
    {"ctrl_step_response", R"({"num":[1,2,3],"den":[1,3],"t":1})",
     "the transfer function must be proper (numerator degree at most the denominator's)"},
    {"ctrl_step_response", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1],"t":1})",
     "num needs between 1 and 9 entries"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,1,1,1,1,1,1,1,1,1],"t":1})",
     "den needs between 1 and 9 entries"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":-1})", "t must be zero or positive"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,1],"t":40.5})", "|pole| t is too large (limit 40)"},
    {"ctrl_step_response", R"({"num":[1],"den":[1,0,4],"t":20.5})", "|pole| t is too large (limit 40)"},
    {"ctrl_initial_value_theorem", R"({"num":[1,2],"den":[1,3]})",
     "the transfer function must be strictly proper (numerator degree below the denominator's)"},
    {"ctrl_initial_value_theorem", R"({"num":[1],"den":[0,5]})", "the denominator needs degree 1 or more"},
    {"ctrl_initial_value_theorem", R"({"num":[1,1,1,1,1,1,1,1,1,1],"den":[1,1]})",
     "num needs between 1 and 9 entries"},
    // Inputs are read in the order zeta, wn, t, K; K = 0 only after all four.
    {"ctrl_second_order_step", R"({"zeta":-0.5,"wn":2,"t":1})", "zeta must be zero or positive"},
    {"ctrl_second_order_step", R"({"zeta":-1,"wn":0,"t":1})", "zeta must be zero or positive"},
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":0,"t":1})", "wn must be positive"},
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":-1,"K":0})", "t must be zero or positive"},
    {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":1,"K":0})", "K must not be zero"},
    // Finite inputs whose figures leave the float range (a divisor that underflows to zero, a
    // quotient or product that overflows): refused, never answered as an internal error.
    {"ctrl_settling_time", R"({"zeta":1e-200,"wn":1e-200})", kOutOfRange},
    {"ctrl_rise_time_second", R"({"zeta":0.5,"wn":2.3e-308})", kOutOfRange},
    {"ctrl_true_settling_time", R"({"zeta":2.3e-308,"wn":1})", kOutOfRange},
    {"ctrl_true_settling_time", R"({"zeta":0.5,"wn":2.3e-308})", kOutOfRange},
    // The period overflows and 1 / band too: the count of periods to the band is inf / inf.
    {"ctrl_true_settling_time", R"({"zeta":0.9999999999999999,"wn":1e-300,"band":2.3e-308})", kOutOfRange},
    {"ctrl_step_response", R"({"num":[1e300],"den":[1e-10,0],"t":1})", kOutOfRange},
    {"ctrl_initial_value_theorem", R"({"num":[1e300],"den":[1e-300,1]})", kOutOfRange},
    {"ctrl_second_order_step", R"({"zeta":0,"wn":1,"t":3.141592653589793,"K":1e308})", kOutOfRange},
};

TEST(SecondOrderTimeResponse, RefusalsCarryTheirMessages) {
  for (const Refused& c : kRefused) expect_refused(c);
}

// Damping ratios below about 1e-16 make the first estimate of the extremum index so large that
// single steps of it no longer change the rounded deviation; the index is still found exactly,
// floor(ln(1/band) sqrt(1 - zeta^2) / (pi zeta)) of the doubles given, and quickly.
TEST(SecondOrderTimeResponse, ExactSettlingTimeEndsForTinyDampingRatios) {
  const auto start = ob::testing::ThreadCpuClock::now();
  expect_solved({"ctrl_true_settling_time", R"({"zeta":1e-19,"wn":1})",
                 R"({"Ts":3.91202300543e+19,"last_extremum":12452355976062039125})"});
  expect_solved({"ctrl_true_settling_time", R"({"zeta":1e-30,"wn":1})",
                 R"({"Ts":3.91202300543e+30,"last_extremum":1245235597606203777949485319328})"});
  expect_solved(
      {"ctrl_true_settling_time", R"({"zeta":1e-300,"wn":1})",
       R"({"Ts":3.91202300543e+300,"last_extremum":1245235597606203850518489640093261913859909850309918016680796218497830641046797303820265950927676598788633264923447748008582871404193073072452590120491690635374469129782605856620242181262257334955059864979646630440696120359251294951097857322176128314433672688150618403251326601701216072288952193124926})"});
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(5));
}

// What the engine's typing never lets through still meets the bodies' own checks.
TEST(SecondOrderTimeResponse, BodiesRefuseBoolsAsNumbers) {
  const RefusedDirectly cases[] = {
      {"ctrl_settling_time",
       {{"zeta", TypedInput(true)}, {"wn", TypedInput(4.0)}, {"band", TypedInput(0.02)}},
       "zeta must be a finite number"},
      {"ctrl_true_settling_time",
       {{"zeta", TypedInput(0.5)}, {"wn", TypedInput(1.0)}, {"band", TypedInput(false)}},
       "band must be a finite number"},
      {"ctrl_rise_time_second",
       {{"zeta", TypedInput(0.5)}, {"wn", TypedInput(true)}},
       "wn must be a finite number"},
      {"ctrl_second_order_step",
       {{"zeta", TypedInput(0.5)}, {"wn", TypedInput(2.0)}, {"t", TypedInput(1.0)}, {"K", TypedInput(true)}},
       "K must be a finite number"},
      {"ctrl_step_response",
       {{"num", TypedInput(ob::rt::Vector{1})},
        {"den", TypedInput(ob::rt::Vector{1, 1})},
        {"t", TypedInput(1.0)},
        {"A", TypedInput(true)}},
       "A must be a finite number"},
      // t before A.
      {"ctrl_step_response",
       {{"num", TypedInput(ob::rt::Vector{1})},
        {"den", TypedInput(ob::rt::Vector{1, 1})},
        {"t", TypedInput(-1.0)},
        {"A", TypedInput(true)}},
       "t must be zero or positive"},
  };
  for (const RefusedDirectly& c : cases) expect_refused_directly(c);
}

}  // namespace second_order_time_response_test
