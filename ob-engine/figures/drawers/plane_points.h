#pragma once
// Two-dimensional data in the plane: the rows of a two-column matrix input as points (coloured by
// class, with squares, stars and a separating line), or two-entry vectors drawn from the origin.

#include <optional>
#include <string>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_plane_points(const FigureContext& context);

// Whether a vector's unit text equals the reference, byte for byte.
bool fig_same_unit(std::string_view unit, std::string_view reference);
std::vector<std::string> fig_sig4_texts(const std::vector<double>& values);

}  // namespace ob::figures
