/*
 * Solves one sample within the budget and reads a single number from its answer.
 */
#include "figures/sampling/sample_value.h"

#include "figures/reading/answer_values.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {

std::optional<double> fig_solved_series_value(FigureBudget& budget, const core::RequestInputs& inputs,
                                              const OutputRef& ref) {
  const std::optional<core::Answer> answer = fig_solve_sample(budget, inputs);
  // Covers refused, stopped and unsolved samples alike; the budget's interrupted flag singles out
  // the stopped ones.
  if (!answer) return std::nullopt;
  return fig_series_value(fig_answer_values(*budget.engine, budget.key, *answer), ref);
}

}  // namespace ob::figures
