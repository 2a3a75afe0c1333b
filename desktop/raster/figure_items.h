#pragma once
// The engine's figure list read into figures, each with its SVG rasterised: what the window
// shows and what the developer tool writes as PNG files.

#include <memory>
#include <string_view>
#include <vector>

#include "raster/figure_item.h"

namespace ob::desktop {

// The engine's figure list text read into items: a text that is not one JSON array gives none;
// a member that is not a string reads as the empty text. Each picture is rasterised at `scale`
// for the theme, or left out when that failed.
std::vector<FigureItem> figure_items(std::string_view figure_list, bool dark, float scale);

// The SVG rasterised into a shared picture, or null when that failed.
std::shared_ptr<const RasterImage> shared_raster(std::string_view svg, bool dark, float scale);

}  // namespace ob::desktop
