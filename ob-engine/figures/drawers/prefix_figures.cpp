/*
 * Shows how the first tracked output changes as one or two word inputs are cut to their opening
 * letters. The entry point keeps the first two inputs that qualify as words, then hands them to a
 * scatter plot for one word or a heat grid for two. Both choose their lengths from the samples
 * left in the shared budget, re-solve the request with shortened text, and take the value at full
 * length from the answer already in the context. Either gives no figure when too few values come
 * back, so callers must expect an empty result.
 */
#include "figures/drawers/prefix_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/document/number_forms.h"
#include "figures/drawers/truth_table.h"
#include "figures/plot/heat_cells.h"
#include "figures/plot/series_plot.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sample_value.h"
#include "figures/sampling/sweep_values.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

constexpr std::size_t kLeastLetters = 3;
constexpr std::size_t kMostLetters = 400;
constexpr std::size_t kMostWords = 2;
// Caps the scatter at 39 solves, since the full word is one of the 40 points and needs none.
constexpr std::uint64_t kMostPrefixes = 40;
constexpr std::size_t kLeastPrefixPoints = 3;
constexpr std::uint64_t kLeastGridSide = 3;
// Applies to each side of the grid, so at most 10 x 10 cells and 99 solves.
constexpr std::uint64_t kMostGridSide = 10;
constexpr std::size_t kLeastCells = 4;
constexpr std::size_t kPrefixLabelChars = 6;

// Length is counted in code points, not bytes, so accented or non-Latin letters count once each;
// spaces count towards it too.
bool is_word(std::string_view text) {
  const std::size_t count = text::code_point_count(text);
  if (count < kLeastLetters || count > kMostLetters) return false;
  bool letters_only = true;
  text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) {
    letters_only = letters_only && (c == U' ' || text::is_alphabetic(c));
  });
  return letters_only;
}

// The character count is turned into a byte offset first, so the cut can't fall inside a
// multi-byte UTF-8 character.
std::string prefix(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, text::byte_offset_of_char(text, length)));
}

// The length is kept beside the text because text.size() would give bytes, while prefix lengths
// are compared in characters.
struct Word {
  std::string name;
  std::string text;
  std::size_t length = 0;  // in characters
};

std::optional<FigureDraft> growing_prefix_plot(FigureBudget& budget, const FigureContext& context,
                                               const OutputRef& ref, const std::string& label,
                                               const Word& word) {
  // Without the user's own value there is no mark and no figure: nothing is solved then.
  const std::optional<double> user = fig_series_value(context.values, ref);
  if (!user) return std::nullopt;
  // With 0 or 1 samples left, only the full length is returned, and the three-point minimum below
  // then rejects the figure.
  const std::uint64_t n = std::min(fig_samples_left(budget), kMostPrefixes);
  PlotSeries series;
  std::vector<double> present;
  for (const std::size_t l : fig_prefix_lengths(word.length, static_cast<std::size_t>(n))) {
    const std::optional<double> y =
        l == word.length
            ? user
            : fig_solved_series_value(
                  budget, fig_inputs_with_text(context.inputs, word.name, prefix(word.text, l)), ref);
    // A prefix without a value still takes its place in the series, flagged as absent; its 0.0 is
    // a filler and stays out of the range check.
    series.points.push_back({y.has_value(), static_cast<double>(l), y.value_or(0.0)});
    if (y) present.push_back(*y);
  }
  if (present.size() < kLeastPrefixPoints) return std::nullopt;
  const auto [low, high] = std::minmax_element(present.begin(), present.end());
  // Drops a curve that is flat to within rounding. Values 5, 5, 5 give 5e-12 >= 0 and no figure;
  // all zeros give 0 >= 0, which is why the comparison includes equality.
  if (std::max(std::fabs(*low), std::fabs(*high)) * 1e-12 >= *high - *low) return std::nullopt;
  SeriesPlot plot;
  plot.series.push_back(std::move(series));
  plot.x_low = 1;
  plot.x_high = static_cast<double>(word.length);
  plot.x_title = "Length of the prefix of " + word.name;
  plot.y_title = label;
  plot.mark = {true, static_cast<double>(word.length), *user};
  plot.mark_text = "your full input";
  plot.top_label = context.summary;
  plot.scatter = true;
  const std::string stripped = fig_strip_parenthetical(label);
  FigureDraft draft;
  draft.title = fig_truncate_text(stripped, 50) + " for growing prefixes of " + word.name;
  draft.body = fig_draw_series(plot);
  draft.caption = fig_capitalize(stripped) + " for the first 1, 2, ... letters of " + word.name +
                  "; the last point is your full input (" + fig_output_ref_text(ref) + " = " +
                  fig_number(*user, 4) + ").";
  return draft;
}

