// The question reader's entry: limits, the documented-form path, the word reader's outcomes,
// and the diagnostic trace.

#include "ask/ask_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ask/ask_trace.h"
#include "core/solve.h"
#include "framework/model_record.h"
#include "json/writer.h"

namespace ob::ask {
namespace {

json::Value ask(const std::string& question) {
  return ask_question(control::model(), question);
}

// The result without its answer, whose outcome is given after "|".
std::string brief(const std::string& question) {
  json::Value result = ask(question);
  std::string answer;
  if (const json::Value* a = result.find("answer")) answer = " | " + a->find("outcome")->as_string();
  std::erase_if(result.members(), [](const json::Member& m) { return m.first == "answer"; });
  return json::write(result) + answer;
}

std::string refusal(const std::string& outcome, const std::string& message) {
  return R"({"outcome":")" + outcome + R"(","capability":null,"inputs":{},"target":null,"message":")" +
         message + "\"}";
}

TEST(AskEntry, LimitsAndEmptyQuestions) {
  const std::string no_words = refusal(
      "UNRECOGNIZED_FORMAT",
      "No capability of this model matches these words. Search the capabilities or use one of the documented "
      "examples.");
  const std::string padded = "percent overshoot: zeta = 0.5" + std::string(2000 - 29, ' ');
  std::string tokens_399 = "peak time";
  for (int i = 0; i < 397; ++i) tokens_399 += " x";
  const struct {
    std::string question;
    std::string result;
  } cases[] = {
      {"", refusal("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples.")},
      {" \t\u3000 ", refusal("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples.")},
      {padded + "x", refusal("INVALID_INPUT", "The question is longer than 2000 characters.")},
      {tokens_399 + " x", refusal("INVALID_INPUT", "The question is too long to read.")},
      {std::string(2000, '('), refusal("INVALID_INPUT", "The question is too long to read.")},
      {"the of and what is", no_words},
      {"banana smoothie recipe", no_words},
      {std::string(1000, '[') + std::string(1000, ']'), no_words},
      {"\u00E9\u00E9\u00E9\u00E9\u00E9" + std::string(), no_words},
  };
  for (const auto& c : cases) EXPECT_EQ(brief(c.question), c.result) << c.question.substr(0, 40);

  // 2000 characters, and 2000 accented letters of twice as many bytes, are read.
  EXPECT_EQ(ask(padded).find("outcome")->as_string(), "SOLVED");
  std::string accents;
  for (int i = 0; i < 2000; ++i) accents += "\u00E9";
  EXPECT_EQ(brief(accents), no_words);
  EXPECT_EQ(ask(tokens_399).find("capability")->as_string(), "ctrl_peak_time");
}

TEST(AskEntry, DocumentedForms) {
  const struct {
    std::string question;
    std::string result;
  } cases[] = {
      {"percent overshoot: zeta = 0.5",
       R"({"capability":"ctrl_percent_overshoot","name":"Percent overshoot from the damping ratio","kind":"procedure",)"
       R"("inputs":{"zeta":0.5},"target":"PO","request":{"key":"ctrl_percent_overshoot","inputs":{"zeta":0.5},)"
       R"("target":null},"reading":"form","outcome":"SOLVED","message":"Percent overshoot from the damping ratio."})"
       " | SOLVED"},
      // Out of range: the keyed reading wins over the documented counter-example and solves.
      {"percent overshoot: zeta = 1.2",
       R"({"capability":"ctrl_percent_overshoot","name":"Percent overshoot from the damping ratio","kind":"procedure",)"
       R"("inputs":{"zeta":1.2},"target":"PO","request":{"key":"ctrl_percent_overshoot","inputs":{"zeta":1.2},)"
       R"("target":null},"reading":"form","outcome":"INVALID_INPUT","message":"Percent overshoot from the damping )"
       R"(ratio: overshoot needs an underdamped system: 0 <= zeta < 1."})"
       " | INVALID_INPUT"},
      // A missing input: the capability and what it needs, for its page.
      {"percent overshoot: ",
       R"({"capability":"ctrl_percent_overshoot","name":"Percent overshoot from the damping ratio","kind":"procedure",)"
       R"("inputs":{},"target":"PO","request":{"key":"ctrl_percent_overshoot","inputs":{},"target":null},)"
       R"("reading":"form","outcome":"NEEDS_INPUT","needs":["zeta"],"message":"This looks like Percent overshoot )"
       R"(from the damping ratio, but the question could not be read completely (it needs: zeta). Check the inputs )"
       R"(and solve it from the form."})"},
      {"percent overshoot: zeta = 0.5, zz = 1",
       R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"This documented )"
       R"(question is not answered by the package: see the capability's guide for what it computes.",)"
       R"("reading":"form"})"},
      {"Damping ratio from overshoot: OS = 20%?",
       R"({"capability":"ctrl_damping_from_overshoot","name":"Damping ratio from percent overshoot",)"
       R"("kind":"procedure","inputs":{"OS":0.2},"target":"zeta","request":{"key":"ctrl_damping_from_overshoot",)"
       R"("inputs":{"OS":0.2},"target":null},"reading":"form","outcome":"SOLVED","message":"Damping ratio from )"
       R"(percent overshoot."})"
       " | SOLVED"},
  };
  for (const auto& c : cases) EXPECT_EQ(brief(c.question), c.result) << c.question;
}

