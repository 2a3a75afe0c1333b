/*
 * Tests how a computed result becomes an answer and how that answer is written as JSON. A small
 * pack read from text supplies one procedure and its units; a helper attaches the units to given
 * output items and finishes the answer with a chosen residual, which decides between a solved
 * answer and an internal error. The remaining tests cover the builders for refusals and status
 * answers, the JSON form of unusual numbers, and the unit text of a kind.
 */
#include "core/answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/answer_json.h"
#include "json/writer.h"

namespace ob::core {
namespace {

// Kinds "time" (s) and "angular_frequency"; a procedure whose primary output `Ts` is not its
// first output.
Pack fixture_pack() {
  OrError<Pack> pack = load_pack_from_text(R"json({
    "kinds": {"time": {"dim": ["0", "0", "1"], "unit": "s"},
              "angular_frequency": {"dim": ["0", "0", "-1", "0", "0", "0", "0", "1"], "unit": "rad/s"}},
    "relations": [],
    "procedures": [{"key": "ctrl_fixture", "name": "Settling time", "method": "Ts = 4/(zeta wn)", "primary": "Ts",
                    "assumptions": ["second order"],
                    "inputs": [{"symbol": "wn", "kind": "angular_frequency", "type": "number"},
                               {"symbol": "mode", "kind": "text", "type": "choice"}],
                    "outputs": [{"symbol": "sigma", "kind": "angular_frequency", "meaning": "decay rate"},
                                {"symbol": "Ts", "kind": "time", "meaning": "settling time"},
                                {"symbol": "poles", "kind": "number", "meaning": "poles"},
                                {"symbol": "stable", "kind": "boolean", "meaning": "stability"}]}]})json");
  EXPECT_TRUE(pack.ok());
  return std::move(pack).value();
}

// Takes the numeral as text, so a test can hold one such as 1e400 that no double represents, and 1
// is written back as 1 rather than 1.0.
json::Value number(const char* text) {
  return json::Value::number(text);
}

// Keeps the pack next to the call that needs its procedure and units. The inputs are the same in
// each call, wn = 2 and mode = fast, so the tests differ only in the output items and the
// residual.
struct FinishedAnswer {
  Pack pack = fixture_pack();
  Answer finish(std::vector<std::pair<std::string, json::Value>> items, double residual) {
    const ProcedureSpec& procedure = pack.procedures.front();
    // Names only the numeric input; the echo checked below still lists mode after wn.
    const std::vector<std::string> order{"wn"};
    return finish_answer(procedure, attach_output_units(items, procedure, pack), {{"wn", 2.0}}, order,
                         {{"wn", 2.0}}, {{"mode", "fast"}}, pack, residual);
  }
};

TEST(FinishAnswer, ResidualLimitIsInclusive) {
  FinishedAnswer f;
  const std::vector<std::pair<std::string, json::Value>> items{{"Ts", number("2.5")}};
  EXPECT_EQ(f.finish(items, 1e-9).outcome, "SOLVED");
  EXPECT_EQ(f.finish(items, 0.0).outcome, "SOLVED");
  // The next double above 1e-9, so together with the case at 1e-9 it fixes the limit to the last
  // bit.
  const Answer above = f.finish(items, 1.0000000000000003e-9);
  EXPECT_EQ(above.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(above.message, "I computed a value but it did not pass the checks, so I am not showing it.");
  // A comparison with NaN is false, so a check that only asked whether the residual exceeds the
  // limit would let this one through.
  EXPECT_EQ(f.finish(items, std::nan("")).outcome, "INTERNAL_ERROR");
  EXPECT_EQ(f.finish(items, std::numeric_limits<double>::infinity()).outcome, "INTERNAL_ERROR");
}

TEST(FinishAnswer, SolvedAnswerCarriesPrimaryValueAndUnits) {
  FinishedAnswer f;
  const Answer answer =
      f.finish({{"sigma", number("1")}, {"Ts", number("2.5")}, {"stable", json::Value::boolean(true)}}, 0.0);
  EXPECT_EQ(answer.value, 2.5);
  EXPECT_EQ(answer.unit, "s");
  EXPECT_EQ(answer.solved_for, "Ts");
  EXPECT_EQ(answer.target, "Ts");
  EXPECT_EQ(answer.phrase, "decay rate");  // the first declared output, not the primary
  EXPECT_EQ(answer.values[0].unit, "rad/s");
  EXPECT_EQ(answer.values[2].unit, "");  // boolean kind: no unit
  ASSERT_EQ(answer.input_echo.size(), 2u);
  EXPECT_EQ(answer.input_echo[0].symbol, "wn");
  EXPECT_EQ(answer.input_echo[0].unit, "rad/s");
  EXPECT_EQ(answer.input_echo[1].text, "fast");
  // A text input has no numeric value and carries NaN in its place; NaN equals nothing, itself
  // included, hence isnan instead of a comparison.
  EXPECT_TRUE(std::isnan(answer.input_echo[1].value));
  // The text fixes the key order as well. The echo is not written, so mode does not appear, and
  // the SI value is printed as 2.0 while the output items keep their own numerals.
  EXPECT_EQ(answer_json_text(answer),
            R"({"outcome":"SOLVED","message":"","value":2.5,"unit":"s","solved_for":"Ts","si":[["wn",2.0]],)"
            R"("values":[["sigma",1,"rad/s"],["Ts",2.5,"s"],["stable",true,""]],"target":"Ts",)"
            R"("phrase":"decay rate","assumptions":["second order"],"name":"Settling time",)"
            R"json("equation":"Ts = 4/(zeta wn)"})json");
}

// The answer's single value is filled in only when the primary output is a number that fits a
// double. A complex number, a list, null, a boolean or 1e400 leaves it empty, yet the answer stays
// solved and the item is still found unchanged among the values.
TEST(FinishAnswer, PrimaryValueOnlyForFiniteNumbers) {
  FinishedAnswer f;
  const json::Value complex = json::Value::object({{"re", number("1")}, {"im", number("2")}});
  const json::Value list = json::Value::array({number("1"), number("2")});
  for (const json::Value& primary :
       {complex, list, json::Value(), json::Value::boolean(true), number("1e400")}) {
    const Answer answer = f.finish({{"Ts", primary}}, 0.0);
    EXPECT_EQ(answer.outcome, "SOLVED");
    EXPECT_FALSE(answer.value.has_value()) << json::write(primary);
    EXPECT_EQ(answer.values.front().value, primary);
  }
  EXPECT_FALSE(f.finish({{"sigma", number("1")}}, 0.0).value.has_value());  // no item named Ts
}

// The residual 1.0 is far over the limit. The JSON then drops the values key and writes a null
// value, but still names the unit, the target and the equation.
TEST(FinishAnswer, FailedCheckKeepsTheCapabilityButNoValues) {
  FinishedAnswer f;
  const Answer answer = f.finish({{"Ts", number("2.5")}}, 1.0);
  EXPECT_TRUE(answer.values.empty());
  EXPECT_FALSE(answer.value.has_value());
  EXPECT_EQ(
      answer_json_text(answer),
      R"({"outcome":"INTERNAL_ERROR","message":"I computed a value but it did not pass the checks, so I am )"
      R"(not showing it.","value":null,"unit":"s","solved_for":"Ts","si":[["wn",2.0]],"target":"Ts",)"
      R"("phrase":"decay rate","assumptions":["second order"],"name":"Settling time",)"
      R"json("equation":"Ts = 4/(zeta wn)"})json");
}

