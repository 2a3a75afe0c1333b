#pragma once
// The complex values of the answer as points in the complex plane, with one line per root that
// traces where it moves as the top sweep candidate runs over its range.

#include <optional>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_roots(FigureBudget& budget, const FigureContext& context,
                                          const SweepCandidate* candidate);

}  // namespace ob::figures
