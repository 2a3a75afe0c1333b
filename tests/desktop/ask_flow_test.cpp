// The ask flow's bridge: the question reader's JSON answer to a prefill or a notice, and a
// reader's input values as the input editor's value and unit texts.

#include "bridge/ask_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/model_table.h"
#include "json/reader.h"

namespace ask_flow_test {

using namespace ob;
using namespace ob::desktop;

json::Value parsed(std::string_view text) {
  std::optional<json::Value> value = json::read(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : json::Value();
}

TEST(AskFlowValues, ReaderValuesBecomeValueAndUnitTexts) {
  struct Case {
    const char* json;
    const char* value;
    const char* unit;
  };
  for (const Case& c : {
           Case{R"("2 kg")", "2", "kg"},
           Case{R"(" -1.5e-3  m/s ")", "-1.5e-3", "m/s"},
           Case{R"("12 rad/s")", "12", "rad/s"},
           Case{R"("2kg")", "2kg", ""},
           Case{R"("1e5")", "1e5", ""},
           Case{R"("1, 2")", "1, 2", ""},
           Case{R"("abc")", "abc", ""},
           Case{R"("1 2 3")", "1", "2 3"},
           Case{R"("2e m")", "2e m", ""},  // an exponent without digits is no number's end
           Case{R"("- kg")", "- kg", ""},  // a sign alone is no number
           Case{R"(". kg")", ". kg", ""},  // nor a point alone
           Case{R"("  ")", "", ""},
           Case{"null", "", ""},
           Case{"true", "true", ""},
           Case{"5.50", "5.50", ""},  // the reader's own digits
           Case{"3.0", "3", ""},      // a whole number as typed, not as the reader's double
           Case{"-20.00", "-20", ""},
           Case{"1e3", "1e3", ""},
           Case{R"([1, 2.5, "x"])", "1, 2.5, x", ""},
           Case{"[]", "", ""},
           // A matrix as the pages' examples write one: blanks between entries, "; " between rows.
           Case{"[[1,0],[0,1]]", "1 0; 0 1", ""},
           Case{"[[1.0,0.1],[0.0,-1e-400]]", "1 0.1; 0 -1e-400", ""},
           Case{R"({"a": 1})", R"({"a":1})", ""},
           // A documented question's lists come back as written: shown as the reader's numbers are.
           Case{R"("[10]")", "10", ""},
           Case{R"(" [1, 1, 0] ")", "1, 1, 0", ""},
           Case{R"("[[0, 1], [0, 0]]")", "0 1; 0 0", ""},
           Case{R"("0, 1; 0, 0")", "0 1; 0 0", ""},
           Case{R"("[1e-400, 2]")", "1e-400, 2", ""},
           Case{R"("[1, 2,]")", "[1, 2,]", ""},  // no JSON list: kept as written
           Case{R"("1/2; 3")", "1/2; 3", ""},
       }) {
    const PrefillInput input = prefill_input("x", parsed(c.json));
    EXPECT_EQ(input.value, c.value) << c.json;
    EXPECT_EQ(input.unit, c.unit) << c.json;
  }
}

// Services that answer with fixed texts and count the engine calls.
struct FakeEngine {
  std::string reader_json = "{}";
  std::string search_json = "[]";
  std::vector<SearchHit> search_hits;
  int calls = 0;

  AskServices services() {
    return {[this](std::string_view) {
              ++calls;
              return parsed(reader_json);
            },
            [this](std::string_view, std::size_t) {
              ++calls;
              return search_json;
            },
            [this](std::string_view, std::size_t limit) {
              ++calls;
              std::vector<SearchHit> hits = search_hits;
              if (hits.size() > limit) hits.resize(limit);
              return hits;
            }};
  }
};

std::vector<std::string> keys_of(const std::vector<SearchHit>& hits) {
  std::vector<std::string> keys;
  for (const SearchHit& hit : hits) keys.push_back(hit.key);
  return keys;
}

SearchHit hit_of(std::string key) {
  SearchHit hit;
  hit.key = std::move(key);
  hit.model_id = "control_systems";
  return hit;
}

TEST(AskFlow, ABlankQuestionIsNotReadAndCallsNothing) {
  FakeEngine engine;
  const AskOutcome outcome = ask(" \t ", engine.services());
  const auto* notice = std::get_if<AskNotice>(&outcome);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->message, "Type a question, e.g. one of the worked examples.");
  EXPECT_TRUE(notice->hits.empty());
  EXPECT_EQ(engine.calls, 0);
}

TEST(AskFlow, RefusalsBecomeNoticesWithTheFixedMessageUnlessAmbiguousOrInvalid) {
  const std::string eight_alternatives =
      R"([{"capability":"a"},{"capability":"b"},{"capability":"a"},{"name":"no key"},{"capability":"c"},)"
      R"({"capability":"d"},{"capability":"e"},{"capability":"f"},{"capability":"g"}])";
  struct Case {
    std::string reader;
    std::string message;
    std::vector<std::string> hits;
  };
  const std::vector<Case> cases = {
      // The reader's alternatives in its order, repeats kept, at most six.
      {R"({"capability":null,"outcome":"OUT_OF_SCOPE","message":"not mine","alternatives":)" +
           eight_alternatives + "}",
       kNotReadMessage,
       {"a", "b", "a", "c", "d", "e"}},
      // No alternatives: the desktop search's first six.
      {R"({"capability":null,"outcome":"UNRECOGNIZED_FORMAT","message":"x"})",
       kNotReadMessage,
       {"s1", "s2", "s3", "s4", "s5", "s6"}},
      {R"({"capability":null,"outcome":"AMBIGUOUS","message":"Two readings fit."})",
       "Two readings fit.",
       {"s1", "s2", "s3", "s4", "s5", "s6"}},
      {R"({"capability":null,"outcome":"AMBIGUOUS","message":""})",
       kNotReadMessage,
       {"s1", "s2", "s3", "s4", "s5", "s6"}},
      {R"({"capability":7,"outcome":"AMBIGUOUS"})", kNotReadMessage, {"s1", "s2", "s3", "s4", "s5", "s6"}},
      // A question refused as given (too long): the reader's reason, not "No model reads this question".
      {R"({"capability":null,"outcome":"INVALID_INPUT","message":"The question is longer than 2000 characters."})",
       "The question is longer than 2000 characters.",
       {"s1", "s2", "s3", "s4", "s5", "s6"}},
  };
  for (const Case& c : cases) {
    FakeEngine engine;
    engine.reader_json = c.reader;
    for (int i = 1; i <= 8; ++i) engine.search_hits.push_back(hit_of("s" + std::to_string(i)));
    const AskOutcome outcome = ask("  what now ", engine.services());
    const auto* notice = std::get_if<AskNotice>(&outcome);
    ASSERT_NE(notice, nullptr) << c.reader;
    EXPECT_EQ(notice->question, "what now");  // the question as read, for the card to quote
    EXPECT_EQ(notice->message, c.message) << c.reader;
    EXPECT_EQ(keys_of(notice->hits), c.hits) << c.reader;
  }
}

TEST(AskFlow, AReadingKeepsInputsTargetNeedsAndDistinctAlternatives) {
  FakeEngine engine;
  engine.reader_json = R"({"capability":"ctrl_peak_time","name":"Peak time","outcome":"NEEDS_INPUT",
    "message":"Give zeta.","needs":["zeta",3,"wn"],"answer":null,
    "request":{"inputs":{"wn":5,"m":"3 kg","poles":[1,2.5,"x"]},"target":"Tp"},
    "alternatives":[{"capability":"ctrl_peak_time"},{"capability":"b","name":"B","inputs":{"x":[[1,0.1],[0,1]]}},
      {"capability":"b","inputs":{"y":2}},{"capability":"c","inputs":"none"},{"capability":"d","inputs":{"z":1}},
      {"capability":"e"},{"capability":"f"},{"capability":"g"},{"capability":"h"},{"capability":"i","inputs":{"w":4}}]})";
  engine.search_json = R"([{"key":"other","score":9},{"key":"ctrl_peak_time","score":2.5}])";
  const AskOutcome outcome = ask("  peak time: wn = 5 ", engine.services());
  const auto* prefill = std::get_if<AskPrefill>(&outcome);
  ASSERT_NE(prefill, nullptr);
  EXPECT_EQ(prefill->question, "peak time: wn = 5");
  EXPECT_EQ(prefill->hit.key, "ctrl_peak_time");
  EXPECT_EQ(prefill->hit.model_id, "control_systems");
  EXPECT_EQ(prefill->hit.score, 2.5f);
  EXPECT_EQ(prefill->inputs,
            (std::vector<PrefillInput>{{"wn", "5", ""}, {"m", "3", "kg"}, {"poles", "1, 2.5, x", ""}}));
  EXPECT_EQ(prefill->target, "Tp");
  EXPECT_EQ(prefill->needs, (std::vector<std::string>{"zeta", "wn"}));
  EXPECT_EQ(keys_of(prefill->alternatives), (std::vector<std::string>{"b", "c", "d", "e", "f", "g"}));
  // The values read for an alternative: the first entry of a key, written as the editor writes
  // them; none for an alternative past the six offered or whose inputs are no object.
  EXPECT_EQ(prefill->alternative_inputs, (std::map<std::string, std::vector<PrefillInput>, std::less<>>{
                                             {"b", {{"x", "1 0.1; 0 1", ""}}}, {"d", {{"z", "1", ""}}}}));
  EXPECT_EQ(&reading_inputs(*prefill, kOwnModelId, "d"), &prefill->alternative_inputs.at("d"));
  EXPECT_EQ(&reading_inputs(*prefill, kOwnModelId, "c"), &prefill->inputs);
  EXPECT_EQ(&reading_inputs(*prefill, kOwnModelId, "ctrl_peak_time"), &prefill->inputs);
  EXPECT_EQ(prefill->outcome, "NEEDS_INPUT");
  EXPECT_EQ(prefill->message, "Give zeta.");
  EXPECT_FALSE(prefill->answered);
}

