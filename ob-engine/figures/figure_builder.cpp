#include "figures/figure_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/drawers/curves_figure.h"
#include "figures/drawers/grid_sweep.h"
#include "figures/drawers/input_sweep.h"
#include "figures/drawers/later_figures.h"
#include "figures/drawers/network_figure.h"
#include "figures/drawers/plane_points.h"
#include "figures/drawers/roots_figure.h"
#include "figures/drawers/value_bars.h"
#include "figures/plot/heat_cells.h"
#include "figures/reading/figure_context.h"
#include "figures/reading/value_readers.h"
#include "figures/sampling/candidate_probe.h"
#include "figures/sampling/figure_budget.h"
#include "figures/sampling/sweep_candidates.h"
#include "figures/sampling/sweep_values.h"
#include "text/unicode_text.h"

namespace ob::figures {
namespace {

// The builder's budget, in the order it spends the samples; L is the count of samples left when
// a step starts. The sweeps take shares of L so that the steps after them still get samples.
// The first sweep takes 0.4 L: the choice, truth-table, genotype, shape and later sweeps follow.
constexpr std::uint64_t kFirstSweepTenths = 4;
// ... at most 41 values: odd, so a range centred on the user's value samples it exactly, and
// close enough for a smooth curve across the plot.
constexpr std::uint64_t kFirstSweepMost = 41;
// A later sweep takes 0.6 L: only one more sweep and the prefix figures come after it.
constexpr std::uint64_t kLaterSweepTenths = 6;
// ... at most 29 values: odd as well, and fewer than the first sweep's, so that a third sweep
// still finds samples when the second draws nothing.
constexpr std::uint64_t kLaterSweepMost = 29;
// Any sweep takes at least 9 samples (all of L when fewer are left): a smaller share would
// draw a curve too coarse to read.
constexpr std::uint64_t kSweepLeast = 9;
// A later sweep is not tried with fewer than 5 samples: so few points show no shape.
constexpr std::uint64_t kLaterSweepLeast = 5;
// A choice input with more than 12 choices is not drawn: its bars would crowd the figure and
// each choice but the user's costs one solve.
constexpr std::size_t kMostChoices = 12;
// Two choice values differ when they are further apart than this share of the larger one, so
// rounding noise draws no figure.
constexpr double kChoiceValuesTolerance = 1e-12;
// Of the seven shape figures only the first two that draw are kept, so that two of the list's
// four places stay open to the sweeps.
constexpr std::size_t kShapeFiguresKept = 2;
// With 3 figures the builder ends before the later sweeps: a sweep would spend most of the
// samples left on the one place that remains.
constexpr std::size_t kFiguresEndingSweeps = 3;
// 2 figures are enough: the prefix figures and the bars of the last resort only fill a list
// with fewer.
constexpr std::size_t kFiguresEnough = 2;
// A figure of the answer's own values asks for 2 values to compare; the very last resort takes 1.
constexpr std::size_t kValuesCompared = 2;
constexpr std::size_t kValuesLastResort = 1;
// The characters of a matrix's name in its heat-cell title, before " (rows x columns)".
constexpr std::size_t kMatrixTitleMost = 60;

struct Builder {
  FigureBudget& budget;
  const FigureContext& context;
  const std::vector<SweepCandidate>& ranked;
  std::vector<FigureDraft> figures;
  // The sweeps the figures' time ran out on before they could be drawn: the answer's last figure
  // names them.
  std::vector<const SweepCandidate*> left_out;

