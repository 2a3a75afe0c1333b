/*
 * Per-model rows are folded into one set of totals, from which the verdict and the printed lines
 * are made. Nothing here prints or measures: each line function returns finished text, newline
 * included, and the caller decides the order of output. Counts that could be derived, such as the
 * failed ones, are taken from the list sizes.
 */
#include "selftest/selftest_report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ob::desktop {
namespace {

constexpr std::size_t kNotAnsweredShown = 40;
constexpr std::size_t kFiguresNotDrawnShown = 40;
constexpr std::size_t kFormulaFailuresShown = 20;

// printf into a string, growing to whatever the arguments need.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call uses up the first argument list, so the writing call needs its own copy.
  va_list again;
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // vsnprintf reports an encoding error as a negative size, which becomes an empty string here
  // instead of a huge length.
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  // The extra byte is the terminator, which lands on the string's own closing null.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

void append_first(std::string& out, const std::vector<std::string>& entries, std::size_t limit,
                  const char* lead) {
  // Stops silently at the limit; the full number still appears in the MATH or SUMMARY line for the
  // lists those lines count.
  for (std::size_t i = 0; i < entries.size() && i < limit; ++i) out += lead + entries[i] + "\n";
}

void append_all(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

double percent(unsigned count, unsigned of) {
  // With nothing to count the divisor becomes 1, so 0 of 0 prints as 0.0% rather than NaN.
  return 100.0 * count / (of == 0 ? 1 : of);
}

}  // namespace

// A row's own time is not summed, because models worked on side by side overlap; the summary gets
// the elapsed time separately.
SelftestTotals add_up(const std::vector<SelftestRow>& rows) {
  SelftestTotals totals;
  for (const SelftestRow& row : rows) {
    totals.capabilities += row.capabilities;
    totals.solved += row.solved;
    totals.figures += row.figures;
    totals.capabilities_with_figures += row.capabilities_with_figures;
    totals.explained += row.explained;
    append_all(totals.not_answered, row.not_answered);
    append_all(totals.crashed, row.crashed);
    append_all(totals.figures_not_drawn, row.figures_not_drawn);
    append_all(totals.figures_left_out, row.figures_left_out);
    // The strict comparison keeps the earlier row on a tie, and label and time are always taken
    // together so they describe the same capability.
    if (row.slowest_ms > totals.slowest_ms) {
      totals.slowest_ms = row.slowest_ms;
      totals.slowest_label = row.slowest_label;
    }
  }
  return totals;
}

bool selftest_passes(const SelftestTotals& totals, const MathCounts& math) {
  // Figures left out for time, explanations and the question counts have no part in the verdict.
  // The capability test comes first because 0 solved of 0 would otherwise pass.
  return totals.capabilities > 0 && totals.solved == totals.capabilities && totals.crashed.empty() &&
         totals.figures_not_drawn.empty() && math.failures.empty();
}

unsigned selftest_thread_count(unsigned processors) {
  // 0 processors give 2 threads, 4 give 4 and 16 give 8.
  return std::min(processors == 0 ? 2u : processors, 8u);
}

std::string header_line(const std::string& display_name, std::size_t models) {
  return formatted("%s 1.2.0 self-test: %zu models\n", display_name.c_str(), models);
}

std::string table_lines(const std::vector<SelftestRow>& rows, const std::vector<std::string>& model_ids) {
  std::string out =
      formatted("%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
  for (const SelftestRow& row : rows) {
    // The row's model_index selects the name, so model_ids must be in model table order and cover
    // every index.
    out += formatted("%-26s %5u %7u %8u %8u %9.0f\n", model_ids[row.model_index].c_str(), row.capabilities,
                     row.solved, row.figures, row.explained, row.ms);
  }
  return out;
}

std::string failure_lines(const SelftestTotals& totals) {
  std::string out;
  append_first(out, totals.not_answered, kNotAnsweredShown, "  not answered: ");
  // The list's own size as the limit means that no crash is held back.
  append_first(out, totals.crashed, totals.crashed.size(), "  crashed: ");
  append_first(out, totals.figures_not_drawn, kFiguresNotDrawnShown, "  figure not drawn: ");
  append_first(out, totals.figures_left_out, totals.figures_left_out.size(), "  figure left out for time: ");
  return out;
}

std::string ask_line(const AskCounts& ask) {
  return formatted("ASK example_questions=%u read_as_own_capability=%u (%.1f%%) own_in_top6=%u (%.1f%%)\n",
                   ask.example_questions, ask.read_as_own_capability,
                   percent(ask.read_as_own_capability, ask.example_questions), ask.own_in_top6,
                   percent(ask.own_in_top6, ask.example_questions));
}

std::string math_lines(const MathCounts& math) {
  std::string out;
  append_first(out, math.failures, kFormulaFailuresShown, "  formula not typeset: ");
  // The subtraction is unsigned and relies on typeset never exceeding formulas; check_formulas
  // ensures this by counting every capability with a tree as a formula first. The failed number
  // covers condition trees too, so it can be larger than shown_as_text.
  out += formatted(
      "MATH formulas=%u typeset=%u (%.2f%%) shown_as_text=%u conditions=%u conditions_with_typeset_math=%u "
      "failed=%zu\n",
      math.formulas, math.typeset, percent(math.typeset, math.formulas), math.formulas - math.typeset,
      math.conditions, math.conditions_with_typeset_math, math.failures.size());
  return out;
}

std::string summary_line(std::size_t models, const SelftestTotals& totals, double total_seconds,
                         unsigned threads, bool pass) {
  return formatted(
      "SUMMARY models=%zu capabilities=%u solved=%u not_answered=%zu crashed=%zu figures=%u (capabilities "
      "with "
      "figures %u) figures_not_drawn=%zu explained=%u slowest=%.0fms (%s) total=%.1fs threads=%u => %s\n",
      models, totals.capabilities, totals.solved, totals.not_answered.size(), totals.crashed.size(),
      totals.figures, totals.capabilities_with_figures, totals.figures_not_drawn.size(), totals.explained,
      totals.slowest_ms, totals.slowest_label.c_str(), total_seconds, threads, pass ? "PASS" : "FAIL");
}

}  // namespace ob::desktop
