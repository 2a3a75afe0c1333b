#pragma once
// After a solved computation: the engine's figures of that answer, each rasterised into a
// picture the window can show. Runs on the worker thread that ran the computation, whose
// answer cache spares the figure builder a second solve of the same request.

#include <memory>
#include <string>
#include <vector>

#include "bridge/model_table.h"
#include "bridge/workers.h"
#include "raster/figure_item.h"

namespace ob::desktop {

// The figures of the request (the text that the compute step sent to the engine), at most
// four, each with its picture rasterised at `scale` for the theme, or without one when that
// failed. Never fails: a request without figures gives none.
std::vector<FigureItem> compute_figures(const ModelEntry& entry, const std::string& request_text, bool dark,
                                        float scale);

// The program's figure services: the figures above and the rasteriser, as the workers use them.
std::shared_ptr<const FigureServices> program_figure_services();

}  // namespace ob::desktop
