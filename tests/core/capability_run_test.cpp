/*
 * Runs whole requests through solve() against a pack made for the tests, with a fake dispatcher in
 * place of the numerical procedures. Each request is written as JSON, converted to an ordered list
 * of inputs and solved; the tests then compare the outcome, the message and the SI values, or look
 * at the arguments that reached the dispatcher. The fake's answer and the recorded arguments are
 * globals, which the fixture's setup resets before each test. A test that needs another outcome
 * replaces the answer before it runs its request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "core/answer_json.h"
#include "core/solve.h"
#include "json/reader.h"

namespace ob::core {
namespace {

// Each entry serves particular tests. The key ctrl_run stands among both the relations and the
// procedures, to show which is found first, and its primary output y is listed after z. The inputs
// of ctrl_page_units are plain numbers whose units appear only in their meaning text, so changing
// that wording changes what is accepted. The ctrl_formula entries are not marked native and differ
// in what their outputs declare.
const char* const kFixturePack = R"json({
  "kinds": {"time": {"dim": ["0", "0", "1"], "unit": "s"},
            "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
            "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true}},
  "relations": [{"key": "ctrl_relation", "symbols": {}, "forms": {}, "residual_terms": [], "residual_bounded": []},
                {"key": "ctrl_run", "symbols": {}, "forms": {}, "residual_terms": [], "residual_bounded": []}],
  "procedures": [
    {"key": "ctrl_run", "name": "Fixture run", "method": "y = f(x)", "primary": "y", "native": true,
     "structured_example": "ctrl_run: x = 1, t = 2 s",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "a plain number", "type": "number"},
                {"symbol": "t", "kind": "time", "meaning": "a time", "type": "number"},
                {"symbol": "T", "kind": "temperature", "meaning": "a temperature", "type": "number", "required": false},
                {"symbol": "dT", "kind": "temperature_difference", "meaning": "a rise", "required": false},
                {"symbol": "n", "kind": "integer", "meaning": "a count", "type": "number", "required": false},
                {"symbol": "v", "kind": "number", "meaning": "a list", "type": "vector", "required": false},
                {"symbol": "mode", "kind": "text", "meaning": "a mode", "type": "choice", "choices": ["fast", "slow"],
                 "required": false}],
     "outputs": [{"symbol": "z", "kind": "number", "meaning": "an extra"}, {"symbol": "y", "kind": "time", "meaning": "the result"}]},
    {"key": "ctrl_page_units", "name": "Page units", "primary": "y", "native": true,
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "frequency in rad/s", "type": "number", "required": false},
                {"symbol": "T", "kind": "number", "meaning": "period in seconds", "type": "number", "required": false},
                {"symbol": "t28", "kind": "number", "meaning": "time to 28.3 % of the change (s)", "type": "number",
                 "required": false},
                {"symbol": "OS", "kind": "number", "meaning": "overshoot (write 20% or 0.2)", "type": "number",
                 "required": false},
                {"symbol": "x", "kind": "number", "meaning": "a plain number", "type": "number", "required": false}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the result"}]},
    {"key": "ctrl_formula", "name": "Formula", "primary": "y",
     "inputs": [{"symbol": "x", "type": "number"}, {"symbol": "v", "type": "vector", "required": false}],
     "outputs": []},
    {"key": "ctrl_formula_output", "name": "Formula output", "primary": "y",
     "outputs": [{"symbol": "y", "expr": {"n": 1}}]},
    {"key": "ctrl_formula_bare", "name": "Bare output", "primary": "y", "outputs": [{"symbol": "y"}]},
    {"key": "ctrl_conditions", "name": "Conditions", "native": true,
     "conditions": [{"text": "x > 0", "diff": {"s": "x"}, "op": ">"}]}]})json";

// What the fake dispatcher answers and what it was called with.
std::function<ProcedureOutcome(std::string_view, const ProcedureArgs&)> g_dispatch_answer;
// Holds a copy, so a test can read it after solve() has returned.
ProcedureArgs g_dispatched_args;

// The arguments are stored before the answer is asked for, so they are recorded whatever the
// outcome. An answer must have been installed by then, as calling an empty std::function throws.
ProcedureOutcome fake_dispatch(std::string_view key, const ProcedureArgs& args) {
  g_dispatched_args = args;
  return g_dispatch_answer(key, args);
}

// googletest builds a new object for each test, so a change to pack_ ends with the test that made
// it. The globals would carry over from one test to the next, which is why SetUp sets them again.
class CapabilityRun : public testing::Test {
 protected:
  void SetUp() override {
    OrError<Pack> loaded = load_pack_from_text(kFixturePack);
    // A fatal failure here makes googletest skip the test body, so no test runs on an unloaded
    // pack.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    pack_ = std::move(loaded).value();
    // Has to follow the assignment above, which replaces the whole pack.
    pack_.dispatch = fake_dispatch;
    g_dispatch_answer = [](std::string_view, const ProcedureArgs&) {
      return ProcedureOutcome(
          ProcedureDone{{{"z", json::Value::number("1")}, {"y", json::Value::number("4.5")}}, 0.0});
    };
    g_dispatched_args.clear();
  }

  // The inputs object of a request written as JSON.
  Answer run(std::string_view key, std::string_view inputs_json,
             std::optional<std::string> target = std::nullopt) {
    // The text must be valid JSON, because the result is taken without a check.
    const json::Value parsed = json::read(inputs_json).value();
    RequestInputs inputs;
    // Keeps the order in which the names are written; the refusals below depend on it, since the
    // first bad input decides the message.
    for (const auto& [name, value] : parsed.members()) inputs.emplace_back(name, json_to_input_value(value));
    return solve(pack_, key, inputs, target);
  }

  Pack pack_;
};

// Inputs that are present are judged before missing ones: {"t": "2 m"} lacks x as well, yet the
// message is about the unit of t. The whole-number rule for n is tested with x and t given, and
// its message starts with the procedure's name, unlike those for a value that cannot be read.
TEST_F(CapabilityRun, RefusalsOfInputsInRequestOrder) {
  struct Case {
    const char* key;
    const char* inputs;
    const char* outcome;
    const char* message;
  };
  const Case cases[] = {
      {"ctrl_run", "{}", "NEEDS_INPUT",
       "ctrl_run needs x, t (a plain number; a time). Example: ctrl_run: x = 1, t = 2 s."},
      {"ctrl_run", R"({"t": "1 s"})", "NEEDS_INPUT",
       "ctrl_run needs x (a plain number). Example: ctrl_run: x = 1, t = 2 s."},
      // An unknown name ends the run before a missing input and before a later value is read.
      {"ctrl_run", R"({"q": 1, "x": "bad"})", "INVALID_INPUT",
       "'q' is not an input of ctrl_run. It takes: x (a plain number), t (a time), T (a temperature), dT (a "
       "rise), "
       "n (a count), v (a list), mode (a mode)."},
      {"ctrl_run", R"({"x": "bad", "q": 1})", "INVALID_INPUT", "x='bad' is not a number."},
      {"ctrl_run", R"({"x": "2 m/s"})", "INVALID_INPUT", "x='2 m/s' is not a number."},
      {"ctrl_run", R"({"x": "1 2"})", "INVALID_INPUT", "x='1 2' is not a number."},
      {"ctrl_run", R"({"x": [1]})", "INVALID_INPUT", "x=[1] is not a number."},
      {"ctrl_run", R"({"t": "2 m"})", "INVALID_INPUT", "t is a time: its unit must be like s, not 'm'."},
      {"ctrl_run", R"({"t": "2 parsecs"})", "INVALID_INPUT",
       "cannot read t='2 parsecs': give a number and a unit of time (e.g. '3 s')."},
      {"ctrl_run", R"({"dT": "warm"})", "INVALID_INPUT",
       "cannot read dT='warm': give a number and a unit of temperature difference (e.g. '3 K')."},
      {"ctrl_run", R"({"t": true})", "INVALID_INPUT",
       "cannot read t=True: give a number and a unit of time (e.g. '3 s')."},
      {"ctrl_run", R"({"v": 3})", "INVALID_INPUT", "v: expected a vector, got 3."},
      {"ctrl_run", R"({"v": "1, x"})", "INVALID_INPUT", "v: 'x' is not a number."},
      {"ctrl_run", R"({"mode": "medium"})", "INVALID_INPUT", "mode: one of fast, slow; got 'medium'."},
      {"ctrl_run", R"({"x": 1, "t": 1, "n": 2.5})", "INVALID_INPUT",
       "Fixture run: n must be a whole number."},
      {"ctrl_run", R"({"x": 1, "t": 1, "n": "nan/1"})", "INVALID_INPUT",
       "Fixture run: n must be a whole number."},
      {"ctrl_formula", R"({"v": "1 2"})", "INVALID_INPUT",
       "v: a vector input is not supported by this build."},
      {"ctrl_nope", "{}", "INVALID_INPUT", "unknown capability 'ctrl_nope'"},
  };
  for (const Case& c : cases) {
    const Answer answer = run(c.key, c.inputs);
    EXPECT_EQ(answer.outcome, c.outcome) << c.inputs;
    EXPECT_EQ(answer.message, c.message) << c.inputs;
  }
}

// Conversion depends on the kind as well as on the unit: 20 °C is 293.15 K as a temperature but 20
// K as a temperature difference. The fraction 3/4 becomes 0.75 and 2 min becomes 120 s, while "
// SLOW " is trimmed and lowercased to match its choice.
TEST_F(CapabilityRun, NumbersAreReadInSiUnits) {
  const Answer answer =
      run("ctrl_run",
          R"({"x": "3/4", "t": "2 min", "T": "20 °C", "dT": "20 °C", "n": "1e300", "mode": " SLOW "})");
  // Stops the test on a refusal, since the recorded arguments might then be empty and at() would
  // throw.
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  // The text input mode is not among the SI values; it is checked through the dispatcher's
  // arguments instead.
  const SiValues expected{{"x", 0.75}, {"t", 120.0}, {"T", 293.15}, {"dT", 20.0}, {"n", 1e300}};
  EXPECT_EQ(answer.si, expected);
  EXPECT_EQ(std::get<double>(g_dispatched_args.at("t")), 120.0);
  EXPECT_EQ(std::get<std::string>(g_dispatched_args.at("mode")), "slow");
}

// A JSON true or false is no pure number: refused with the input's name (a quantity's refusal of
// it is among the refusals above).
TEST_F(CapabilityRun, ABooleanIsNoNumber) {
  const struct {
    const char* inputs;
    const char* refused;
  } cases[] = {
      {R"({"x": true, "t": 1})", ": x must be a finite number."},
      {R"({"x": false, "t": 1})", ": x must be a finite number."},
      {R"({"t": 1, "x": true})", ": x must be a finite number."},
  };
  for (const auto& c : cases) {
    const Answer answer = run("ctrl_run", c.inputs);
    EXPECT_EQ(answer.outcome, "INVALID_INPUT") << c.inputs;
    // Compares only the end of the message, so the text in front of the colon is left open.
    EXPECT_TRUE(answer.message.ends_with(c.refused)) << answer.message;
  }
}

// A number is read with the marks written against it, and a pure number with the unit its page
// names or the "%" its page offers; any other unit, and "%" where it is not offered, is refused.
TEST_F(CapabilityRun, PureNumbersAsThePageWritesThem) {
  // The accepted rows show the order of operations: -2² is -(2²) = -4, and 10⁻² is 0.01. The
  // refused rows show how narrow the page's wording is: 300 ms is a time, but the page of T says
  // seconds, and the 28.3 % in the meaning of t28 describes the quantity without offering the sign
  // as a way to write it. A negative root and 0⁻¹ have no real value and are refused as well.
  const struct {
    const char* inputs;
    SiValues si;
    const char* refusal;
  } cases[] = {
      {R"({"x": "10\u00b2", "w": "\u221a4"})", {{"x", 100.0}, {"w", 2.0}}, ""},
      {R"({"x": "10\u207b\u00b2", "T": "-2\u00b2"})", {{"x", 0.01}, {"T", -4.0}}, ""},
      {R"({"w": "5 rad/s", "T": "2 s", "t28": "1.5 s"})", {{"w", 5.0}, {"T", 2.0}, {"t28", 1.5}}, ""},
      {R"({"OS": "20%"})", {{"OS", 0.2}}, ""},
      {R"({"OS": " 5 % "})", {{"OS", 0.05}}, ""},
      {R"({"w": "5 Hz"})", {}, "w='5 Hz' is not a number."},
      {R"({"T": "300 ms"})", {}, "T='300 ms' is not a number."},
      {R"({"x": "50%"})", {}, "x='50%' is not a number."},
      {R"({"t28": "28.3 %"})", {}, "t28='28.3 %' is not a number."},
      {R"({"x": "\u221a-4"})", {}, "x='\u221a-4' is not a number."},
      {R"({"x": "0\u207b\u00b9"})", {}, "x='0\u207b\u00b9' is not a number."},
      {R"({"x": "1 000\u00b2"})", {}, "x='1 000\u00b2' is not a number."},
  };
  for (const auto& c : cases) {
    const Answer answer = run("ctrl_page_units", c.inputs);
    // An empty refusal marks a row that must be solved; in the other rows the si column is a
    // placeholder and is not compared.
    if (*c.refusal == '\0') {
      EXPECT_EQ(answer.outcome, "SOLVED") << c.inputs << ": " << answer.message;
      EXPECT_EQ(answer.si, c.si) << c.inputs;
    } else {
      // Reads the expected text as a JSON string, so an escape left in it would be decoded the
      // same way as in the inputs. It must therefore contain no double quote.
      EXPECT_EQ(answer.message, json::read(std::string("\"") + c.refusal + "\"")->as_string()) << c.inputs;
    }
  }
  // The exponent is 309, and 10^309 lies above the largest double, about 1.8e308. The text is well
  // formed, so the message speaks of the range and does not call it no number.
  EXPECT_EQ(run("ctrl_page_units", R"({"x": "10\u00b3\u2070\u2079"})").message,
            "x: 10\u00b3\u2070\u2079 is beyond the floating-point range");
}

TEST_F(CapabilityRun, RepeatedInputKeepsFirstPositionAndLastValue) {
  // The list is built by hand, which puts x in it twice as separate entries. The later 3 replaces
  // the 1, but x stays ahead of t.
  RequestInputs inputs{
      {"x", InputValue::integer(1)}, {"t", InputValue::integer(2)}, {"x", InputValue::integer(3)}};
  const Answer repeated = solve(pack_, "ctrl_run", inputs, std::nullopt);
  EXPECT_EQ(repeated.si, (SiValues{{"x", 3.0}, {"t", 2.0}}));
  EXPECT_EQ(std::get<double>(g_dispatched_args.at("x")), 3.0);
}

TEST_F(CapabilityRun, OutcomesOfTheDispatcher) {
  // The request asks for z, but the answer still reports the primary output y as its target and
  // value; z appears only among the values.
  Answer solved = run("ctrl_run", R"({"x": 1, "t": 1})", "z");
  EXPECT_EQ(
      answer_json_text(solved),
      R"({"outcome":"SOLVED","message":"","value":4.5,"unit":"s","solved_for":"y","si":[["x",1.0],["t",1.0]],)"
      R"("values":[["z",1,""],["y",4.5,"s"]],"target":"y","phrase":"an extra","name":"Fixture run",)"
      R"json("equation":"y = f(x)"})json");

  // Replaces the answer set up for the test, and holds for the runs that follow until it is
  // replaced again.
  g_dispatch_answer = [](std::string_view, const ProcedureArgs&) {
    return ProcedureOutcome(ProcedureRefused{"x must be positive"});
  };
  const Answer refused = run("ctrl_run", R"({"x": 1, "t": 1})");
  EXPECT_EQ(refused.outcome, "INVALID_INPUT");
  EXPECT_EQ(refused.message, "Fixture run: x must be positive.");
  // The SI values read before the refusal stay in the answer.
  EXPECT_EQ(refused.si.size(), 2u);

  // A decline carries no reason that could be shown to the user, so it ends as an internal error
  // and not as invalid input.
  g_dispatch_answer = [](std::string_view, const ProcedureArgs&) {
    return ProcedureOutcome(ProcedureDeclined{});
  };
  EXPECT_EQ(run("ctrl_run", R"({"x": 1, "t": 1})").outcome, "INTERNAL_ERROR");

  // Comes last because pack_ has no dispatcher from here on. A native procedure then has nothing
  // to compute it, which gives the general internal error.
  pack_.dispatch = nullptr;
  EXPECT_EQ(run("ctrl_run", R"({"x": 1, "t": 1})").message, internal_error_answer().message);
}

// An output with an expression is computed, while a bare output of a procedure that is not native
// has no source for its value and is an internal error. An empty output list is no defect: the
// answer is solved with no values. In ctrl_conditions the condition names x, which is neither
// declared as an input nor given, and the run is refused as if the condition were false.
TEST_F(CapabilityRun, OutputsWithoutExpressionsAreDefects) {
  EXPECT_EQ(run("ctrl_formula_output", "{}").outcome, "SOLVED");
  EXPECT_EQ(run("ctrl_formula_bare", "{}").outcome, "INTERNAL_ERROR");
  const Answer nothing_to_compute = run("ctrl_formula", R"({"x": "2"})");
  EXPECT_EQ(nothing_to_compute.outcome, "SOLVED");
  EXPECT_TRUE(nothing_to_compute.values.empty());
  EXPECT_EQ(run("ctrl_conditions", "{}").message,
            "Conditions: the condition x > 0 does not hold for these inputs.");
}

TEST_F(CapabilityRun, SolveFindsProceduresExactlyThenRelations) {
  EXPECT_EQ(run("ctrl_run", R"({"x": 1, "t": 1})").outcome, "SOLVED");  // a procedure wins over a relation
  // This relation declares no symbols, so nothing is left to solve for even though the request is
  // empty.
  EXPECT_EQ(run("ctrl_relation", "{}").message,
            "every quantity of ctrl_relation is given; leave out the one to compute (or pass target=).");
  // Keys are compared as they stand: a change of case, a space at either end or a missing last
  // letter finds nothing, and the message repeats the key unaltered.
  for (const char* key : {"", "CTRL_RUN", " ctrl_run", "ctrl_run ", "ctrl_ru"}) {
    const Answer answer = run(key, "{}");
    EXPECT_EQ(answer_json_text(answer), R"({"outcome":"INVALID_INPUT","message":"unknown capability ')" +
                                            std::string(key) + R"('","value":null,"unit":null})");
  }
}

}  // namespace
}  // namespace ob::core