  void push(std::optional<FigureDraft> draft) {
    if (draft && figures.size() < kMostFigures) figures.push_back(std::move(*draft));
  }
  std::uint64_t left() const { return fig_samples_left(budget); }
  // A sweep of the candidate, or a note that the figures' time ran out on it.
  void push_sweep(const SweepCandidate& candidate, std::size_t size) {
    std::optional<FigureDraft> drawn = fig_draw_input_sweep(budget, context, candidate, size);
    if (!drawn && budget.clock_cut) note_left_out(candidate);
    push(std::move(drawn));
  }
  void note_left_out(const SweepCandidate& candidate) {
    if (!is_left_out(candidate)) left_out.push_back(&candidate);
  }
  bool is_left_out(const SweepCandidate& candidate) const {
    return std::find(left_out.begin(), left_out.end(), &candidate) != left_out.end();
  }
};

std::string figure_key_of(std::string_view key) {
  std::string figure_key(key);
  std::replace(figure_key.begin(), figure_key.end(), '_', '-');
  return figure_key;
}

std::string lowered_trimmed(std::string_view text) {
  return text::to_lower_full(text::trim_white_space(text));
}

// The values of one choice input over its choices; the user's own choice from the answer.
ChoiceValues choice_values(Builder& b, const InputDescription& input, const core::InputValue& value) {
  ChoiceValues choice{&input, {}, b.context.tracked.front(), std::nullopt};
  const std::string user = lowered_trimmed(fig_json_scalar_text(value).value_or(std::string()));
  for (std::size_t i = 0; i < input.choices.size(); ++i) {
    const std::string& c = input.choices[i];
    if (text::to_lower_full(c) == user) {
      choice.user_choice = i;
      choice.values.push_back(fig_series_value(b.context.values, choice.tracked));
      continue;
    }
    const std::optional<core::Answer> answer =
        fig_solve_sample(b.budget, fig_inputs_with_text(b.context.inputs, input.symbol, c));
    choice.values.push_back(
        answer ? fig_series_value(fig_answer_values(*b.budget.engine, b.budget.key, *answer), choice.tracked)
               : std::nullopt);
  }
  return choice;
}

bool values_differ(const std::vector<std::optional<double>>& values) {
  std::optional<double> low;
  std::optional<double> high;
  std::size_t present = 0;
  for (const std::optional<double>& v : values) {
    if (!v) continue;
    ++present;
    low = low ? std::min(*low, *v) : *v;
    high = high ? std::max(*high, *v) : *v;
  }
  return present >= 2 && *high - *low > kChoiceValuesTolerance * std::max(std::fabs(*high), std::fabs(*low));
}

void choice_figure(Builder& b) {
  if (b.context.tracked.empty()) return;
  for (const auto& [name, value] : b.context.inputs) {
    const InputDescription* input = fig_find_description(b.context.descriptions, name);
    if (input == nullptr || (input->type != "boolean" && input->type != "choice")) continue;
    const std::size_t n = input->choices.size();
    if (n < 2 || n > kMostChoices || b.left() + 1 < n) continue;
    const ChoiceValues choice = choice_values(b, *input, value);
    if (!values_differ(choice.values)) continue;
    b.push(fig_draw_choice_figure(b.context, choice));
    return;
  }
}

std::optional<FigureDraft> matrix_heat_cells(const FigureContext& context) {
  for (const AnswerValue& value : context.values) {
    if (value.symbol.find("edge") != std::string::npos) continue;
    const std::optional<Rows> rows = fig_json_matrix(value.value);
    if (!rows || rows->size() * rows->front().size() <= 1) continue;
    std::vector<std::string> row_labels;
    std::vector<std::string> column_labels;
    for (std::size_t i = 1; i <= rows->size(); ++i) row_labels.push_back(std::to_string(i));
    for (std::size_t j = 1; j <= rows->front().size(); ++j) column_labels.push_back(std::to_string(j));
    FigureDraft figure;
    HeatCells cells = fig_draw_heat_cells(*rows, row_labels, column_labels, context.summary);
    figure.body = std::move(cells.body);
    const std::string name = value.meaning.empty() ? value.symbol : value.meaning;
    figure.title = fig_truncate_text(fig_computed_title(name), kMatrixTitleMost) + " (" +
                   std::to_string(rows->size()) + " x " + std::to_string(rows->front().size()) + ")";
    figure.caption = "Each cell is one entry of " + value.symbol +
                     " for your inputs (row by row; shade by size and sign)." +
                     fig_unshown_cells_sentence(cells.unshown);
    return figure;
  }
  return std::nullopt;
}

std::optional<FigureDraft> first_of(std::vector<FigureDraft> drafts) {
  if (drafts.empty()) return std::nullopt;
  return std::move(drafts.front());
}

void shape_figures(Builder& b) {
  const SweepCandidate* top = b.ranked.empty() ? nullptr : &b.ranked.front();
  std::vector<std::optional<FigureDraft>> shapes;
  shapes.push_back(fig_draw_network(b.context));
  shapes.push_back(fig_draw_plane_points(b.context));
  shapes.push_back(fig_draw_roots(b.budget, b.context, top));
  shapes.push_back(fig_draw_curves(b.context));
  shapes.push_back(matrix_heat_cells(b.context));
  shapes.push_back(fig_draw_object_values(b.context, kValuesCompared));
  shapes.push_back(first_of(fig_draw_later(LaterFigure::LetterShift, b.budget, b.context)));
  std::size_t kept = 0;
  for (std::optional<FigureDraft>& shape : shapes) {
    if (!shape || kept >= kShapeFiguresKept) continue;
    b.push(std::move(shape));
    ++kept;
  }
}

// A sweep's share of the samples left: the tenths of them, but at least kSweepLeast (or all).
std::uint64_t sweep_share(std::uint64_t left, std::uint64_t tenths) {
  return std::max(std::min(left, kSweepLeast), left * tenths / 10);
}

// A sweep's size, `tenths` of the samples left and at most `most`: from those the window holds,
// and from those an idle machine has. Where the window makes it smaller, the clock cut it, and the
// budget notes so (the sweep's caption then says its time ran out).
struct SweepSize {
  std::uint64_t in_window = 0;
  std::uint64_t allowed = 0;
};
SweepSize sweep_size(const Builder& b, std::uint64_t tenths, std::uint64_t most) {
  const auto size = [&](std::uint64_t left) { return std::min(sweep_share(left, tenths), most); };
  const SweepSize sized{size(b.left()), size(fig_samples_allowed(b.budget))};
  if (sized.in_window < sized.allowed) b.budget.clock_cut = true;
  return sized;
}

// The size of a later sweep, or nothing when too few samples are left.
std::optional<std::size_t> later_sweep_size(const Builder& b) {
  const std::uint64_t n = sweep_size(b, kLaterSweepTenths, kLaterSweepMost).in_window;
  if (n < kLaterSweepLeast) return std::nullopt;
  return n;
}

// The later sweeps; false when the builder ends here. A first sweep left out for time is not
// tried again: the next candidate follows it.
bool further_sweeps(Builder& b, bool first_drew) {
  const std::size_t second = first_drew || (!b.ranked.empty() && b.is_left_out(b.ranked.front())) ? 1 : 0;
  if (b.ranked.size() <= second) return true;
  if (b.figures.size() >= kFiguresEndingSweeps) return false;
  const std::optional<std::size_t> n = later_sweep_size(b);
  if (!n) {
    // The window, not the count, leaves too few: an idle machine draws this sweep.
    if (sweep_size(b, kLaterSweepTenths, kLaterSweepMost).allowed >= kLaterSweepLeast)
      b.note_left_out(b.ranked[second]);
    return true;
  }
  const std::size_t before = b.figures.size();
  b.push_sweep(b.ranked[second], *n);
  const bool second_drew = b.figures.size() > before;
  if (!second_drew && second + 1 < b.ranked.size() && b.figures.size() < kFiguresEndingSweeps) {
    if (const std::optional<std::size_t> third = later_sweep_size(b))
      b.push_sweep(b.ranked[second + 1], *third);
  }
  return true;
}

void last_resort(Builder& b) {
  if (b.figures.size() >= kFiguresEnough) return;
  b.push(fig_draw_values_side_by_side(b.context, kValuesCompared));
  if (b.figures.empty()) b.push(fig_draw_object_values(b.context, kValuesLastResort));
  if (b.figures.empty()) b.push(fig_draw_values_side_by_side(b.context, kValuesLastResort));
}

void draw_in_order(Builder& b) {
  bool first_drew = false;
  if (!b.ranked.empty()) {
    b.push_sweep(b.ranked.front(), sweep_size(b, kFirstSweepTenths, kFirstSweepMost).in_window);
    first_drew = !b.figures.empty();
  }
  choice_figure(b);
  b.push(first_of(fig_draw_later(LaterFigure::TruthTable, b.budget, b.context)));
  for (FigureDraft& draft : fig_draw_later(LaterFigure::Genotypes, b.budget, b.context))
    b.push(std::move(draft));
  shape_figures(b);
  if (b.ranked.size() >= 2 && b.ranked[0].label_output && fig_is_plain(b.ranked[0]) &&
      fig_is_plain(b.ranked[1])) {
    b.push(fig_draw_grid_sweep(b.budget, b.context, b.ranked[0], b.ranked[1]));
  }
  if (!further_sweeps(b, first_drew)) return;
  if (b.figures.size() >= kFiguresEnough) return;
  if (!b.context.tracked.empty())
    b.push(first_of(fig_draw_later(LaterFigure::Prefixes, b.budget, b.context)));
  last_resort(b);
}

}  // namespace

FigureList fig_build_figures(const core::Pack& pack, FigureRequestParts request,
                             std::optional<CachedSolve> cached) {
  FigureBudget budget = fig_open_budget(pack, request.key, request.target, request.budget, request.ms);
  std::optional<core::Answer> answer;
  if (cached && cached->answer.outcome == core::kSolved) {
    fig_calibrate_from_cache(budget, cached->work);
    answer = std::move(cached->answer);
  } else {
    answer = fig_solve_sample(budget, request.inputs);
  }
  if (!answer) return {};
  AnswerValues values = fig_answer_values(pack, request.key, *answer);
  if (values.empty()) return {};
  const std::string inputs_sentence = fig_inputs_sentence(request.inputs);
  const FigureContext context =
      fig_make_context(pack, request.key, request.target, std::move(values), std::move(request.inputs));
  RankedCandidates ranked =
      fig_rank_candidates(budget, context, fig_make_candidates(context), fig_node_names(context));
  // With no sample left to the count, no sweep is tried; with none left to the window, each is
  // tried in turn and named as left out for time.
  if (!fig_one_more_sample(budget) && !budget.clock_cut) ranked.ranked.clear();
  Builder builder{budget, context, ranked.ranked, {}, {}};
  draw_in_order(builder);
  if (!builder.figures.empty()) {
    std::string& last = builder.figures.back().caption;
    for (const SweepCandidate* candidate : builder.left_out)
      last += fig_left_out_sweep_sentence(context, *candidate);
    // Which sweeps the inputs it could not try would give is not known: that they were not tried is.
    if (ranked.untried) last += " The figures' time ran out before every input could be tried for a sweep.";
  }
  FigureList figures;
  for (FigureDraft& draft : builder.figures)
    fig_push_figure(inputs_sentence, figure_key_of(request.key), figures, std::move(draft));
  return figures;
}

}  // namespace ob::figures