std::optional<FigureDraft> prefix_grid(FigureBudget& budget, const FigureContext& context,
                                       const OutputRef& ref, const std::string& label, const Word& a,
                                       const Word& b) {
  // The side is the whole part of the square root, so the grid fits the budget: 30 samples left
  // give k = 5, hence at most 25 cells. Fewer than 9 left give no figure.
  const std::uint64_t k =
      static_cast<std::uint64_t>(std::sqrt(static_cast<double>(fig_samples_left(budget))));
  if (k < kLeastGridSide) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(std::min(k, kMostGridSide));
  const std::vector<std::size_t> rows = fig_prefix_lengths(a.length, n);
  const std::vector<std::size_t> columns = fig_prefix_lengths(b.length, n);
  // Cells start as NaN, and those without a value stay so, keeping them distinct from a real 0.
  Rows cells(rows.size(), std::vector<double>(columns.size(), std::numeric_limits<double>::quiet_NaN()));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      std::optional<double> y;
      // Only the pair of full words reuses the known answer; a full word beside a shortened one is
      // still a new input and must be solved.
      if (rows[i] == a.length && columns[j] == b.length) {
        y = fig_series_value(context.values, ref);
      } else {
        // The second substitution builds on the result of the first, so both shortened words reach
        // the same solve.
        const core::RequestInputs with_a =
            fig_inputs_with_text(context.inputs, a.name, prefix(a.text, rows[i]));
        y = fig_solved_series_value(budget, fig_inputs_with_text(with_a, b.name, prefix(b.text, columns[j])),
                                    ref);
      }
      if (!y) continue;
      cells[i][j] = *y;
      ++finite;
    }
  }
  if (finite < kLeastCells) return std::nullopt;
  const std::string stripped = fig_strip_parenthetical(label);
  FigureDraft draft;
  draft.title = fig_truncate_text(stripped, 50) + " for the prefixes of " + a.name + " and " + b.name;
  HeatCells drawn = fig_draw_heat_cells(cells, fig_prefix_labels(rows, a.text),
                                        fig_prefix_labels(columns, b.text), context.summary);
  draft.body = std::move(drawn.body);
  draft.caption = "Each cell: " + fig_decapitalize(stripped) + " for the first letters of " + a.name +
                  " (row, its last letters shown) and of " + b.name +
                  " (column); the bottom-right cell is your full input." +
                  fig_unshown_cells_sentence(drawn.unshown);
  return draft;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> fig_letter_inputs(const FigureContext& context) {
  std::vector<std::pair<std::string, std::string>> words =
      fig_text_inputs(context.inputs, context.descriptions);
  std::erase_if(words, [](const auto& word) { return !is_word(word.second); });
  return words;
}

// Both figures rely on the last length being the full one: it is where the user's own value goes.
// A length of 0 gives an empty list.
std::vector<std::size_t> fig_prefix_lengths(std::size_t length, std::size_t n) {
  std::vector<std::size_t> lengths;
  if (n >= length) {
    for (std::size_t l = 1; l <= length; ++l) lengths.push_back(l);
  } else if (n < 2) {
    // Also keeps n - 1 below from being zero, or from wrapping round when n is 0.
    lengths.push_back(length);
  } else {
    // Integer division rounds down, yet the ends are exact: length 8 with n = 4 gives 1, 3, 5, 8.
    // As n < length here, each step exceeds 1 before rounding, so no length repeats.
    for (std::size_t i = 0; i < n; ++i) lengths.push_back(i * (length - 1) / (n - 1) + 1);
  }
  return lengths;
}

std::vector<std::string> fig_prefix_labels(const std::vector<std::size_t>& lengths, std::string_view text) {
  std::vector<std::string> labels;
  // The tail is kept because prefixes of one word share their beginnings and differ at the end.
  for (const std::size_t l : lengths) labels.push_back(fig_tail_text(prefix(text, l), kPrefixLabelChars));
  return labels;
}

std::optional<FigureDraft> fig_draw_prefix_figures(FigureBudget& budget, const FigureContext& context) {
  if (context.tracked.empty()) return std::nullopt;
  const OutputRef& ref = context.tracked.front();
  std::vector<Word> words;
  for (auto& [name, text] : fig_letter_inputs(context)) {
    // Further words are not varied; they keep their entered text in every solve.
    if (words.size() == kMostWords) break;
    // Counted before the text is moved from on the next line.
    const std::size_t length = text::code_point_count(text);
    words.push_back({std::move(name), std::move(text), length});
  }
  if (words.empty()) return std::nullopt;
  const std::string label = fig_output_label(context.values, ref);
  if (words.size() == 1) return growing_prefix_plot(budget, context, ref, label, words[0]);
  return prefix_grid(budget, context, ref, label, words[0], words[1]);
}

}  // namespace ob::figures
