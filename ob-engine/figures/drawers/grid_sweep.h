#pragma once
// Two numeric inputs varied together: a grid of cells coloured by the answer's short text
// (a verdict or a class), the user's combination ringed, cells without an answer left blank.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_grid_sweep(FigureBudget& budget, const FigureContext& context,
                                               const SweepCandidate& first, const SweepCandidate& second);
std::vector<double> fig_pick_evenly(const std::vector<double>& values, std::size_t count);
std::optional<std::string> fig_grid_value_text(const AnswerValues& values,
                                               const std::optional<std::string>& symbol);

}  // namespace ob::figures
