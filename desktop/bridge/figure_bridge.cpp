/*
 * Joins the engine's figure builder to the rasteriser and offers both as callables in one shared
 * object, so its holder can build all figures of a request or redraw a single SVG.
 */
#include "bridge/figure_bridge.h"

#include "figures/figure_entry.h"
#include "raster/figure_items.h"

namespace ob::desktop {

std::vector<FigureItem> compute_figures(const ModelEntry& entry, const std::string& request_text, bool dark,
                                        float scale) {
  return figure_items(figures::figure_entry(entry.model, request_text), dark, scale);
}

std::shared_ptr<const FigureServices> program_figure_services() {
  auto services = std::make_shared<FigureServices>();
  services->make_figures = [](const ModelEntry& entry, const std::string& request_text, bool dark,
                              float scale) { return compute_figures(entry, request_text, dark, scale); };
  services->rasterize = [](const std::string& svg, bool dark, float scale) {
    return shared_raster(svg, dark, scale);
  };
  // The lambdas capture nothing, so the object depends on no local; the returned pointer is const,
  // so holders cannot swap a callable.
  return services;
}

}  // namespace ob::desktop
