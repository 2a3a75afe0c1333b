// The model index reader: the built-in index, the records kept, and the faults that stop the
// program.

#include "bridge/model_index.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using ob::desktop::IndexModel;
using ob::desktop::ReadFault;

// These tests feed JSON text to two entry points. read_model_index returns either every record or
// a ReadFault, and own_index_or_stop runs on the same text but keeps just the own records, or ends
// the process on a fault. The built-in index is checked against fixed contents. record() writes
// one complete record, so a case can damage a single part of it; its topics argument is inserted
// as raw JSON and may be malformed on purpose.
std::string record(const std::string& id,
                   const std::string& topics = R"([{"name": "T", "caps": [["k", "K", "procedure"]]}])") {
  // The id goes in twice and unescaped, so a quote or backslash in it would break the JSON.
  // record("other") starts {"id": "other", "display": "D other".
  return R"({"id": ")" + id + R"(", "display": "D )" + id +
         R"(", "field": "F", "summary": "S", "version": "1", "topics": )" + topics + "}";
}

TEST(BuiltInModelIndex, KeepsTheOwnRecordWithItsSixteenTopics) {
  const std::vector<IndexModel>& index = ob::desktop::model_index();
  // Fatal on failure, since index[0] below needs a record to exist.
  ASSERT_EQ(index.size(), 1u);
  const IndexModel& own = index[0];
  EXPECT_EQ(own.id, "control_systems");
  EXPECT_EQ(own.display, "Control Systems");
  EXPECT_EQ(own.field, "Engineering");
  EXPECT_EQ(own.version, "1.0.0");
  std::vector<std::pair<std::string, std::size_t>> topics;
  for (const auto& topic : own.topics) topics.emplace_back(topic.name, topic.caps.size());
  // Names, counts and order are compared in one go, so a missing, extra or moved topic fails here.
  // The order is alphabetical and the counts add up to 97 capabilities.
  EXPECT_EQ(topics, (std::vector<std::pair<std::string, std::size_t>>{{"Compensators", 3},
                                                                      {"Design", 1},
                                                                      {"Discretization", 12},
                                                                      {"Estimation", 4},
                                                                      {"Frequency response", 8},
                                                                      {"Identification", 3},
                                                                      {"Modelling", 1},
                                                                      {"Optimal control", 3},
                                                                      {"PID tuning", 9},
                                                                      {"Root locus", 5},
                                                                      {"Stability", 9},
                                                                      {"State space", 14},
                                                                      {"Steady-state error", 1},
                                                                      {"Time delay", 1},
                                                                      {"Time response", 17},
                                                                      {"Transfer functions", 6}}));
  EXPECT_EQ(own.topics[0].caps[0].key, "ctrl_lag_design");
  EXPECT_EQ(own.topics[0].caps[0].kind, "procedure");
  for (const auto& topic : own.topics) {  // the pages list a topic's capabilities by title
    // Starts at 1 to compare each title with the one before it; a topic with one capability has
    // nothing to compare. The strict comparison also rejects two equal titles.
    for (std::size_t i = 1; i < topic.caps.size(); ++i)
      EXPECT_LT(topic.caps[i - 1].title, topic.caps[i].title);
  }
}

// Reading and filtering are separate steps: three records go in, the reader returns all three, and
// the filter drops "other". Two records sharing an id are no fault.
TEST(ModelIndexReader, ReadsEveryRecordAndKeepsOnlyTheOwnOnes) {
  std::string text =
      "[" + record("other") + ", " + record("control_systems") + ", " + record("control_systems", "[]") + "]";
  auto read = ob::desktop::read_model_index(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<IndexModel>>(read));
  EXPECT_EQ(std::get<std::vector<IndexModel>>(read).size(), 3u);

  std::vector<IndexModel> own = ob::desktop::own_index_or_stop(text);
  ASSERT_EQ(own.size(), 2u);  // both kept, in order; readers use the first
  EXPECT_EQ(own[0].topics.size(), 1u);
  EXPECT_EQ(own[1].topics.size(), 0u);
  // Comparing addresses shows that the lookup returns a pointer into the vector it was given, at
  // the first match. Such a pointer is good only as long as that vector is neither destroyed nor
  // reallocated.
  EXPECT_EQ(ob::desktop::find_index_model(own, "control_systems"), &own[0]);
  EXPECT_EQ(ob::desktop::find_index_model(own, "other"), nullptr);

  // An index without an own record gives an empty result instead of stopping the program, so
  // callers must handle an empty vector.
  EXPECT_TRUE(ob::desktop::own_index_or_stop("[" + record("other") + "]").empty());
  // The trailing blank makes this a different id: ids are compared exactly, without trimming.
  EXPECT_TRUE(ob::desktop::own_index_or_stop("[" + record("control_systems ") + "]").empty());
}