TEST(AskEntry, WordReaderOutcomes) {
  const struct {
    std::string question;
    std::string result;
  } cases[] = {
      {"What is the percent overshoot for zeta = 0.5?",
       R"({"capability":"ctrl_percent_overshoot","name":"Percent overshoot from the damping ratio","kind":"procedure",)"
       R"("inputs":{"zeta":0.5},"target":"PO","request":{"key":"ctrl_percent_overshoot","inputs":{"zeta":0.5},)"
       R"("target":null},"reading":"reader","outcome":"SOLVED","message":"Percent overshoot from the damping ratio."})"
       " | SOLVED"},
      {"damping ratio",
       R"({"capability":"ctrl_damping_from_overshoot","name":"Damping ratio from percent overshoot",)"
       R"("kind":"procedure","inputs":{},"target":"zeta","request":{"key":"ctrl_damping_from_overshoot","inputs":{},)"
       R"("target":null},"reading":"reader","alternatives":[{"capability":"ctrl_log_decrement","name":"Damping ratio )"
       R"(from the logarithmic decrement"},{"capability":"ctrl_second_order_params","name":"Natural frequency and )"
       R"(damping ratio of a second-order denominator"},{"capability":"ctrl_mass_spring_damper","name":)"
       R"("Mass-spring-damper natural frequency and damping ratio"},{"capability":"ctrl_percent_overshoot","name":)"
       R"("Percent overshoot from the damping ratio"}],"outcome":"NEEDS_INPUT","needs":["OS"],"message":"This looks )"
       R"(like Damping ratio from percent overshoot, but the question could not be read completely (it needs: OS). )"
       R"(Check the inputs and solve it from the form."})"},
      // Integers read from text saturate; the engine then refuses the value.
      {"damping ratio from the logarithmic decrement: x1 = 1, xn = 0.5 over 1e20 cycles",
       R"({"capability":"ctrl_log_decrement","name":"Damping ratio from the logarithmic decrement","kind":)"
       R"("procedure","inputs":{"x1":1.0,"xn":0.5,"n":9223372036854775807},"target":"zeta","request":{"key":)"
       R"("ctrl_log_decrement","inputs":{"x1":1.0,"xn":0.5,"n":9223372036854775807},"target":null},"reading":)"
       R"("reader","outcome":"INVALID_INPUT","message":"n: must be at most 1000, got 9.22337e+18."})"
       " | INVALID_INPUT"},
      // A number beyond the double range stays as written, and the engine names it.
      {"damping ratio from the logarithmic decrement: x1 = 1, xn = 0.5 over 1e999 cycles",
       R"({"capability":"ctrl_log_decrement","name":"Damping ratio from the logarithmic decrement","kind":)"
       R"("procedure","inputs":{"x1":1.0,"xn":0.5,"n":"1e999"},"target":"zeta","request":{"key":)"
       R"("ctrl_log_decrement","inputs":{"x1":1.0,"xn":0.5,"n":"1e999"},"target":null},"reading":)"
       R"("reader","outcome":"INVALID_INPUT","message":"n: 1e999 is beyond the floating-point range."})"
       " | INVALID_INPUT"},
  };
  for (const auto& c : cases) EXPECT_EQ(brief(c.question), c.result) << c.question;
}

