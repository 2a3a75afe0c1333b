// A matrix entry that no normal double holds (below the least normal double, or beyond the
// largest) is refused by name on every way a question writes a matrix, as a number or a list is:
// never solved with the entry read as 0, as an infinity or as a subnormal of fewer digits.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/pack.h"
#include "framework/model_record.h"
#include "json/writer.h"
#include "tab_rows.h"

namespace ob::ask::matrix_range {
namespace {

std::string range_message(const std::string& input, const std::string& number, const std::string& range) {
  return input + ": " + number + " is " + range + " the floating-point range";
}

void expect_refused(const std::string& question, const std::string& key, const std::string& message) {
  const json::Value result = ask_question(control::model(), question);
  SCOPED_TRACE(question + " -> " + json::write(result));
  EXPECT_EQ(result.find("outcome")->as_string(), "INVALID_INPUT");
  EXPECT_EQ(json::write(*result.find("capability")), "\"" + key + "\"");
  EXPECT_NE(result.find("message")->as_string().find(message), std::string::npos);
}

TEST(MatrixRange, EntriesNoDoubleHoldsAreRefusedByNameInEveryNotation) {
  const auto rows =
      ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/ask/matrix_range_questions.tsv");
  ASSERT_GE(rows.size(), 20U);
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 5U) << row.front();
    expect_refused(row[0], row[1], range_message(row[2], row[3], row[4]));
  }
  // Rows on lines of their own.
  expect_refused("eigenvalues of A =\n0 1\n-3 1e-400", "ctrl_ss_eigenvalues",
                 range_message("A", "1e-400", "below"));
}

// The first number written after "{symbol} = [" in the text, as its [start, end) offsets.
std::optional<std::pair<std::size_t, std::size_t>> first_entry(const std::string& text,
                                                               const std::string& symbol) {
  const std::size_t at = text.find(" " + symbol + " = [");
  if (at == std::string::npos) return std::nullopt;
  std::size_t start = text.find_first_of("-0123456789", at + symbol.size() + 4);
  std::size_t end = start;
  while (end < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '-'))
    ++end;
  return std::make_pair(start, end);
}

// Every documented question of a capability with a matrix input, with one entry of the matrix
// written below or beyond the doubles.
TEST(MatrixRange, EveryDocumentedFormRefusesAnEntryNoDoubleHolds) {
  std::size_t changed = 0;
  for (const core::ProcedureSpec& procedure : control::model().procedures)
    for (const core::InputSpec& input : procedure.inputs) {
      if (input.type != "matrix") continue;
      for (const std::string& question : procedure.templates) {
        const auto entry = first_entry(question, input.symbol);
        if (!entry) continue;
        for (const auto& [number, range] :
             {std::pair{"1e-400", "below"}, std::pair{"2e-320", "below"}, std::pair{"-1e400", "beyond"}}) {
          std::string text = question;
          text.replace(entry->first, entry->second - entry->first, number);
          expect_refused(text, procedure.key, range_message(input.symbol, number, range));
          ++changed;
        }
      }
    }
  EXPECT_GE(changed, 90U);
}

}  // namespace
}  // namespace ob::ask::matrix_range
