/*
 * Runs whole JSON requests through the solve entry and compares the answers as text. Bad requests
 * go to the built-in pack and must name their problem in the message, while the cache test uses a
 * small pack with its own dispatch function so that result and work are known. The answer cache is
 * shared state that outlives a call, so that test solves first, inspects the cache, and then sends
 * a failing request to see it emptied. The last test fixes the text that identifies a request.
 */
#include "core/solve_json.h"

#include <gtest/gtest.h>

#include <string>

#include "core/answer_cache.h"
#include "json/reader.h"
#include "runtime/work_meter.h"

namespace ob::core {
namespace solve_json_test {

// The pack is loaded at the first call and shared by all tests here; a failed load throws from
// value().
const Pack& built_in_pack() {
  static const Pack pack = load_pack().value();
  return pack;
}

// Dereferences without checking, so the answer must be JSON that has this member.
std::string message_of(const std::string& answer_text) {
  return json::read(answer_text)->find("message")->as_string();
}
std::string outcome_of(const std::string& answer_text) {
  return json::read(answer_text)->find("outcome")->as_string();
}

// Bad requests to the built-in pack: each ends in an answer with an outcome and its message.
TEST(EngineSolveJson, BadRequestsGetTheirMessages) {
  struct Case {
    const char* request;
    const char* outcome;
    const char* message;
  };
  // Messages are compared in full, so any change of wording must be made here too. Values are
  // echoed in differing styles: a wrong key keeps its JSON form, while an input such as {"a":1}
  // appears as {'a': 1} and true as True.
  const Case cases[] = {
      {R"({"key":"ctrl_nope","inputs":{}})", "INVALID_INPUT", "unknown capability 'ctrl_nope'"},
      {R"({"key":"CTRL_PADE","inputs":{}})", "INVALID_INPUT", "unknown capability 'CTRL_PADE'"},
      {R"({"inputs":{}})", "INVALID_INPUT", "unknown capability ''"},
      // A key or an input of the wrong type is echoed as written.
      {R"({"key":7})", "INVALID_INPUT", "unknown capability '7'"},
      {R"({"key":["ctrl_pade"]})", "INVALID_INPUT", "unknown capability '[\"ctrl_pade\"]'"},
      {R"({"key":"ctrl_pade","inputs":[2]})", "INVALID_INPUT",
       "'2' is not an input of ctrl_pade. It takes: theta (time delay in seconds), n (approximation order (1 "
       "to "
       "6))."},
      {R"({"key":"ctrl_pade","inputs":"theta"})", "INVALID_INPUT",
       "'\"theta\"' is not an input of ctrl_pade. It takes: theta (time delay in seconds), n (approximation "
       "order (1 to 6))."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2","n":"1.5"}})", "INVALID_INPUT",
       "n: expected a whole number written exactly, got '1.5'."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2","n":"1,5"}})", "INVALID_INPUT",
       "n: '1,5' is not a number."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2","n":7}})", "INVALID_INPUT",
       "n: must be at most 6, got 7."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2","n":"0"}})", "INVALID_INPUT",
       "n: must be at least 1, got 0."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2","n":true}})", "INVALID_INPUT",
       "n: expected a whole number, got True."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"two","n":1}})", "INVALID_INPUT",
       "theta='two' is not a number."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"0.5 2","n":1}})", "INVALID_INPUT",
       "theta='0.5 2' is not a number."},
      // A single comma before three digits may be a decimal comma: the two readings are named.
      {R"({"key":"ctrl_pade","inputs":{"theta":"\u22121,250","n":1}})", "INVALID_INPUT",
       "theta='\u22121,250' is not a number: write -1250, or -1.250 for a decimal comma."},
      {R"({"key":"ctrl_pade","inputs":{"theta":{"a":1},"n":1}})", "INVALID_INPUT",
       "theta={'a': 1} is not a number."},
      {R"({"key":"ctrl_cohen_coon","inputs":{"controller":"PIDD"}})", "INVALID_INPUT",
       "controller: one of P, PI, PID; got 'PIDD'."},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":"1","den":5}})", "INVALID_INPUT",
       "den: expected a vector, got 5."},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":"1 2 3 4 5 6 7 8 9 10 11","den":"1 1"}})",
       "INVALID_INPUT", "num: allows at most 10 entries, got 11."},
      {R"({"key":"ctrl_ackermann","inputs":{"A":"1 2; 3","B":"1","alpha":"1 1"}})", "INVALID_INPUT",
       "A: expected a rectangular matrix (rows of equal length)."},
      {"not json", "UNRECOGNIZED_FORMAT", "not a JSON request: Invalid value. (line 1, column 2)"},
  };
  for (const Case& c : cases) {
    // The request is a C string, so a case cannot contain a zero byte.
    const std::string answer = engine_solve_json(built_in_pack(), c.request);
    EXPECT_EQ(outcome_of(answer), c.outcome) << c.request;
    EXPECT_EQ(message_of(answer), c.message) << c.request;
  }
}