// Every route into solve meets the request gate: a number the user wrote beyond the double range
// is named as written, by the word reader and by a documented form alike, never shown as "nan".
TEST(AskEntry, ValuesBeyondTheDoubleRangeAreNamedAsWritten) {
  const struct {
    std::string question;
    std::string outcome;
    std::string message;
  } cases[] = {
      {"eigenvalues A = [[1e309]]", "INVALID_INPUT", "A: 1e309 is beyond the floating-point range"},
      {"peak time: zeta = 1e309, wn = 5", "INVALID_INPUT", "zeta: 1e309 is beyond the floating-point range"},
      {"Ziegler-Nichols tuning from a plant: num = [1], den = [1, 1e309, 2, 0], controller = PID",
       "INVALID_INPUT", "den: 1e309 is beyond the floating-point range."},
      // Not solved with wn = 5: the stray letter leaves the value unread.
      {"peak time: zeta = 0.6, wn = 5e", "NEEDS_INPUT",
       "This looks like Peak time of a second-order step response, but the question could not be read "
       "completely "
       "(it needs: wn; '5e' is not read as a value of wn). Check the inputs and solve it from the form."},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(result.find("outcome")->as_string(), c.outcome) << c.question;
    EXPECT_EQ(result.find("message")->as_string(), c.message) << c.question;
  }
}

// The SI value of `input` in a solved answer, or nothing when the answer is not solved.
std::optional<double> solved_si(const core::Answer& answer, const std::string& input) {
  if (answer.outcome != "SOLVED") return std::nullopt;
  for (const auto& [name, value] : answer.si)
    if (name == input) return value;
  return std::nullopt;
}

std::optional<double> asked_si(const std::string& question, const std::string& input) {
  const json::Value result = ask(question);
  const json::Value* answer = result.find("answer");
  if (answer == nullptr || answer->find("outcome")->as_string() != "SOLVED") return std::nullopt;
  for (const json::Value& entry : answer->find("si")->items())
    if (entry.items()[0].as_string() == input) return entry.items()[1].to_double();
  return std::nullopt;
}

