#pragma once
// The truth table (up to 4 variables) and Karnaugh map (5 or 6) of an answer over every
// assignment of 0 and 1 to the variables of a text input: an assignment list, or up to three
// boolean formulas. Each assignment is one re-solve through the sampling budget.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

struct TruthColumn {
  std::string name;
  std::vector<std::optional<double>> values;  // one per assignment; missing gave no readable answer
};

std::optional<FigureDraft> fig_draw_truth_table(FigureBudget& budget, const FigureContext& context);

// (name, value text) of the inputs declared "text", in request order.
std::vector<std::pair<std::string, std::string>> fig_text_inputs(
    const core::RequestInputs& inputs, const std::vector<InputDescription>& descriptions);

std::string fig_draw_truth_rows(const std::vector<std::string>& variables,
                                const std::vector<TruthColumn>& columns, std::optional<std::size_t> ringed,
                                std::string_view top_text);
std::string fig_draw_karnaugh_map(const std::vector<std::string>& variables,
                                  const std::vector<std::optional<double>>& values,
                                  std::optional<std::size_t> ringed, std::string_view top_text);
// The digits of bit positions to - 1 down to from.
std::string fig_bit_digits(std::size_t number, std::size_t from, std::size_t to);

}  // namespace ob::figures