TEST(AnswerBuilders, Messages) {
  FinishedAnswer f;
  // The reason is passed without a full stop; the builder puts the procedure's name before it and
  // the stop after it.
  const Answer refusal = refusal_answer(f.pack.procedures.front(), {{"wn", 1.0}}, "A must be square");
  EXPECT_EQ(refusal.outcome, "INVALID_INPUT");
  EXPECT_EQ(refusal.message, "Settling time: A must be square.");
  EXPECT_EQ(refusal.solved_for, "Ts");
  EXPECT_EQ(refusal.si.size(), 1u);
  EXPECT_EQ(
      internal_error_answer().message,
      "Internal error: this is a defect in the engine, not a property of your question. Please report it "
      "with the question.");
  // The kind is passed with an underscore and shown with a space, and the unit is reused in the
  // example.
  EXPECT_EQ(unreadable_quantity_answer(InputValue::text("fast"), "angular_frequency", "rad/s", "wn").message,
            "cannot read wn='fast': give a number and a unit of angular frequency (e.g. '3 rad/s').");
}

// An optional part that was not set gets no key, whereas value and unit are written as null.
TEST(AnswerJson, StatusAnswerHasExactlyFourKeys) {
  EXPECT_EQ(answer_json_text(answer_with_status("NEEDS_INPUT", "more")),
            R"({"outcome":"NEEDS_INPUT","message":"more","value":null,"unit":null})");
}

TEST(AnswerJson, NonFiniteSiValuesAreNull) {
  Answer answer = answer_with_status("INVALID_INPUT", "m");
  // JSON has no numeral for infinity, so it becomes null while its name and position stay; the
  // minus sign of -0.0 is kept.
  answer.si = {{"a", std::numeric_limits<double>::infinity()}, {"b", 1e20}, {"c", -0.0}};
  EXPECT_EQ(
      answer_json_text(answer),
      R"({"outcome":"INVALID_INPUT","message":"m","value":null,"unit":null,"si":[["a",null],["b",1e+20],["c",-0.0]]})");
}

TEST(KindUnitText, NumberAndUnknownKindsHaveNoUnit) {
  const Pack pack = fixture_pack();
  EXPECT_EQ(kind_unit_text(pack, "time"), "s");
  // None of these names, the empty one included, is among the two kinds the fixture declares, so
  // the lookup must yield an empty text instead of failing.
  for (const char* kind : {"number", "integer", "boolean", "text", ""})
    EXPECT_EQ(kind_unit_text(pack, kind), "") << kind;
}

}  // namespace
}  // namespace ob::core