// A number written with a vulgar fraction or a power of ten after a times sign: the question and
// the solve entry read the same text as the same value, or both leave it unread.
TEST(AskEntry, TypesetNumbersReadAlikeInTheQuestionAndTheSolveEntry) {
  const struct {
    std::string key;
    std::string question;  // "{}" stands for the text
    std::string input;
    std::string text;
    std::optional<double> si;
  } cases[] = {
      {"ctrl_peak_time", "peak time: \u03B6={}, wn = 10", "zeta", "\u00BD", 0.5},
      {"ctrl_peak_time", "peak time: zeta = {}, wn = 10", "zeta", "\u00B9\u2044\u2084", 0.25},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00BD", 1.5},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "2\u2154", 8.0 / 3.0},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00D710\u00B9", 10.0},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "2.5\u00D710\u207B\u00B3", 2.5e-3},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00B710^3", 1000.0},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "4 \u00D7 10\u00B2", 400.0},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "4 \u00D710\u00B2", 400.0},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00D710\u00B9 rad/s", 10.0},
      {"ctrl_first_order_step", "first-order step response: K = 2, tau = {}, t = 1", "tau",
       "5\u00D710\u207B\u00B3 s", 5e-3},
      {"ctrl_first_order_step", "first-order step response: K = 2, tau = {}, t = 1", "tau", "\u00BE s", 0.75},
      // Left unread by both, never cut down to a number.
      {"ctrl_peak_time", "peak time: zeta = {}, wn = 10", "zeta", "\u00BD\u00BD", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = {}, wn = 10", "zeta", "0.1\u00BD", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = {}, wn = 10", "zeta", "1-\u00BD", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00D710", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "\u00D710\u00B3", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00D710\u00B3\u00D710", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "10\u00B9\u00B2\u00B3\u2074\u2075\u2076",
       std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn",
       "1\u00D710\u00B9\u00B2\u00B3\u2074\u2075\u2076", std::nullopt},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = {}", "wn", "1\u00D710\u00B9 s", std::nullopt},
      {"ctrl_first_order_step", "first-order step response: K = 2, tau = {}, t = 1", "tau", "1\u00BD ms",
       std::nullopt},
  };
  for (const auto& c : cases) {
    std::string question = c.question;
    question.replace(question.find("{}"), 2, c.text);
    const json::Value asked = ask(question);
    core::RequestInputs inputs;
    for (const auto& [name, value] : asked.find("inputs")->members())
      if (name != c.input) inputs.emplace_back(name, core::json_to_input_value(value));
    inputs.emplace_back(c.input, core::InputValue::text(c.text));
    const core::Answer solved = core::solve(control::model(), c.key, inputs, std::nullopt);
    EXPECT_EQ(solved_si(solved, c.input), c.si) << c.text << ": " << solved.message;
    EXPECT_EQ(asked_si(question, c.input), c.si) << question << ": " << json::write(ask(question));
  }
}

TEST(AskEntry, MeaningChangingWordsLeaveEveryReadingIncomplete) {
  const struct {
    std::string question;
    std::string word;
  } cases[] = {{"What is the percent overshoot when zeta is not 0.5?", "not"},
               {"percent overshoot for zeta = 0.5 turning counter-clockwise", "clockwise"},
               {"percent overshoot for zeta = 0.5 turning counterclockwise", "counterclockwise"},
               {"percent overshoot for zeta = 0.5, don't round", "dont"}};
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(result.find("outcome")->as_string(), "NEEDS_INPUT") << c.question;
    const std::string message = result.find("message")->as_string();
    const std::string doubt =
        "the word '" + c.word + "' changes the meaning in a way this reader does not read). ";
    EXPECT_NE(message.find(doubt), std::string::npos) << message;
  }
}