TEST(EngineSolveJson, UnreadableRequestHasOnlyOutcomeAndMessage) {
  // The complete text is compared, which also fixes the member order and shows that no value or
  // unit is added.
  EXPECT_EQ(
      engine_solve_json(built_in_pack(), "{"),
      R"j({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: Missing a name for object member. (line 1, column 2)"})j");
}

// A deeply nested request is refused by the reader's depth limit, never by the stack.
TEST(EngineSolveJson, DeeplyNestedRequestIsRefused) {
  // The brackets add 60000 characters, far past the 64 levels named in the message.
  const std::size_t depth = 30000;  // within the request size limit
  const std::string request =
      R"({"key":"ctrl_pade","inputs":{"theta":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
  const std::string answer = engine_solve_json(built_in_pack(), request);
  EXPECT_EQ(outcome_of(answer), "UNRECOGNIZED_FORMAT");
  EXPECT_NE(message_of(answer).find("nesting deeper than 64 levels"), std::string::npos) << answer;
}

TEST(EngineSolveJson, InputsMayBeAnArrayOfPairs) {
  // The pairs for theta and n are read as named inputs. The range error for n comes out ahead of
  // any complaint about [3,1], whose first item is not a text.
  const std::string answer =
      engine_solve_json(built_in_pack(), R"({"key":"ctrl_pade","inputs":[["theta","2"],["n","9"],[3,1]]})");
  EXPECT_EQ(message_of(answer), "n: must be at most 6, got 9.");
  const std::string unnamed = engine_solve_json(built_in_pack(), R"({"key":"ctrl_pade","inputs":[[3,1]]})");
  // The first 40 characters end just after "It", which leaves the list of accepted inputs out of
  // the comparison.
  EXPECT_EQ(message_of(unnamed).substr(0, 40), "'[3,1]' is not an input of ctrl_pade. It");
}

// Stands in for a real procedure: it ignores its arguments, always answers y = 2, and adds 5 steps
// to the work meter so that the cached work can be checked.
ProcedureOutcome solved_dispatch(std::string_view, const ProcedureArgs&) {
  rt::work_meter().steps += 5;
  return ProcedureDone{{{"y", json::Value::number("2")}}, 0.0};
}

TEST(EngineSolveJson, AnswerCacheHoldsTheLastSolvedAnswer) {
  OrError<Pack> loaded = load_pack_from_text(R"({"kinds": {}, "relations": [],
      "procedures": [{"key": "ctrl_y", "name": "Y", "primary": "y", "native": true,
                      "inputs": [{"symbol": "x", "type": "number"}], "outputs": [{"symbol": "y"}]}]})");
  Pack pack = std::move(loaded).value();
  // Set before the first solve, since the pack text declares ctrl_y but supplies no code for it.
  pack.dispatch = solved_dispatch;
  const std::string request = R"({"key":"ctrl_y","inputs":{"x":"1"},"target":null,"budget":3})";
  // The same result appears in two spellings: "value" is written as the double 2.0, while the row
  // in "values" keeps the number text 2.
  EXPECT_EQ(engine_solve_json(pack, request),
            R"({"outcome":"SOLVED","message":"","value":2.0,"unit":"","solved_for":"y","si":[["x",1.0]],)"
            R"("values":[["y",2,""]],"target":"y","name":"Y"})");
  ASSERT_TRUE(answer_cache().has_value());
  // The key holds key, inputs and target only. The budget of 3 is absent from it, so requests
  // differing just in budget share a key.
  EXPECT_EQ(answer_cache()->key_text, R"(["ctrl_y",{"x":"1"},null])");
  EXPECT_EQ(answer_cache()->answer.values.front().name, "y");
  // Exactly the 5 steps counted by the dispatch function.
  EXPECT_EQ(answer_cache()->work, 5u);
  // "one" is not a number, so this solve fails, and a failure must leave no earlier answer behind
  // in the cache.
  engine_solve_json(pack, R"({"key":"ctrl_y","inputs":{"x":"one"}})");
  EXPECT_FALSE(answer_cache().has_value());
}

TEST(FigureRequestKey, CopiesKeyInputsAndTargetWithNullForAbsent) {
  // The order is fixed whatever the request's order, other members such as "ms" are dropped, and a
  // missing target becomes null. Numbers keep their spelling: 1.50 does not turn into 1.5.
  EXPECT_EQ(figure_request_key(*json::read(R"({"inputs":{"Q":"1"},"key":"ctrl_lqr","ms":5})")),
            R"(["ctrl_lqr",{"Q":"1"},null])");
  EXPECT_EQ(figure_request_key(*json::read(R"({"key":"k","inputs":[1.50],"target":"x"})")),
            R"(["k",[1.50],"x"])");
}

}  // namespace solve_json_test
}  // namespace ob::core
