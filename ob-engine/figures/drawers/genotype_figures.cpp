/*
 * Draws how the tracked output depends on the genotypes of the parents. Text inputs are split into
 * letter pairs, and drawing goes ahead only when at least two parents carry the same genes in the
 * same order. The bars vary one gene at a time in the last parent; the grid varies the first gene
 * of the first two parents together. Both replace one pair in the written genotype, solve again
 * with the changed text, and reuse the known answer where the genotype is the user's own. They
 * draw on one shared budget, the bars first.
 */
#include "figures/drawers/genotype_figures.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "figures/document/number_forms.h"
#include "figures/drawers/truth_table.h"
#include "figures/plot/bar_chart.h"
#include "figures/plot/heat_cells.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sample_value.h"
#include "figures/sampling/sweep_values.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostGenotypeLetters = 16;
// A 3 x 3 grid has nine cells, and the user's own cell needs no solve.
constexpr std::uint64_t kGridSolves = 8;
constexpr std::size_t kLeastBars = 2;
// Of the nine cells, this many must hold a value for the grid to be shown.
constexpr std::size_t kLeastGenotypeCells = 4;

using text::ascii_lower;
using text::ascii_upper;
using text::is_ascii_letter;

// The letter pairs of a genotype text, or nothing.
std::optional<std::vector<std::string>> genotype_genes(std::string_view text) {
  // An odd length cannot be split into pairs, and an empty text would give a genotype without
  // genes, which the callers of front() cannot take.
  if (text.size() < 2 || text.size() > kMostGenotypeLetters || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::string> genes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const char a = text[i];
    const char b = text[i + 1];
    // Both letters of a pair must be the same apart from case: "AaBb" gives "Aa" and "Bb", while
    // "AB" or "noon" makes the whole text no genotype.
    if (!is_ascii_letter(a) || !is_ascii_letter(b) || ascii_lower(a) != ascii_lower(b)) return std::nullopt;
    genes.emplace_back(text.substr(i, 2));
  }
  return genes;
}

// What both figures say about the tracked output.
struct Tracked {
  OutputRef ref;
  std::optional<double> user;  // the user's own value, never re-solved
  std::string label;           // axis title
  std::string stripped;        // the label without its unit
  std::string ref_text;
  std::string user_text;
};

// Needs at least one tracked output, since it takes the front one; fig_draw_genotypes checks this
// before the call. Without a value of the user's own, `user` and its text stay empty.
Tracked tracked_of(const FigureContext& context) {
  Tracked t;
  t.ref = context.tracked.front();
  t.user = fig_series_value(context.values, t.ref);
  t.label = fig_output_label(context.values, t.ref);
  t.stripped = fig_strip_parenthetical(t.label);
  t.ref_text = fig_output_ref_text(t.ref);
  t.user_text = t.user ? fig_number(*t.user, 4) : std::string();
  return t;
}

// Builds three bars per gene, changing that gene alone. A parent "AaBb" gives six bars: AA, Aa,
// aa, BB, Bb, bb, with Aa and Bb highlighted.
std::optional<FigureDraft> gene_bars(FigureBudget& budget, const FigureContext& context,
                                     const Tracked& tracked, const GenotypeInput& parent) {
  const std::size_t g = parent.genes.size();
  // One of the three genotypes of a gene is the user's own, so a gene costs two solves and "AaBb"
  // costs four. Checking ahead avoids spending samples on a chart that could not be finished.
  if (fig_samples_left(budget) < 2 * g) return std::nullopt;
  std::vector<std::string> labels;
  BarSeries bars;
  std::vector<std::size_t> highlighted;
  for (std::size_t k = 0; k < g; ++k) {
    for (const std::string& genotype : fig_gene_genotypes(parent.genes[k])) {
      labels.push_back(genotype);
      if (genotype == parent.genes[k]) {
        highlighted.push_back(labels.size() - 1);
        // The known answer is used instead of a solve. It may be empty, and is pushed even then,
        // so that values and labels keep the same index.
        bars.values.push_back(tracked.user);
        continue;
      }
      const core::RequestInputs inputs = fig_inputs_with_text(
          context.inputs, parent.name, fig_genotype_with_gene(parent.genes, k, genotype));
      // A solve without a value leaves an empty entry, which holds the place under its label.
      bars.values.push_back(fig_solved_series_value(budget, inputs, tracked.ref));
    }
  }
  const auto present =
      std::count_if(bars.values.begin(), bars.values.end(), [](const auto& v) { return v.has_value(); });
  if (static_cast<std::size_t>(present) < kLeastBars) return std::nullopt;
  FigureDraft draft;
  draft.title = fig_truncate_text(fig_capitalize(tracked.stripped), 50) +
                " for each genotype of each gene of " + parent.name;
  draft.body = fig_draw_bars(labels, {bars}, highlighted, "Genotype of one gene of " + parent.name,
                             tracked.label, context.summary);
  draft.caption = "Each bar: " + fig_decapitalize(tracked.stripped) + " with one gene of " + parent.name +
                  " changed to the genotype under it, every other gene and input as you entered them. "
                  "Highlighted: your " +
                  parent.name + " = " + parent.text + ", which gives " + tracked.ref_text + " = " +
                  tracked.user_text + ".";
  return draft;
}

