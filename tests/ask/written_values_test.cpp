// A value is read as written or left out and named: a word after it that is no unit of its input
// ("20 dB"), a product or quotient of another input ("w = wn/2", "w = 4 tau") and a bound before
// it ("tau = over 7"), by the table of cases decided before the reader ran on them, and the same
// words on every number every capability's documented question writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "ask/value_context.h"
#include "framework/model_record.h"
#include "json/writer.h"
#include "tab_rows.h"
#include "words/tokenizer.h"

namespace ob::ask::written_values {
namespace {

json::Value ask(const std::string& question) {
  return ask_question(control::model(), question);
}

std::string member_text(const json::Value& object, const std::string& name) {
  const json::Value* member = object.find(name);
  return member == nullptr ? "-" : json::write(*member);
}

TEST(WrittenValues, AreReadAsWrittenOrLeftOutAndNamed) {
  const auto rows =
      ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/ask/written_values.tsv");
  ASSERT_GT(rows.size(), 50U);
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 6U) << row.front();
    const std::string& question = row[0];
    const json::Value result = ask(question);
    SCOPED_TRACE(question + " -> " + json::write(result));
    EXPECT_EQ(result.find("outcome")->as_string(), row[1]);
    EXPECT_EQ(member_text(result, "capability"), "\"" + row[2] + "\"");
    EXPECT_EQ(member_text(*result.find("inputs"), row[3]), row[4]);
    if (row[5] != "-") {
      EXPECT_NE(result.find("message")->as_string().find(row[5]), std::string::npos) << row[5];
    }
  }
}

// Where the documented question writes "symbol = number", the same number written with a word
// that is no unit of any input, or after a bound, is left out on every capability alike: whether
// or not the capability's own texts use the word makes no difference.
TEST(WrittenValues, NoCapabilityReadsANumberWithAWordThatChangesIt) {
  const std::vector<std::string> patterns = {"{} dB", "{} db", "{} decibels", "over {}", "under {}"};
  std::size_t tried = 0;
  for (const core::ProcedureSpec& procedure : control::model().procedures) {
    if (procedure.templates.empty()) continue;
    const std::string& documented = procedure.templates.front();
    const std::vector<words::Token> tokens = words::tokenize_text(documented);
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
      if (tokens[i + 1].text != "=" || tokens[i + 2].kind != words::TokenKind::Number) continue;
      const core::InputSpec* input = nullptr;
      for (const core::InputSpec& spec : procedure.inputs)
        if (spec.symbol == tokens[i].text && in_family(spec, TypeFamily::Number)) input = &spec;
      if (input == nullptr) continue;
      const std::string written = input->symbol + " = " + tokens[i + 2].text;
      const std::size_t at = documented.find(written);
      if (at == std::string::npos) continue;
      for (const std::string& pattern : patterns) {
        std::string value = pattern;
        value.replace(value.find("{}"), 2, tokens[i + 2].text);
        std::string question = documented;
        question.replace(at, written.size(), input->symbol + " = " + value);
        const json::Value result = ask(question);
        EXPECT_NE(result.find("outcome")->as_string(), "SOLVED") << question;
        EXPECT_EQ(member_text(*result.find("inputs"), input->symbol), "-") << question;
        ++tried;
      }
    }
  }
  EXPECT_GT(tried, 400U);  // every capability with a number in its documented question
}

}  // namespace
}  // namespace ob::ask::written_values
