#pragma once
// The figures that no capability of this model reaches (truth tables, genotypes, letter shifts,
// prefixes). The builder asks for them in their place in its order.

#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

enum class LaterFigure { TruthTable, Genotypes, LetterShift, Prefixes };

std::vector<FigureDraft> fig_draw_later(LaterFigure figure, FigureBudget& budget,
                                        const FigureContext& context);

}  // namespace ob::figures
