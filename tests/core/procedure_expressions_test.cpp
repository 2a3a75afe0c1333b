/*
 * Runs procedures through solve() and checks the values and units, the refusals caused by inputs
 * and the internal errors caused by a procedure's own definition. Two of the tests share one JSON
 * pack through run(), which turns a JSON object of inputs into a request. The comparison test
 * builds a small pack for each row instead, so that one condition alone decides the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/solve.h"
#include "json/reader.h"

namespace ob::core {
namespace {

// Procedures computed from their output expressions, checked on their equations, and guarded
// by conditions.
const char* const kPack = R"json({
  "kinds": {"length": {"dim": ["0", "1"], "unit": "m"}, "area": {"dim": ["0", "2"], "unit": "m^2"}},
  "relations": [],
  "procedures": [
    {"key": "rect", "name": "Rectangle", "method": "A = w h", "primary": "A",
     "inputs": [{"symbol": "w", "kind": "length", "meaning": "width", "type": "number"},
                {"symbol": "h", "kind": "length", "meaning": "height", "type": "number"}],
     "outputs": [{"symbol": "A", "kind": "area", "meaning": "area", "expr": {"*": [{"s": "w"}, {"s": "h"}]}},
                 {"symbol": "d", "kind": "length", "meaning": "difference",
                  "expr": {"+": [{"s": "w"}, {"*": [{"n": -1}, {"s": "h"}]}]}}],
     "conditions": [{"text": "w > 0", "diff": {"s": "w"}, "op": ">"},
                    {"text": "h != w", "diff": {"+": [{"s": "h"}, {"*": [{"n": -1}, {"s": "w"}]}]}, "op": "!="}],
     "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"s": "w"}, {"s": "h"}]}}]},
    {"key": "wrong_check", "name": "Wrong check", "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"s": "x"}}],
     "equations": [{"lhs": {"s": "y"}, "rhs": {"*": [{"n": 2}, {"s": "x"}]}}]},
    {"key": "root", "name": "Square root", "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"^": [{"s": "x"}, {"q": [1, 2]}]}}]},
    {"key": "tiny", "name": "Tiny", "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y",
                  "expr": {"^": [{"n": 10}, {"*": [{"n": -1}, {"s": "x"}]}]}}]},
    {"key": "broken", "name": "Broken", "primary": "y",
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"s": "nowhere"}}]},
    {"key": "overflow", "name": "Overflow", "primary": "y",
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"^": [{"n": 10}, {"n": 400}]}}]},
    {"key": "odd_op", "name": "Odd", "primary": "y",
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"n": 1}}],
     "conditions": [{"text": "always", "diff": {"n": 1}, "op": "=="}]}]})json";

// inputs_json must be a JSON object; each member becomes one named input, a text such as "3 m" or
// a number such as -4.
Answer run(std::string_view key, std::string_view inputs_json) {
  // A function-local static is set up on the first call and reused afterwards, so the pack is
  // parsed once for all the cases.
  static const Pack pack = load_pack_from_text(kPack).value();
  const json::Value parsed = json::read(inputs_json).value();
  RequestInputs inputs;
  for (const auto& [name, value] : parsed.members()) inputs.emplace_back(name, json_to_input_value(value));
  return solve(pack, key, inputs, std::nullopt);
}

TEST(ProcedureExpressions, OutputsComeFromTheirExpressions) {
  const Answer answer = run("rect", R"({"w": "3 m", "h": "20 cm"})");
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  ASSERT_EQ(answer.values.size(), 2u);
  EXPECT_EQ(answer.values[0].name, "A");
  // The expected side is the same double product, which rounds to 0.6000000000000001; a plain 0.6
  // would fail this exact comparison. It also needs 20 cm to arrive as 0.2 m.
  EXPECT_EQ(answer.values[0].value.to_double(), 3 * 0.2);
  EXPECT_EQ(answer.values[0].unit, "m^2");
  EXPECT_EQ(answer.values[1].value.to_double(), 3 - 0.2);
  EXPECT_EQ(answer.value, 3 * 0.2);
}

TEST(ProcedureExpressions, RefusalsAndDefects) {
  // At w = 0, h = 1 the condition w > 0 fails while h - w = 1 passes; at 2 and 2 the difference is
  // 0 and only the second fails. For odd_op, "always" is the condition's text, quoted in the
  // message. Then wrong_check computes y = 3 where its equation gives 2 * 3 = 6, broken uses an
  // undefined symbol, and overflow reaches 10^400 without any input.
  const struct {
    const char* key;
    const char* inputs;
    const char* outcome;
    const char* message;
  } cases[] = {
      {"rect", R"({"w": "0 m", "h": "1 m"})", "INVALID_INPUT",
       "Rectangle: the condition w > 0 does not hold for these inputs."},
      {"rect", R"({"w": "2 m", "h": "2 m"})", "INVALID_INPUT",
       "Rectangle: the condition h != w does not hold for these inputs."},
      {"odd_op", "{}", "INVALID_INPUT", "Odd: the condition always does not hold for these inputs."},
      {"root", R"({"x": -4})", "INVALID_INPUT", "Square root: y has no real value for these inputs."},
      {"tiny", R"({"x": 400})", "INVALID_INPUT",
       "Tiny: with these inputs, y comes out at about 1e-400, smaller than the smallest number this program "
       "can "
       "represent (about 1e-308): it is effectively zero."},
      {"wrong_check", R"({"x": 3})", "INTERNAL_ERROR",
       "I computed a value but it did not pass the checks, so I am not showing it."},
      {"broken", "{}", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please report it "
       "with "
       "the question."},
      {"overflow", "{}", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please report it "
       "with "
       "the question."},
  };
  for (const auto& c : cases) {
    const Answer answer = run(c.key, c.inputs);
    EXPECT_EQ(answer.outcome, c.outcome) << c.key << " " << c.inputs;
    EXPECT_EQ(answer.message, c.message) << c.key << " " << c.inputs;
  }
  EXPECT_EQ(run("root", R"({"x": 4})").value, 2.0);
  EXPECT_EQ(run("tiny", R"({"x": 300})").value, 1e-300);
  // At x = 0 the output y = x and the equation y = 2 x agree, both sides being 0, so the procedure
  // refused above at x = 3 passes.
  EXPECT_EQ(run("wrong_check", R"({"x": 0})").outcome, "SOLVED");
}

// Each comparison of a condition's value with 0; NaN (a failed or complex value) holds for none.
TEST(ProcedureExpressions, ConditionComparisons) {
  // Only != has a tolerance on the difference: 2e-12 counts as unequal and 1e-12 does not, whereas
  // >= and <= refuse even 1e-300 on the wrong side. Next to a real part of 1, an imaginary part of
  // 1e-13 is ignored and one of 1e-11 is not. The == row fails even at 0.
  const struct {
    const char* op;
    const char* diff;
    bool holds;
  } cases[] = {
      {">", R"({"n": 1})", true},           {">", R"({"n": 0})", false},
      {"<", R"({"n": -1})", true},          {"<", R"({"n": 0})", false},
      {">=", R"({"n": 0})", true},          {">=", R"({"n": -1e-300})", false},
      {"<=", R"({"n": 0})", true},          {"<=", R"({"n": 1e-300})", false},
      {"!=", R"({"n": 2e-12})", true},      {"!=", R"({"n": 1e-12})", false},
      {">", R"({"c": [1, 1e-13]})", true},  {">", R"({"c": [1, 1e-11]})", false},
      {"<=", R"({"s": "unknown"})", false}, {"==", R"({"n": 0})", false},
  };
  for (const auto& c : cases) {
    // The operator lands inside quotes, but diff is spliced in as a bare expression tree and must
    // itself be valid JSON. The output is the constant 1 and there are no equations, so nothing
    // but the condition separates SOLVED from a refusal.
    const std::string document = R"({"kinds": {}, "relations": [], "procedures": [{"key": "p", "name": "P",
        "primary": "y", "outputs": [{"symbol": "y", "kind": "number", "expr": {"n": 1}}],
        "conditions": [{"text": "c", "op": ")" +
                                 std::string(c.op) + R"(", "diff": )" + c.diff + "}]}]}";
    const Pack pack = load_pack_from_text(document).value();
    const Answer answer = solve(pack, "p", {}, std::nullopt);
    EXPECT_EQ(answer.outcome, c.holds ? "SOLVED" : "INVALID_INPUT") << c.op << " " << c.diff;
  }
}

}  // namespace
}  // namespace ob::core
