#pragma once
// After a solved computation: the engine's figures of that answer, each rasterised into a
// picture the window can show. Runs on the worker thread that ran the computation, whose
// answer cache spares the figure builder a second solve of the same request.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/figure_item.h"
#include "bridge/model_table.h"
#include "bridge/workers.h"

namespace ob::desktop {

// The figures of the request (the text that the compute step sent to the engine), at most
// four, each with its picture rasterised at `scale` for the theme, or without one when that
// failed. Never fails: a request without figures gives none.
std::vector<FigureItem> compute_figures(const ModelEntry& entry, const std::string& request_text, bool dark,
                                        float scale);

// The engine's figure list text read into items: a text that is not one JSON array gives none;
// a member that is not a string reads as the empty text.
std::vector<FigureItem> figure_items(std::string_view figure_list, bool dark, float scale);

// The program's figure services: the figures above and the rasteriser, as the workers use them.
std::shared_ptr<const FigureServices> program_figure_services();

}  // namespace ob::desktop
