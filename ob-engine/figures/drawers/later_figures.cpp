/*
 * Routes each figure kind to its drawer and returns the drafts as one list, so a caller treats
 * none, one or several alike.
 */
#include "figures/drawers/later_figures.h"

#include "figures/drawers/genotype_figures.h"
#include "figures/drawers/letter_shift.h"
#include "figures/drawers/prefix_figures.h"
#include "figures/drawers/truth_table.h"

namespace ob::figures {

std::vector<FigureDraft> fig_draw_later(LaterFigure figure, FigureBudget& budget,
                                        const FigureContext& context) {
  // The genotype drawer already gives a list; the others give at most one draft, wrapped below,
  // and none leaves the list empty.
  if (figure == LaterFigure::Genotypes) return fig_draw_genotypes(budget, context);
  std::optional<FigureDraft> draft;
  if (figure == LaterFigure::TruthTable) draft = fig_draw_truth_table(budget, context);
  if (figure == LaterFigure::LetterShift) draft = fig_draw_letter_shift(context);
  if (figure == LaterFigure::Prefixes) draft = fig_draw_prefix_figures(budget, context);
  std::vector<FigureDraft> drafts;
  if (draft) drafts.push_back(std::move(*draft));
  return drafts;
}

}  // namespace ob::figures
