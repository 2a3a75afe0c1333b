// A state equation or difference equation written in discrete-time notation (x[k+1], x(k+1),
// x_{k+1}, y[k]) is a discrete-time question: answered by the discrete page or twin with the values
// written, or doubted by name, never answered with a continuous page's verdict or value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/answer_json.h"
#include "core/input_typing.h"
#include "core/solve.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "tab_rows.h"

namespace ob::ask::discrete_notation {
namespace {

json::Value answer_for(const std::string& key, const json::Value& inputs) {
  core::RequestInputs request;
  for (const auto& [name, value] : inputs.members())
    request.emplace_back(name, core::json_to_input_value(value));
  return core::answer_to_json(core::solve(control::model(), key, request, std::nullopt));
}

TEST(DiscreteNotation, StateEquationsInDiscreteTimeAreNeverAnsweredInContinuousTime) {
  const auto rows = ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) /
                                          "tests/ask/discrete_notation_questions.tsv");
  ASSERT_GE(rows.size(), 30U);
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 5U) << row.front();
    const json::Value result = ask_question(control::model(), row[0]);
    SCOPED_TRACE(row[0] + " -> " + json::write(result));
    const std::string outcome = result.find("outcome")->as_string();
    if (row[1] == "solve") {
      ASSERT_EQ(outcome, "SOLVED");
      EXPECT_EQ(json::write(*result.find("capability")), "\"" + row[2] + "\"");
      const json::Value expected = answer_for(row[2], *json::read(row[3]));
      EXPECT_EQ(json::write(*result.find("answer")->find("values")), json::write(*expected.find("values")));
      continue;
    }
    ASSERT_EQ(row[1], "doubt");
    EXPECT_EQ(outcome, "NEEDS_INPUT");
    EXPECT_EQ(result.find("answer"), nullptr);
    EXPECT_NE(result.find("message")->as_string().find("discrete-time system ('" + row[4] + "')"),
              std::string::npos);
  }
}

// The notation of a function of continuous time and an index written as a list are no
// discrete-time question.
TEST(DiscreteNotation, OtherBracketsNameNoDomain) {
  for (const char* question : {"eigenvalues of A = [[-0.5, 0], [0, -1.5]] for x'(t) = A x(t)",
                               "step response of G(s): num = [1], den = [1, 1], t = 2",
                               "natural frequency and damping ratio of den = [1, 2, 16], K = 16"}) {
    const json::Value result = ask_question(control::model(), question);
    EXPECT_EQ(result.find("outcome")->as_string(), "SOLVED") << json::write(result);
  }
}

}  // namespace
}  // namespace ob::ask::discrete_notation
