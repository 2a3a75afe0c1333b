#pragma once
// The tracked value of one re-solve: what every figure that changes one text input and reads
// back a single output needs.

#include <optional>

#include "core/request_inputs.h"
#include "figures/reading/wording.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

// The finite value of the reference in the answer to these inputs; nothing when the budget
// refuses the sample, the solve fails or the answer has no such value.
std::optional<double> fig_solved_series_value(FigureBudget& budget, const core::RequestInputs& inputs,
                                              const OutputRef& ref);

}  // namespace ob::figures
