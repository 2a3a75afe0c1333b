// State and output equations written with numbers ("dx/dt = [0 1; -2 -3] x + [0; 1] u", "x[k+1] =
// 0.9 x[k] + w[k]", "y = [2 1] x", "x(0) = [1; 0]") give the inputs whose roles their matrices and
// coefficients play; a value the capability takes no input for, matrices whose sizes disagree and
// an equation in the other time domain are doubted, never placed on another input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/answer_json.h"
#include "core/input_typing.h"
#include "core/solve.h"
#include "forms/question_values.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "tab_rows.h"

namespace ob::ask::written_state_equations_test {
namespace {

json::Value solved_values(const std::string& key, const json::Value& inputs) {
  core::RequestInputs request;
  for (const auto& [name, value] : inputs.members())
    request.emplace_back(name, core::json_to_input_value(value));
  return *core::answer_to_json(core::solve(control::model(), key, request, std::nullopt)).find("values");
}

// The reading holds exactly the inputs written, each the same value.
void expect_inputs(const json::Value& read, const json::Value& written) {
  ASSERT_EQ(read.members().size(), written.members().size()) << json::write(read);
  for (const auto& [symbol, value] : written.members()) {
    const json::Value* placed = read.find(symbol);
    ASSERT_NE(placed, nullptr) << symbol;
    EXPECT_TRUE(forms::literals_close(*placed, value)) << symbol << " read as " << json::write(*placed);
  }
}

// "solve": answered on the key with the values written; "placed": the values written are placed on
// the key's page, answered, or doubted for words outside the equations; "doubt": nothing answered, the
// message names what is not read.
TEST(WrittenStateEquations, ValuesArePlacedByTheirRoleOrDoubted) {
  const auto rows = ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) /
                                          "tests/ask/written_state_equation_questions.tsv");
  ASSERT_GE(rows.size(), 30U);
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 4U) << row.front();
    const json::Value result = ask_question(control::model(), row[0]);
    SCOPED_TRACE(row[0] + " -> " + json::write(result));
    if (row[2] == "doubt") {
      EXPECT_EQ(result.find("outcome")->as_string(), "NEEDS_INPUT");
      EXPECT_EQ(result.find("answer"), nullptr);
      EXPECT_NE(result.find("message")->as_string().find(row[3]), std::string::npos);
      continue;
    }
    ASSERT_TRUE(row[2] == "solve" || row[2] == "placed") << row[2];
    const json::Value written = *json::read(row[3]);
    EXPECT_EQ(result.find("capability")->as_string(), row[1]);
    if (row[2] == "solve") {
      ASSERT_EQ(result.find("outcome")->as_string(), "SOLVED");
    } else {
      expect_inputs(*result.find("inputs"), written);
    }
    if (const json::Value* answer = result.find("answer")) {
      EXPECT_EQ(json::write(*answer->find("values")), json::write(solved_values(row[1], written)));
    }
  }
}

}  // namespace
}  // namespace ob::ask::written_state_equations_test
