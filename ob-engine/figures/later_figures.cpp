/*
 * Draws the truth table; the other LaterFigure values give an empty list, as does a truth table
 * that yields no draft.
 */
#include "figures/later_figures.h"

#include "figures/boolean_forms.h"
#include "figures/truth_table.h"

namespace ob::figures {

std::vector<FigureDraft> fig_draw_later(LaterFigure figure, FigureBudget& budget, const FigureContext& context) {
  std::vector<FigureDraft> drafts;
  if (figure == LaterFigure::TruthTable) {
    if (std::optional<FigureDraft> draft = fig_draw_truth_table(budget, context)) drafts.push_back(std::move(*draft));
  }
  return drafts;
}

// The formula reading is tried only when the text is no assignment list.
bool fig_text_is_boolean_form(std::string_view text) {
  return fig_assignment_list(text).has_value() || fig_formula_variables(text).has_value();
}

}  // namespace ob::figures