// The capability whose words the question writes is read, not a neighbour that needs a word the
// question lacks, and no number goes to an input the question does not tie it to.
TEST(AskEntry, TheCapabilityAskedForOutranksItsNeighbours) {
  const struct {
    std::string question;
    std::string capability;
    std::string inputs;
  } cases[] = {
      {"LQR gain: A = [[1, 1], [0, 0]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1", "ctrl_lqr",
       R"({"A":[[1,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1.0})"},
      {"discrete LQR gain: A = [[1, 1], [0, 2]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1", "ctrl_dlqr",
       R"({"A":[[1,1],[0,2]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1.0})"},
      {"Lyapunov equation: A = [[-1, 0], [0, -3]], Q = [[2, 0], [0, 4]]", "ctrl_lyapunov",
       R"({"A":[[-1,0],[0,-3]],"Q":[[2,0],[0,4]]})"},
      {"controllability: A = [[0, 1], [-2, -4]], B = [0, 1]", "ctrl_controllability",
       R"({"A":[[0,1],[-2,-4]],"B":[0,1]})"},
      {"controllability Gramian: A = [[-1, 0], [0, -3]], B = [1, 1]", "ctrl_ctrb_gramian",
       R"({"A":[[-1,0],[0,-3]],"B":[1,1]})"},
      {"observability: A = [[0, 1], [-2, -4]], C = [1, 0]", "ctrl_observability",
       R"({"A":[[0,1],[-2,-4]],"C":[1,0]})"},
      {"percent overshoot zeta = 0.5.", "ctrl_percent_overshoot", R"({"zeta":0.5})"},
      {"percent overshoot zeta 0.5", "ctrl_percent_overshoot", R"({"zeta":0.5})"},
      {"what is the overshoot for a damping ratio of 0.3", "ctrl_percent_overshoot", R"({"zeta":0.3})"},
      {"is s^4 + 2s^3 + 3s^2 + 4s + 5 stable?", "ctrl_pole_stability", R"({"den":[1,2,3,4,5]})"},
      {"what is the final value of the step response of 10/(s^2+3s+2)", "ctrl_dc_gain",
       R"({"num":[10],"den":[1,3,2]})"},
      {"settling time: \u03B6 = 0.5, \u03C9n = 4", "ctrl_settling_time", R"({"zeta":0.5,"wn":4.0})"},
      // The capability's own abbreviation or another name it goes by, written in the question.
      {"Hinf norm num = [10], den = [1, 5]", "ctrl_hinf_norm", R"({"num":[10],"den":[1,5]})"},
      {"H2 norm num = [10], den = [1, 5]", "ctrl_h2_norm", R"({"num":[10],"den":[1,5]})"},
      {"dlqr A = [[0.9, 0.1], [0, 0.8]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1", "ctrl_dlqr",
       R"({"A":[[0.9,0.1],[0,0.8]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1.0})"},
      {"lqr A = [[0, 1], [0, 0]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1", "ctrl_lqr",
       R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1.0})"},
      {"discrete-time lyapunov equation A = [[0.5, 0], [0, 0.5]], Q = [[1, 0], [0, 1]]",
       "ctrl_discrete_lyapunov", R"({"A":[[0.5,0],[0,0.5]],"Q":[[1,0],[0,1]]})"},
      {"product of two transfer functions: num1 = [1], den1 = [1, 1], num2 = [2], den2 = [1, 3]",
       "ctrl_series_connection", R"({"num1":[1],"den1":[1,1],"num2":[2],"den2":[1,3]})"},
      {"Mr and wr of a second order system with damping 0.4, natural frequency 20", "ctrl_resonant_peak",
       R"({"zeta":0.4,"wn":20.0})"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    const json::Value* capability = result.find("capability");
    EXPECT_EQ(capability->is_string() ? capability->as_string() : "null", c.capability) << c.question;
    EXPECT_EQ(json::write(*result.find("inputs")), c.inputs) << c.question;
  }
}

// The value of the result the answer was solved for, as JSON text.
std::string solved_value(const json::Value& result) {
  const json::Value& answer = *result.find("answer");
  const std::string& target = answer.find("solved_for")->as_string();
  for (const json::Value& entry : answer.find("values")->items())
    if (entry.items()[0].as_string() == target) return json::write(entry.items()[1]);
  return "no value for " + target;
}

