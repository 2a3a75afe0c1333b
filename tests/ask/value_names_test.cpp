// Which input a number written in a question is a value of, by the words written with it: a label
// (a problem number, a loop tag, a count of poles, an order) is no input's; an input with a
// default, and a period, take a number only by their own name; a result's name, another
// quantity's (a rate, a corner frequency) and a second value for an input given already are
// doubted and named; a unit that is not the input's own is named beside the one it takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/pack.h"
#include "framework/model_record.h"
#include "json/writer.h"

namespace ob::ask::value_names {
namespace {

struct Case {
  const char* question;
  const char* outcome;
  const char* capability;
  const char* inputs;  // the opened inputs as JSON
  const char* named;   // a text the message holds ("" for none)
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const json::Value result = ask_question(control::model(), c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(result.find("outcome")->as_string(), c.outcome);
    EXPECT_EQ(json::write(*result.find("capability")), "\"" + std::string(c.capability) + "\"");
    EXPECT_EQ(json::write(*result.find("inputs")), c.inputs);
    EXPECT_NE(result.find("message")->as_string().find(c.named), std::string::npos) << c.named;
  }
}

// A number after a label word, heading the question before a colon, or counting poles or an
// order labels the question or what it is about: no input takes it, and the question is answered
// with its values alone. After a word that makes a quantity's name with it ("imaginary part"),
// the label word is that name.
TEST(ValueNames, LabelsAreNoValues) {
  expect_cases({
      {"SIMC PI tuning for loop 101: K = 2, tau = 10, theta = 1", "SOLVED", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", ""},
      {"SIMC PI tuning (loop 3): K = 1.5, tau = 8, theta = 2", "SOLVED", "ctrl_simc_pi",
       R"({"K":1.5,"tau":8.0,"theta":2.0})", ""},
      {"SIMC PI tuning, closed loop 4: K = 2, tau = 10, theta = 1", "SOLVED", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", ""},
      {"step response of unit 3: num = [1], den = [1, 1], t = 1", "SOLVED", "ctrl_step_response",
       R"({"num":[1],"den":[1,1],"t":1.0})", ""},
      {"Nyquist encirclements of loop 5: num = [1], den = [1, 3, 3, 1]", "SOLVED", "ctrl_nyquist",
       R"({"num":[1],"den":[1,3,3,1]})", ""},
      {"second-order parameters of unit 3: den = [1, 4, 25]", "SOLVED", "ctrl_second_order_params",
       R"({"den":[1,4,25]})", ""},
      {"Problem 3: peak time for zeta = 0.5, wn = 8", "SOLVED", "ctrl_peak_time", R"({"zeta":0.5,"wn":8.0})",
       ""},
      {"exercise 7.2: rise time for zeta = 0.5, wn = 8", "SOLVED", "ctrl_rise_time_second",
       R"({"zeta":0.5,"wn":8.0})", ""},
      {"HW 5 Q3: settling time for zeta = 0.5, wn = 4", "SOLVED", "ctrl_settling_time",
       R"({"zeta":0.5,"wn":4.0})", ""},
      {"Q2. percent overshoot zeta = 0.6", "SOLVED", "ctrl_percent_overshoot", R"({"zeta":0.6})", ""},
      {"3: peak time for zeta = 0.5, wn = 8", "SOLVED", "ctrl_peak_time", R"({"zeta":0.5,"wn":8.0})", ""},
      {"a plant with 2 poles: peak time for zeta = 0.5, wn = 8", "SOLVED", "ctrl_peak_time",
       R"({"zeta":0.5,"wn":8.0})", ""},
      {"Routh-Hurwitz for a 3rd-order system: coefficients = [1, 2, 3, 4]", "SOLVED", "ctrl_routh_hurwitz",
       R"({"coefficients":[1,2,3,4]})", ""},
      {"What is the DC gain of plant 2, num = [4] and den = [1, 2, 8]?", "SOLVED", "ctrl_dc_gain",
       R"({"num":[4],"den":[1,2,8]})", ""},
      {"s-plane pole to the z-plane with real part -2, imaginary part 0 and T = 0.1", "SOLVED",
       "ctrl_s_to_z_pole", R"({"s_re":-2.0,"s_im":0.0,"T":0.1})", ""},
      // Instrument tags, a ")" or "#" after a question's number, a lettered part, a heading word.
      {"FIC-101: SIMC PI tuning K = 2, tau = 10, theta = 1", "SOLVED", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", ""},
      {"TIC 204 SIMC PI tuning: K = 1.5, tau = 8, theta = 2", "SOLVED", "ctrl_simc_pi",
       R"({"K":1.5,"tau":8.0,"theta":2.0})", ""},
      {"Q3) peak time: zeta = 0.6, wn = 5", "SOLVED", "ctrl_peak_time", R"({"zeta":0.6,"wn":5.0})", ""},
      {"HW3 #2 settling time: zeta = 0.5, wn = 4", "SOLVED", "ctrl_settling_time", R"({"zeta":0.5,"wn":4.0})",
       ""},
      {"Part (b) percent overshoot: zeta = 0.5", "SOLVED", "ctrl_percent_overshoot", R"({"zeta":0.5})", ""},
      {"Problem 7(a): peak time for zeta = 0.5, wn = 8", "SOLVED", "ctrl_peak_time",
       R"({"zeta":0.5,"wn":8.0})", ""},
      {"Step 2: find the DC gain of num = [10], den = [1, 3, 2].", "SOLVED", "ctrl_dc_gain",
       R"({"num":[10],"den":[1,3,2]})", ""},
  });
}

std::string member(const json::Value& object, const char* name) {
  const json::Value* found = object.find(name);
  return found == nullptr ? "-" : json::write(*found);
}

// Every capability's documented question keeps its answer whatever label heads or tags it, by a
// word, against its word, before a colon or in parentheses.
TEST(ValueNames, ALabelLeavesEveryDocumentedAnswerAsItWas) {
  const std::vector<std::string> labelled = {"Problem 3: {}", "Q4. {}",     "HW 2 problem 5: {}",
                                             "{} (loop 7)",   "{}, tank 2", "7.3: {}"};
  std::size_t asked = 0;
  for (const core::ProcedureSpec& procedure : control::model().procedures) {
    if (procedure.templates.empty()) continue;
    const std::string& documented = procedure.templates.front();
    const json::Value plain = ask_question(control::model(), documented);
    for (std::string question : labelled) {
      question.replace(question.find("{}"), 2, documented);
      const json::Value result = ask_question(control::model(), question);
      SCOPED_TRACE(question + " -> " + json::write(result));
      EXPECT_EQ(member(result, "capability"), "\"" + procedure.key + "\"");
      EXPECT_EQ(member(result, "outcome"), member(plain, "outcome"));
      const json::Value* answer = result.find("answer");
      const json::Value* plain_answer = plain.find("answer");
      ASSERT_TRUE(answer != nullptr && plain_answer != nullptr);
      EXPECT_EQ(member(*answer, "values"), member(*plain_answer, "values"));
      ++asked;
    }
  }
  EXPECT_GT(asked, 500U);
}

// A result's value written beside every capability's documented question ("..., y = 1") is no
// value of any input: the question stays on the capability, is not answered, and opens no input
// the documented question does not.
TEST(ValueNames, AResultWrittenBesideTheInputsIsNoInputsValue) {
  std::size_t asked = 0;
  for (const core::ProcedureSpec& procedure : control::model().procedures) {
    if (procedure.templates.empty()) continue;
    const std::string& documented = procedure.templates.front();
    const json::Value plain = ask_question(control::model(), documented);
    const json::Value* plain_inputs = plain.find("inputs");
    for (const core::OutputSpec& output : procedure.outputs) {
      if (core::find_input(procedure, output.symbol) != nullptr) continue;
      const std::string question = documented + ", " + output.symbol + " = 1";
      const json::Value result = ask_question(control::model(), question);
      SCOPED_TRACE(question + " -> " + json::write(result));
      EXPECT_EQ(member(result, "capability"), "\"" + procedure.key + "\"");
      EXPECT_NE(member(result, "outcome"), "\"SOLVED\"");
      for (const auto& [symbol, value] : result.find("inputs")->members())
        EXPECT_NE(plain_inputs->find(symbol), nullptr) << symbol;
      ++asked;
    }
  }
  EXPECT_GT(asked, 250U);
}

// An input with a default takes a number written with its symbol or its own name (its meaning's
// words ending with the word its quantity is named by, or one engineers write for it, and no other
// input's name); words of its meaning that are no such name ("desired", "constant" of the time
// constant too) leave the number out, named.
TEST(ValueNames, AnInputWithADefaultTakesANumberOnlyByItsOwnName) {
  expect_cases({
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, desired 4", "NEEDS_INPUT", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", "'desired 4' is not read as a value of tau_c"},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, constant 4", "NEEDS_INPUT", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", "'constant 4' is not read as a value of tau_c"},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, desired closed-loop time constant 4", "SOLVED",
       "ctrl_simc_pi", R"({"K":2.0,"tau":10.0,"theta":1.0,"tau_c":4.0})", ""},
      {"Nyquist encirclements: num = [1], den = [1, -1], loop gain 3", "SOLVED", "ctrl_nyquist",
       R"({"num":[1],"den":[1,-1],"K":3.0})", ""},
      {"second-order step response: zeta = 0.5, wn = 2, t = 1, DC gain 2", "SOLVED", "ctrl_second_order_step",
       R"({"zeta":0.5,"wn":2.0,"t":1.0,"K":2.0})", ""},
      {"step response of num = [1], den = [1, 1] at t = 1 for a step of size 2", "SOLVED",
       "ctrl_step_response", R"({"num":[1],"den":[1,1],"t":1.0,"A":2.0})", ""},
      {"settling time: zeta = 0.4, wn = 8, 5% criterion", "SOLVED", "ctrl_settling_time",
       R"({"zeta":0.4,"wn":8.0,"band":0.05})", ""},
  });
}

// A number written with the name of a result of the capability is no input's value, though the
// name is a word of an input's meaning ("zero" of the lag's ratio, "DC gain" of a numerator
// constant whose default is a unit DC gain); nor is a number written with the name of an input
// given already, which keeps its first value.
TEST(ValueNames, AResultOrAnInputGivenAlreadyIsDoubtedAndNamed) {
  expect_cases({
      {"lag compensator design: beta = 10, w_c = 20, zero 2", "NEEDS_INPUT", "ctrl_lag_design",
       R"({"beta":10.0,"w_c":20.0})", "the value 2 written for zero is a result of this capability"},
      {"lag compensator design: beta = 10, w_c = 20, zero = 3", "NEEDS_INPUT", "ctrl_lag_design",
       R"({"beta":10.0,"w_c":20.0})", "the value 3 written for zero is a result of this capability"},
      {"Design a lag compensator with beta = 10 and w_c = 5 rad/s, with its zero at 1.", "NEEDS_INPUT",
       "ctrl_lag_design", R"({"beta":10.0,"w_c":"5 rad/s"})", "written for zero is a result"},
      {"second-order parameters: den = [1, 4, 25], DC gain 2", "NEEDS_INPUT", "ctrl_second_order_params",
       R"({"den":[1,4,25]})", "the value 2 written for dc_gain is a result of this capability"},
      {"dead-time step response: K = 2, tau = 5, theta = 1, t = 6, y = 3", "NEEDS_INPUT", "ctrl_fopdt_step",
       R"({"K":2.0,"tau":5.0,"theta":1.0,"t":6.0})", "the value 3 written for y is a result"},
      {"first-order step response: K = 2, tau = 5, t = 5, y at time 3", "NEEDS_INPUT",
       "ctrl_first_order_step", R"({"K":2.0,"tau":5.0,"t":5.0})", "t is given twice"},
      {"percent overshoot: zeta = 0.5, damping ratio 0.6", "NEEDS_INPUT", "ctrl_percent_overshoot",
       R"({"zeta":0.5})", "zeta is given twice"},
  });
}

// A rate is never a period, however its words are shared ("sampling 50" may be a rate), and a
// frequency the model names (a corner, break or cutoff frequency, a bandwidth, a crossover) is
// never the frequency a response is evaluated at; the input's own name is read.
TEST(ValueNames, RatesAreNoPeriodsAndNamedFrequenciesNoEvaluationFrequency) {
  expect_cases({
      {"discrete PID: Kp = 2, Ki = 1, Kd = 0.5, sampling 50", "NEEDS_INPUT", "ctrl_discrete_pid",
       R"({"Kp":2.0,"Ki":1.0,"Kd":0.5})", "'sampling 50' is not read as a value of T"},
      {"discrete PID: Kp = 2, Ki = 1, Kd = 0.5, sampling rate 20", "NEEDS_INPUT", "ctrl_discrete_pid",
       R"({"Kp":2.0,"Ki":1.0,"Kd":0.5})", "the words before 20 describe a result, not T"},
      {"discrete PID: Kp = 2, Ki = 1, Kd = 0.5, sampling time 0.02", "SOLVED", "ctrl_discrete_pid",
       R"({"Kp":2.0,"Ki":1.0,"Kd":0.5,"T":0.02})", ""},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, sampling time 0.5", "NEEDS_INPUT", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})", ""},
      {"first-order frequency response: K = 10, tau = 1, corner frequency 0.5", "NEEDS_INPUT",
       "ctrl_first_order_freq", R"({"K":10.0,"tau":1.0})", "the words before 0.5 describe a result, not w"},
      {"first-order frequency response: K = 10, tau = 1, break frequency 0.5", "NEEDS_INPUT",
       "ctrl_first_order_freq", R"({"K":10.0,"tau":1.0})", "the words before 0.5 describe a result, not w"},
      {"first-order frequency response: K = 10, tau = 1, cutoff frequency 0.5", "NEEDS_INPUT",
       "ctrl_first_order_freq", R"({"K":10.0,"tau":1.0})", "the words before 0.5 describe a result, not w"},
      {"first-order frequency response: K = 10, tau = 1, frequency 2", "SOLVED", "ctrl_first_order_freq",
       R"({"K":10.0,"tau":1.0,"w":2.0})", ""},
      {"Tustin discretization: num = [1], den = [1, 1], sampling frequency 20", "NEEDS_INPUT", "ctrl_tustin",
       R"({"num":[1],"den":[1,1]})", ""},
      {"lag compensator design: beta = 10, crossover frequency 2", "SOLVED", "ctrl_lag_design",
       R"({"beta":10.0,"w_c":2.0})", ""},
  });
}

// A number named as another quantity in many words, after ":", "=" or "is", is no value of the
// input whose word ends that name ("damped natural frequency" of a natural frequency, "plant gain"
// of a proportional gain), nor is a time constant a sampling period, though another capability's
// T is a time constant.
TEST(ValueNames, AValueNamedAsAnotherQuantityInManyWordsIsNoInputsValue) {
  expect_cases({
      {"Bandwidth of the second-order system: damping ratio: 0.5; damped natural frequency=4 rad/s.",
       "NEEDS_INPUT", "ctrl_bandwidth_second", R"({"zeta":0.5})",
       "the words before 4 describe a result, not wn"},
      {"Given maximum phase lead 20 deg; natural frequency is 5, lead design.", "NEEDS_INPUT",
       "ctrl_lead_design", R"({"phi_max_deg":"20 deg"})", "the words before 5 describe a result, not w_m"},
      {"Given plant gain=1, integral time is 1 seconds, Td is 0.5 s, standard to parallel PID.",
       "NEEDS_INPUT", "ctrl_pid_standard_to_parallel", R"({"Ti":"1 s","Td":"0.5 s"})",
       "the words before 1 describe a result, not Kp"},
      {"First-order lag gain and phase: DC gain = 2 and tau is 0.5 s and corner frequency = 10 rad/s.",
       "NEEDS_INPUT", "ctrl_first_order_freq", R"({"K":2.0,"tau":"0.5 s"})",
       "the words before 10 describe a result, not w"},
      {"Given K = 2, time constant=20 s and time constant: 2 seconds, pID ziegler-Nichols reaction curve "
       "tuning.",
       "NEEDS_INPUT", "ctrl_zn_reaction", R"({"K":2.0,"T":"20 s","controller":"PID"})", "T is given twice"},
      {"Discrete pole for the s pole with real part is -0.5, s_im 3 and time constant 0.5 s", "NEEDS_INPUT",
       "ctrl_s_to_z_pole", R"({"s_re":-0.5,"s_im":3.0})", "the words before 0.5 describe a result, not T"},
      {"controller gain=10, time constant 2 s. First-order step response at t = 1 s?", "NEEDS_INPUT",
       "ctrl_first_order_step", R"({"tau":"2 s","t":"1 s"})", "the words before 10 describe a result, not K"},
      // The input's own name after ":" or "=" still gives it its value.
      {"Bandwidth of the second-order system: damping ratio: 0.5; natural frequency=4 rad/s.", "SOLVED",
       "ctrl_bandwidth_second", R"({"zeta":0.5,"wn":"4 rad/s"})", ""},
      {"Ziegler-Nichols reaction curve PID: K = 2, time constant: 20 s, dead time: 2 s", "SOLVED",
       "ctrl_zn_reaction", R"({"K":2.0,"L":"2 s","T":"20 s","controller":"PID"})", ""},
  });
}

// The same on every capability's documented question: a rate written for its period or a frequency
// the model names written for its frequency leaves the question on the capability, unanswered,
// without that input.
TEST(ValueNames, EveryPeriodAndFrequencyRefusesRatesAndNamedFrequencies) {
  const std::vector<std::string> rates = {"{} rate ", "{} frequency ", "{} ", "sample rate of "};
  const std::vector<std::string> named = {"corner frequency ", "break frequency ", "cutoff frequency ",
                                          "sampling frequency "};
  std::size_t asked = 0;
  for (const core::ProcedureSpec& procedure : control::model().procedures) {
    if (procedure.templates.empty()) continue;
    const std::string& documented = procedure.templates.front();
    for (const core::InputSpec& input : procedure.inputs) {
      const std::string written = input.symbol + " = ";
      const std::size_t at = documented.find(written);
      const std::string first = input.meaning.substr(0, input.meaning.find(' '));
      const bool period = input.meaning.find("period") != std::string::npos;
      const bool frequency = input.meaning.find("frequency in rad/s") != std::string::npos &&
                             input.meaning.find("crossover") == std::string::npos;
      if (at == std::string::npos || (!period && !frequency)) continue;
      for (std::string wording : period ? rates : named) {
        if (const std::size_t mark = wording.find("{}"); mark != std::string::npos)
          wording.replace(mark, 2, first);
        std::string question = documented;
        question.replace(at, written.size(), wording);
        const json::Value result = ask_question(control::model(), question);
        SCOPED_TRACE(question + " -> " + json::write(result));
        EXPECT_EQ(member(result, "capability"), "\"" + procedure.key + "\"");
        EXPECT_NE(member(result, "outcome"), "\"SOLVED\"");
        EXPECT_EQ(result.find("inputs")->find(input.symbol), nullptr);
        ++asked;
      }
    }
  }
  EXPECT_GT(asked, 50U);
}

// A unit the input does not take is named beside the one its page counts in; a pure number's
// stays the pure number's. A quotient's text is quoted whole, from the parenthesis that opens it.
TEST(ValueNames, WhatIsNotReadIsQuotedAsWritten) {
  expect_cases({
      {"peak time: zeta = 0.5, wn = 2 Hz", "NEEDS_INPUT", "ctrl_peak_time", R"({"zeta":0.5})",
       "wn takes rad/s, not the Hz written after it"},
      {"first-order step response: K = 2, tau = 5 s, t = 5 kg", "NEEDS_INPUT", "ctrl_first_order_step",
       R"({"K":2.0,"tau":"5 s"})", "t takes seconds, not the kg written after it"},
      {"peak time: zeta = 0.6 s, wn = 5", "NEEDS_INPUT", "ctrl_peak_time", R"({"wn":5.0})",
       "zeta is a pure number, but a unit is written after it"},
      {"first-order step response: K = 2, tau = 5, t = (tau)/2", "NEEDS_INPUT", "ctrl_first_order_step",
       R"({"K":2.0,"tau":5.0})", "'(tau)/2' is not read as a number"},
      {"second-order frequency response: zeta = 0.5, wn = 4, w = (2 wn)/2", "NEEDS_INPUT",
       "ctrl_second_order_freq", R"({"zeta":0.5,"wn":4.0})", "'(2 wn)/2' is not read as a number"},
  });
}

// A value written by what it is stays doubted where what it is does not tell the input: an order
// in a unit its delay does not take keeps the delay's doubt, a peak value without its time may be
// either, the response's own value at a sample is a result, and three peaks are no first and
// later one; a step applied at a time other than 0 gives no time after the step.
TEST(ValueNames, ValuesWrittenByWhatTheyAreStayDoubtedWhereThatTellsNoInput) {
  expect_cases({
      {"3rd-order Pade approximation of a 20 ms delay", "NEEDS_INPUT", "ctrl_pade", R"({"n":3})",
       "theta takes seconds, not the ms written after it"},
      {"second-order model from a step response: peak 1.25, final value 1", "NEEDS_INPUT",
       "ctrl_identify_second_order", R"({"y_final":1.0})", "1 stated value(s) could not be placed"},
      {"discrete step response: numz = [0.5], denz = [1, -0.5], y[3] = 0.9", "NEEDS_INPUT",
       "ctrl_discrete_step", R"({"numz":[0.5],"denz":[1,-0.5]})", "is a result of this capability"},
      {"log decrement: peaks of 0.8, 0.5 and 0.2, 4 cycles apart", "NEEDS_INPUT", "ctrl_log_decrement",
       R"({"n":4})", "could not be placed"},
      // A step applied at a later time says when the step is applied: no time after it.
      {"first-order step response: K = 2, tau = 5, a step at t = 2", "NEEDS_INPUT", "ctrl_first_order_step",
       R"({"K":2.0,"tau":5.0})", "'t = 2' says when the step is applied"},
      // A period written by how often it samples keeps its page's unit.
      {"discrete PID: Kp = 2, Ki = 1, Kd = 0.5, every 20 ms", "NEEDS_INPUT", "ctrl_discrete_pid",
       R"({"Kp":2.0,"Ki":1.0,"Kd":0.5})", "T takes seconds, not the ms written after it"},
  });
}

}  // namespace
}  // namespace ob::ask::value_names
