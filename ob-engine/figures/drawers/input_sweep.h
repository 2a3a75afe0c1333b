#pragma once
// The input sweep: answer values plotted while one quantity of the request runs over a range
// around the user's value, every other input as entered; gaps where the inputs admit no answer,
// values that would take too long left out, the user's point marked.

#include <cstddef>
#include <optional>
#include <string>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_input_sweep(FigureBudget& budget, const FigureContext& context,
                                                const SweepCandidate& candidate, std::size_t sweep_size);

// The sentence that names a sweep the figures' time ran out on before it could be drawn.
std::string fig_left_out_sweep_sentence(const FigureContext& context, const SweepCandidate& candidate);

}  // namespace ob::figures