TEST(AskFlow, AnsweredNeedsAnAnswerAndNoAmbiguity) {
  struct Case {
    const char* reader;
    bool answered;
    std::size_t inputs;
    float score;
  };
  for (const Case& c : {
           Case{R"({"capability":"k","outcome":"SOLVED","answer":{"Tp":1}})", true, 0, 0.0f},
           Case{R"({"capability":"k","outcome":"AMBIGUOUS","answer":{"Tp":1}})", false, 0, 0.0f},
           Case{R"({"capability":"k","outcome":"SOLVED"})", false, 0, 0.0f},
           // No inputs in the request: the result's own.
           Case{R"({"capability":"k","request":{"target":null},"inputs":{"a":1,"b":2}})", false, 2, 0.0f},
       }) {
    FakeEngine engine;
    engine.reader_json = c.reader;
    engine.search_json = "not json";  // the score falls back to 0
    const AskOutcome outcome = ask("q", engine.services());
    const auto* prefill = std::get_if<AskPrefill>(&outcome);
    ASSERT_NE(prefill, nullptr) << c.reader;
    EXPECT_EQ(prefill->answered, c.answered) << c.reader;
    EXPECT_EQ(prefill->inputs.size(), c.inputs) << c.reader;
    EXPECT_EQ(prefill->hit.score, c.score) << c.reader;
  }
}

// A question past the engine's request size (a huge --ask) is refused for its length in the
// reader's words, not in the request gate's.
TEST(AskFlow, AQuestionPastTheRequestSizeIsRefusedForItsLength) {
  const AskOutcome outcome = ask(std::string(65537, 'a'));
  const auto* notice = std::get_if<AskNotice>(&outcome);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->message, "The question is longer than 2000 characters.");
}

}  // namespace ask_flow_test
