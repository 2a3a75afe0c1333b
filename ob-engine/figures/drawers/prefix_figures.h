#pragma once
// The prefix figures: how the tracked answer develops as a word input is typed letter by letter.
// One word gives a scatter of the value over growing prefixes; two words give a grid over pairs
// of prefixes. Each prefix other than the full input is one re-solve.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_prefix_figures(FigureBudget& budget, const FigureContext& context);

// (name, text) of the text inputs, in request order, written in 3 to 400 letters and spaces.
std::vector<std::pair<std::string, std::string>> fig_letter_inputs(const FigureContext& context);
// n prefix lengths from 1 to L, ascending and spread evenly; all of them when n >= L, L alone when n < 2.
std::vector<std::size_t> fig_prefix_lengths(std::size_t length, std::size_t n);
// Each prefix as its last characters, at most 6.
std::vector<std::string> fig_prefix_labels(const std::vector<std::size_t>& lengths, std::string_view text);

}  // namespace ob::figures
