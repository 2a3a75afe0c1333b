#pragma once
// Computed values shown as bars: the answer values of one unit side by side, the numeric members
// of an object-valued answer, and one bar per choice of a choice or boolean input.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_values_side_by_side(const FigureContext& context, std::size_t least);
std::optional<FigureDraft> fig_draw_object_values(const FigureContext& context, std::size_t least);

struct ChoiceValues {
  const InputDescription* input = nullptr;
  std::vector<std::optional<double>> values;  // one per choice
  OutputRef tracked;
  std::optional<std::size_t> user_choice;
};

FigureDraft fig_draw_choice_figure(const FigureContext& context, const ChoiceValues& choice);

// "choice: value" (or "choice: no answer") for the choices from start up to end.
std::vector<std::string> fig_choice_value_pairs(const std::vector<std::string>& choices,
                                                const std::vector<std::optional<double>>& values,
                                                std::size_t start, std::size_t end);

}  // namespace ob::figures
