#pragma once
// The network figure: the edges of an edges input, or an edge list of the answer, drawn as a
// graph with its nodes on a circle or at the coordinates of a two-column matrix input; nodes
// the answer names are filled, nodes the other inputs name are ringed. It never re-solves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_network(const FigureContext& context);

// The pieces of a text split at every ",", ";" and blank, each trimmed, empty pieces skipped.
std::vector<std::string> fig_split_pieces(std::string_view text);

}  // namespace ob::figures