// In array form the position replaces the member name: id, display, field, summary, version,
// topics for a record, then name and caps for a topic.
TEST(ModelIndexReader, AcceptsRecordsWrittenAsArrays) {
  auto read = ob::desktop::read_model_index(
      R"([["control_systems", "D", "F", "S", "1", [["T", [["k", "K", "formula"]]]]]])");
  ASSERT_TRUE(std::holds_alternative<std::vector<IndexModel>>(read));
  // This reference points into read, which therefore has to stay a named variable for the rest of
  // the test.
  const IndexModel& model = std::get<std::vector<IndexModel>>(read)[0];
  EXPECT_EQ(model.summary, "S");
  EXPECT_EQ(model.topics[0].name, "T");
  EXPECT_EQ(model.topics[0].caps[0].title, "K");
  EXPECT_EQ(model.topics[0].caps[0].kind, "formula");
}

struct MalformedIndex {
  const char* what;
  // Owned, because most cases build their text by concatenation and a plain pointer would outlive
  // the temporary string.
  std::string text;
  // The start of the expected message. It is used both as a plain prefix and inside a regular
  // expression, so characters such as ( or * would make the two checks disagree.
  const char* fault;
};

class MalformedModelIndex : public testing::TestWithParam<MalformedIndex> {};

TEST_P(MalformedModelIndex, StopsTheProgramWithTheFixedMessageAndTheFault) {
  const MalformedIndex& c = GetParam();
  // The text is first read in this process, where the fault comes back as a value, and only then
  // through the call that exits.
  auto read = ob::desktop::read_model_index(c.text);
  ASSERT_TRUE(std::holds_alternative<ReadFault>(read)) << c.what;
  EXPECT_TRUE(std::get<ReadFault>(read).message.starts_with(c.fault))
      << c.what << ": " << ob::desktop::describe(std::get<ReadFault>(read));
  // The death test runs the call in a child process, so its exit with code 1 leaves the test
  // program running. The pattern is matched against standard error, and ^ ties the fixed message
  // to the start of a line.
  EXPECT_EXIT(ob::desktop::own_index_or_stop(c.text), testing::ExitedWithCode(1),
              std::string("^the bundled index is valid: ") + c.fault);
}

// The incomplete record is the one the filter would have dropped, while the own record is
// complete. The case still expects a fault, so filtering must not come before every record has
// been read.
std::string without_summary() {
  return R"([{"id": "other", "display": "D", "field": "F", "version": "1", "topics": []}, )" +
         record("control_systems") + "]";
}

// Apart from the label, each case gives the text and the first fault reported. The order of checks
// matters in "member twice": that record also lacks display and the other members, yet the second
// id is reported, so duplicates are noticed before missing fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedModelIndex,
    testing::Values(
        MalformedIndex{"another model without summary", without_summary(), "missing field `summary`"},
        MalformedIndex{"triple of two strings",
                       "[" + record("control_systems", R"([{"name": "T", "caps": [["k", "K"]]}])") + "]",
                       "invalid length 2, expected a tuple of size 3"},
        MalformedIndex{
            "triple of four strings",
            "[" + record("control_systems", R"([{"name": "T", "caps": [["k", "K", "p", "q"]]}])") + "]",
            "invalid length 4, expected a tuple of size 3"},
        MalformedIndex{"triple with a number",
                       "[" + record("control_systems", R"([{"name": "T", "caps": [["k", 1, "p"]]}])") + "]",
                       "invalid type: integer `1`, expected a string"},
        MalformedIndex{"caps null", "[" + record("control_systems", R"([{"name": "T", "caps": null}])") + "]",
                       "invalid type: null, expected a sequence"},
        MalformedIndex{"topic without caps", "[" + record("control_systems", R"([{"name": "T"}])") + "]",
                       "missing field `caps`"},
        MalformedIndex{"record array too short", R"([["control_systems", "D", "F"]])",
                       "invalid length 3, expected struct IndexModel with 6 elements"},
        MalformedIndex{"topic array too short", "[" + record("control_systems", R"([["T"]])") + "]",
                       "invalid length 1, expected struct IndexTopic with 2 elements"},
        MalformedIndex{"member twice", R"([{"id": "a", "id": "b"}])", "duplicate field `id`"},
        MalformedIndex{"not an array", record("control_systems"), "invalid type: map, expected a sequence"},
        MalformedIndex{"trailing text", "[" + record("control_systems") + "] ]", "trailing characters"},
        MalformedIndex{"malformed JSON", "[" + record("control_systems"), "Missing a comma or ']'"}));

}  // namespace
