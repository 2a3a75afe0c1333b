#pragma once
// The self-test's records and report lines: one row per registered model, the question and
// formula counts, the totals with their verdict, and the exact texts printed for each.

#include <string>
#include <vector>

namespace ob::desktop {

// What visiting capabilities gathered: one model's, or every model's added up.
struct SelftestCounts {
  unsigned capabilities = 0;
  unsigned solved = 0;
  unsigned figures = 0;
  unsigned capabilities_with_figures = 0;
  unsigned explained = 0;
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  // Left out for time, so drawn under no load: named, not a failure.
  std::vector<std::string> figures_left_out;
  double slowest_ms = 0.0;
  std::string slowest_label;
};

// What a worker gathered for one model.
struct SelftestRow : SelftestCounts {
  std::size_t model_index = 0;  // position in the model table
  double ms = 0.0;
};

// The worked-example questions read back through the question reader.
struct AskCounts {
  unsigned example_questions = 0;
  unsigned read_as_own_capability = 0;
  unsigned own_in_top6 = 0;
};

// The formula trees of the model document through the typesetter.
struct MathCounts {
  unsigned formulas = 0;
  unsigned typeset = 0;
  unsigned conditions = 0;
  unsigned conditions_with_typeset_math = 0;
  std::vector<std::string> failures;  // "{model}/{key}: {message}", "{model}/{key} (condition): ..."
};

// The rows added up, with the lists appended in row order.
using SelftestTotals = SelftestCounts;

SelftestTotals add_up(const std::vector<SelftestRow>& rows);

// PASS needs every visited capability solved, nothing crashed, every figure drawn and no
// formula failure. A run that visited no capability proves nothing and fails.
bool selftest_passes(const SelftestTotals& totals, const MathCounts& math);

// Logical processors, 2 when the system reports none, at most 8.
unsigned selftest_thread_count(unsigned processors);

std::string header_line(const std::string& display_name, std::size_t models);
// The table header and one line per row.
std::string table_lines(const std::vector<SelftestRow>& rows, const std::vector<std::string>& model_ids);
// The first 40 not-answered entries, every crashed label, the first 40 figures not drawn.
std::string failure_lines(const SelftestTotals& totals);
std::string ask_line(const AskCounts& ask);
// The first 20 formula failures, then the MATH line.
std::string math_lines(const MathCounts& math);
std::string summary_line(std::size_t models, const SelftestTotals& totals, double total_seconds,
                         unsigned threads, bool pass);

}  // namespace ob::desktop