// A question that gives every value of the capability it names is answered: the asked phrase no
// longer doubts an input it gives a value to, a word of the capability's key, a qualifier of a
// result it asks for by the capability's name, or a sibling's word its capability goes without.
// A value that is not read still leaves the question open, named.
TEST(AskEntry, QuestionsThatGiveEveryValueAreAnswered) {
  const struct {
    std::string question;
    std::string outcome;
    std::string value_or_doubt;
  } cases[] = {
      {"FOPDT step response K 2 tau 5 theta 1 at t = 0.5", "SOLVED", "0.0"},  // still inside the dead time
      {"FOPDT step response K 2 tau 5 theta 1 at t = 6", "SOLVED", "1.26424111766"},
      {"what is the overshoot for a damping ratio of 0.3", "SOLVED", "37.2326104927"},
      {"Pade approximation theta 2 n 1", "SOLVED", "[1.0,1.0]"},
      {"scalar LQR a 1 b 1 q 3 r 1", "SOLVED", "3.0"},
      {"settling time: \u03B6 = 0.5, \u03C9n = 4", "SOLVED", "2.0"},
      {"percent overshoot zeta = 0.5.", "SOLVED", "16.3033534822"},
      {"second-order frequency response for zeta 0.5 wn 2 at w = 1", "SOLVED", "1.10940039245"},
      {"peak time for zeta = 0,6 and wn = 5", "NEEDS_INPUT", "'0,6' is not read as a value of zeta"},
      // The capability named as its documented questions name it, with other values than theirs.
      {"step response: num = [1], den = [1, 1], t = 2", "SOLVED", "0.864664716763"},
      {"Tustin discretization num = [1], den = [1, 3], T = 0.05", "SOLVED", "[1.0,-0.860465116279]"},
      {"Bode point: num = [10], den = [1, 1, 0], w = 2", "SOLVED", "2.2360679775"},
      {"Cohen-Coon tuning: K = 2, tau = 10, theta = 3, controller = PID", "SOLVED", "2.34722222222"},
      {"Ziegler-Nichols ultimate tuning: Ku = 10, Pu = 4, controller = PI", "SOLVED", "4.5"},
      {"LQR gain: A = [[0, 1], [0, 0]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 2", "SOLVED",
       "[0.707106781187,1.38355106967]"},
      {"eigenvalues of the state matrix: A = [[0, 1], [-6, -5]]", "SOLVED", "-2.0"},
      {"state-space DC gain: A = [[0, 1], [-2, -3]], B = [0, 1], C = [2, 0]", "SOLVED", "1.0"},
      {"Hinf norm num = [10], den = [1, 5]", "SOLVED", "2.0"},
      {"Mr and wr for zeta = 0.4, wn = 20", "SOLVED", "1.36386181397"},
      {"product of two transfer functions: num1 = [1], den1 = [1, 1], num2 = [2], den2 = [1, 3]", "SOLVED",
       "[2.0]"},
      // Tuning asked by the method's name: the choice written in the name ("PI") and the key's
      // abbreviation ("ZN") are no quantities, and "the PID gains" asks for every gain.
      {"Ziegler Nichols PID gains for Ku = 10 and Pu = 4", "SOLVED", "6.0"},
      {"find the PID gains by Cohen-Coon for K = 2, tau = 10, theta = 3", "SOLVED", "2.34722222222"},
      {"ZN tuning with Ku 10 Pu 4 for a PI controller", "SOLVED", "4.5"},
      {"Cohen-Coon PI tuning K = 2, tau = 10, theta = 3", "SOLVED", "1.54166666667"},
      {"Cohen-Coon gain K = 2, tau = 10, theta = 3, controller = PID", "NEEDS_INPUT",
       "the result is the 'proportional' one"},
      // Words near the documented name are still read word by word.
      {"Tustin mapping num = [1], den = [1, 3], T = 0.05", "NEEDS_INPUT",
       "the question asks about 'mapping', which this capability does not mention"},
      // Values as engineers and the pages write them: marks on numbers, the page's units,
      // input names that are unit symbols, matrices with ";" between rows.
      {"peak time: zeta = 0.5, wn = 10\u00B2", "SOLVED", "0.0362759872847"},
      {"peak time: zeta = 0.5, wn = \u221A2", "SOLVED", "2.56509966032"},
      {"peak time: zeta = 0.6, wn = 5 rad/s", "SOLVED", "0.785398163397"},
      {"peak time: zeta = 0.6, wn = 5 Hz", "NEEDS_INPUT", "wn takes rad/s, not the Hz written after it"},
      {"Pade approximation: theta = 2 s, n = 1", "SOLVED", "[1.0,1.0]"},
      {"poles from overshoot and settling time: OS = 10%, Ts = 2 s", "SOLVED", "3.38320725639"},
      {"first order step response K 2 tau 5 t 3", "SOLVED", "0.902376727812"},
      {"state response A = [[0, 1], [0, 0]] B = [0, 1] x0 = [0, 0] u = 2 t = 3", "SOLVED", "[9.0,6.0]"},
      {"eigenvalues of A = [0 1; -2 -3]", "SOLVED", "-1.0"},
      // The thing asked about in the words engineers write: a system, plant or process, named by
      // its qualifiers or as a function of its variable (G[s], G(s), y[k]).
      {"Mr and wr of a second order system with damping 0.4, natural frequency 20", "SOLVED",
       "1.36386181397"},
      {"resonant peak of a second-order system with zeta 0.5, wn 10", "SOLVED", "1.15470053838"},
      {"peak time for a system with zeta = 0.5 and wn = 4", "SOLVED", "0.906899682117"},
      {"overshoot of the plant with zeta 0.3", "SOLVED", "37.2326104927"},
      {"DC gain of the process with num [10] den [1, 3, 2]", "SOLVED", "5.0"},
      {"Tustin discretization of the plant with num = [1], den = [1, 1], T = 0.1", "SOLVED",
       "[1.0,-0.904761904762]"},
      {"poles and zeros of G[s] num [1, 2] den [1, 4, 3]", "SOLVED", "1.0"},
      {"poles and zeros of G(s) with num [1, 2] and den [1, 4, 3]", "SOLVED", "1.0"},
      {"y[k] at k = 10 for a step into numz [1 0] denz [1 -1.2 0.36]", "SOLVED", "6.0610432"},
      // The result's own symbol, and a percentage before or after the quantity it names.
      {"Ts of a second-order system with ζ=0.25 and ωn=4 rad/s", "SOLVED", "4.0"},
      {"2% settling time: zeta = 0.5, wn = 4", "SOLVED", "2.0"},
      {"5% settling time: zeta = 0.5, wn = 4", "SOLVED", "1.5"},
      {"10-90% rise time: zeta = 0.5, wn = 4", "SOLVED", "0.409393236832"},
      {"rise time 10-90% of zeta = 0.5, wn = 4", "SOLVED", "0.409393236832"},
      // A choice written with its input's name ("a ramp input") is that input's value.
      {"steady-state error for a ramp input with num = 10 and den = 1, 5, 4, 0", "SOLVED", "0.4"},
      {"ramp input steady-state error: num = [10], den = [1, 5, 4, 0]", "SOLVED", "0.4"},
      {"steady-state error to a ramp input: num = [10], den = [1, 5, 4, 0]", "SOLVED", "0.4"},
      {"steady-state error for a ramp input with num = 10 and den = 1, 3, 2, 0", "INVALID_INPUT",
       "the closed loop is not stable"},
      // An input named in its words right before its number.
      {"percent overshoot for damping ratio 0.6", "SOLVED", "9.47802248422"},
      {"rise time for a damping ratio of 0.5 and a natural frequency of 1", "SOLVED", "1.63757294733"},
      {"lag compensator design for required low-frequency gain increase 10 and gain-crossover frequency 1",
       "SOLVED", "-5.13765443982"},
      // What is still unsaid or unread keeps the question open.
      {"Mr of a discrete system with zeta 0.4, wn 20", "NEEDS_INPUT",
       "the question is about a discrete-time system ('discrete'), and this capability works in continuous "
       "time"},
      {"peak time of a system with zeta = 0.6, wn = 5 Hz", "NEEDS_INPUT",
       "wn takes rad/s, not the Hz written after it"},
      {"poles and zeros of G[1 x] num [1, 2] den [1, 4, 3]", "NEEDS_INPUT",
       "a list that is not a list of numbers"},
      {"steady-state error for a ramp input with num = 10, den = 1, 5, 4, 0 and a larger input size",
       "NEEDS_INPUT", "the question mentions 'size' of the optional input A, which is not read"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(result.find("outcome")->as_string(), c.outcome) << c.question;
    if (c.outcome == "SOLVED")
      EXPECT_EQ(solved_value(result), c.value_or_doubt) << c.question;
    else if (c.outcome == "INVALID_INPUT")
      EXPECT_NE(result.find("answer")->find("message")->as_string().find(c.value_or_doubt), std::string::npos)
          << c.question;
    else
      EXPECT_NE(result.find("message")->as_string().find(c.value_or_doubt), std::string::npos) << c.question;
  }
}

// Of results the asked words fit alike, the percentage the question writes names one, before
// the primary result.
TEST(AskEntry, APercentageWrittenNamesTheResultAsked) {
  const struct {
    const char* question;
    const char* target;
  } cases[] = {
      {"0-100% rise time: zeta = 0.5, wn = 4", "Tr_0_100"},
      {"rise time: zeta = 0.5, wn = 4, 0-100% rise time", "Tr_0_100"},
      {"10-90% rise time: zeta = 0.5, wn = 4", "Tr_10_90"},
      {"rise time: zeta = 0.5, wn = 4", "Tr_10_90"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(result.find("outcome")->as_string(), "SOLVED") << c.question;
    EXPECT_EQ(result.find("target")->as_string(), c.target) << c.question;
  }
}

TEST(AskEntry, ListEndingEarlyIsReadAsEnded) {
  const json::Value result = ask("poles of 1, 2,");
  EXPECT_EQ(result.find("outcome")->as_string(), "NEEDS_INPUT");
  EXPECT_NE(result.find("message")->as_string().find("2 stated value(s) could not be placed"),
            std::string::npos);
}

// An alternative carries the values the question gives it when its reading places every value
// the question states, under that capability's own names; a reading that leaves one unplaced
// ("3j") carries none, since what it placed may be a misreading ("-2" taken for a frequency).
TEST(AskEntry, AnAlternativeCarriesTheValuesItsReadingPlaces) {
  const struct {
    const char* question;
    const char* capability;
    const char* inputs;  // its alternative entry's, or "" for none
  } cases[] = {
      {"characteristic polynomial [1, 2, 3, 4]", "ctrl_jury_test", R"({"coefficients":[1,2,3,4]})"},
      {"lqr: A = [[0, 1], [0, 0]], B = [0, 1]", "ctrl_dlqr", R"({"A":[[0,1],[0,0]],"B":[0,1]})"},
      {"step response: num = [2], den = [1, 3, 2]", "ctrl_dc_gain", R"({"num":[2],"den":[1,3,2]})"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    const json::Value* alternatives = result.find("alternatives");
    ASSERT_NE(alternatives, nullptr) << c.question;
    std::optional<std::string> inputs;
    for (const json::Value& entry : alternatives->items()) {
      if (entry.find("capability")->as_string() != c.capability) continue;
      const json::Value* read = entry.find("inputs");
      inputs = read == nullptr ? "" : json::write(*read);
    }
    EXPECT_EQ(inputs, c.inputs) << c.question;
  }
  const json::Value unplaced = ask("pole at s = -2 + 3j");
  ASSERT_NE(unplaced.find("alternatives"), nullptr);
  for (const json::Value& entry : unplaced.find("alternatives")->items())
    EXPECT_EQ(entry.find("inputs"), nullptr) << json::write(entry);
}

TEST(AskTrace, WritesTheFirstEightReadingsWhenAsked) {
  std::vector<Reading> readings(12);
  for (std::size_t i = 0; i < readings.size(); ++i) readings[i].key = "ctrl_" + std::to_string(i);
  readings[0].needs = {"zeta"};
  readings[0].doubts = {"say \"x\""};
  readings[0].target = "PO";
  readings[0].score = 12.3456F;
  readings[1].score = -1.0F;
  const std::string lines = trace_lines(readings);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);
  EXPECT_EQ(
      lines.substr(0, lines.find('\n')),
      "ctrl_0                                   score  12.346 complete false needs [\"zeta\"] unread 0 doubt "
      "[\"say \\\"x\\\"\"] target Some(\"PO\")");
  EXPECT_NE(
      lines.find("ctrl_1                                   score  -1.000 complete true needs [] unread 0 "
                 "doubt [] target None\n"),
      std::string::npos);

  const auto traced = [&](const char* flag) {
    setenv("OB_ASK_DEBUG", flag, 1);
    ::testing::internal::CaptureStderr();
    ask("damping ratio");
    const std::string written = ::testing::internal::GetCapturedStderr();
    unsetenv("OB_ASK_DEBUG");
    return static_cast<int>(std::count(written.begin(), written.end(), '\n'));
  };
  EXPECT_EQ(traced("1"), 8);
  EXPECT_EQ(traced("true"), 0);
}

}  // namespace
}  // namespace ob::ask
