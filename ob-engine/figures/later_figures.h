#pragma once
// The figures that no capability of this model reaches (truth tables, genotypes, letter shifts,
// prefixes) and the reading of boolean assignment lists and formulas in texts. The builder asks
// for them in their place in its order.

#include <string_view>
#include <vector>

#include "figures/figure_budget.h"
#include "figures/figure_context.h"
#include "figures/svg_document.h"

namespace ob::figures {

enum class LaterFigure { TruthTable, Genotypes, LetterShift, Prefixes };

std::vector<FigureDraft> fig_draw_later(LaterFigure figure, FigureBudget& budget, const FigureContext& context);

// Whether a text input holds an assignment list or a boolean formula (then it is no number).
bool fig_text_is_boolean_form(std::string_view text);

}  // namespace ob::figures