// Rows are the three genotypes of the first gene of `a`, columns those of `b`; the other genes of
// both stay as written.
std::optional<FigureDraft> first_gene_grid(FigureBudget& budget, const FigureContext& context,
                                           const Tracked& tracked, const GenotypeInput& a,
                                           const GenotypeInput& b) {
  if (fig_samples_left(budget) < kGridSolves) return std::nullopt;
  const std::array<std::string, 3> rows = fig_gene_genotypes(a.genes.front());
  const std::array<std::string, 3> columns = fig_gene_genotypes(b.genes.front());
  // NaN marks a cell without a value, so a failed solve needs no further handling below.
  Rows cells(rows.size(), std::vector<double>(columns.size(), std::numeric_limits<double>::quiet_NaN()));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      std::optional<double> value;
      // Only the cell where both genes are as entered can take the user's answer; a match in one
      // of them still needs a solve.
      if (rows[i] == a.genes.front() && columns[j] == b.genes.front()) {
        value = tracked.user;
      } else {
        const core::RequestInputs with_a =
            fig_inputs_with_text(context.inputs, a.name, fig_genotype_with_gene(a.genes, 0, rows[i]));
        // Built on with_a, not on the original inputs; otherwise the change to the first parent
        // would be lost.
        const core::RequestInputs with_both =
            fig_inputs_with_text(with_a, b.name, fig_genotype_with_gene(b.genes, 0, columns[j]));
        value = fig_solved_series_value(budget, with_both, tracked.ref);
      }
      if (!value) continue;
      cells[i][j] = *value;
      ++finite;
    }
  }
  if (finite < kLeastGenotypeCells) return std::nullopt;
  std::vector<std::string> row_labels;
  std::vector<std::string> column_labels;
  for (const std::string& r : rows) row_labels.push_back(a.name + " " + r);
  for (const std::string& c : columns) column_labels.push_back(b.name + " " + c);
  FigureDraft draft;
  draft.title = fig_truncate_text(fig_capitalize(tracked.stripped), 40) +
                " for every genotype of the first gene of " + a.name + " and " + b.name;
  // Only the body is moved out of `drawn`; its `unshown` is still read for the caption.
  HeatCells drawn = fig_draw_heat_cells(cells, row_labels, column_labels, context.summary);
  draft.body = std::move(drawn.body);
  draft.caption = "Each cell: " + fig_decapitalize(tracked.stripped) + " with the first gene of " + a.name +
                  " (row) and of " + b.name +
                  " (column) as labelled, every other gene and input as you entered them (your " + a.name +
                  " = " + a.text + ", " + b.name + " = " + b.text + "; " + tracked.ref_text + " = " +
                  tracked.user_text + ")." + fig_unshown_cells_sentence(drawn.unshown);
  return draft;
}

}  // namespace

// Inputs that are not genotypes are passed over silently. White space around the text is removed
// before the split, and the trimmed form is what the captions later quote.
std::vector<GenotypeInput> fig_genotype_inputs(const FigureContext& context) {
  std::vector<GenotypeInput> found;
  for (const auto& [name, text] : fig_text_inputs(context.inputs, context.descriptions)) {
    const std::string_view trimmed = text::trim_white_space(text);
    if (std::optional<std::vector<std::string>> genes = genotype_genes(trimmed)) {
      found.push_back({name, std::string(trimmed), std::move(*genes)});
    }
  }
  return found;
}

std::string fig_gene_letters(const std::vector<std::string>& genes) {
  std::string letters;
  for (const std::string& pair : genes) letters += ascii_lower(pair.front());
  return letters;
}

// Expects a pair of two letters, as genotype_genes yields. One of the three results equals the
// pair exactly, which is how the bars and the grid recognise the user's own genotype.
std::array<std::string, 3> fig_gene_genotypes(std::string_view pair) {
  const char capital = ascii_upper(pair[0]);
  const char small = ascii_lower(pair[0]);
  // A pair written "aA" stays "aA", so comparing it with the input still succeeds; from "AA" or
  // "aa" the mixed form is "Aa". The braces make a string of two characters, where parentheses
  // would mean a count and a character.
  const std::string mixed = pair[0] != pair[1] ? std::string(pair) : std::string{capital, small};
  return {std::string(2, capital), mixed, std::string(2, small)};
}

// Joins the pairs again in their order: genes Aa and Bb with k = 1 and "bb" give "Aabb".
std::string fig_genotype_with_gene(const std::vector<std::string>& genes, std::size_t k,
                                   std::string_view replacement) {
  std::string text;
  for (std::size_t i = 0; i < genes.size(); ++i) text += i == k ? std::string(replacement) : genes[i];
  return text;
}

std::vector<FigureDraft> fig_draw_genotypes(FigureBudget& budget, const FigureContext& context) {
  std::vector<FigureDraft> drafts;
  if (context.tracked.empty()) return drafts;
  const std::vector<GenotypeInput> parents = fig_genotype_inputs(context);
  if (parents.size() < 2) return drafts;
  const std::string letters = fig_gene_letters(parents.front().genes);
  // The order of the genes matters as well: "AaBb" and "BbAa" give "ab" and "ba", so they do not
  // match and nothing is drawn.
  const bool one_species = std::all_of(parents.begin(), parents.end(), [&](const GenotypeInput& p) {
    return fig_gene_letters(p.genes) == letters;
  });
  if (!one_species) return drafts;
  const Tracked tracked = tracked_of(context);
  // With exactly two parents, the last one here is also the second parent of the grid. Either
  // figure can be missing without stopping the other.
  if (std::optional<FigureDraft> bars = gene_bars(budget, context, tracked, parents.back()))
    drafts.push_back(std::move(*bars));
  if (std::optional<FigureDraft> grid = first_gene_grid(budget, context, tracked, parents[0], parents[1])) {
    drafts.push_back(std::move(*grid));
  }
  return drafts;
}

}  // namespace ob::figures
