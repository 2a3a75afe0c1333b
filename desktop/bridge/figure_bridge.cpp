#include "bridge/figure_bridge.h"

#include <optional>

#include "bridge/svg_raster.h"
#include "figures/figure_entry.h"
#include "json/reader.h"

namespace ob::desktop {
namespace {

std::string string_member(const json::Value& record, std::string_view name) {
  const json::Value* member = record.find(name);
  return member != nullptr && member->is_string() ? member->as_string() : std::string();
}

std::shared_ptr<const RasterImage> shared_raster(std::string_view svg, bool dark, float scale) {
  std::optional<RasterImage> image = rasterize_svg(svg, dark, scale);
  if (!image) return nullptr;
  return std::make_shared<const RasterImage>(std::move(*image));
}

}  // namespace

std::vector<FigureItem> compute_figures(const ModelEntry& entry, const std::string& request_text, bool dark,
                                        float scale) {
  return figure_items(figures::figure_entry(entry.model, request_text), dark, scale);
}

std::vector<FigureItem> figure_items(std::string_view figure_list, bool dark, float scale) {
  const std::optional<json::Value> list = json::read(figure_list);
  std::vector<FigureItem> items;
  if (!list || !list->is_array()) return items;
  for (const json::Value& record : list->items()) {
    FigureItem item;
    item.svg = string_member(record, "svg");
    item.slug = string_member(record, "slug");
    item.title = string_member(record, "title");
    item.caption = string_member(record, "caption");
    item.image = shared_raster(item.svg, dark, scale);
    items.push_back(std::move(item));
  }
  return items;
}

std::shared_ptr<const FigureServices> program_figure_services() {
  auto services = std::make_shared<FigureServices>();
  services->make_figures = [](const ModelEntry& entry, const std::string& request_text, bool dark, float scale) {
    return compute_figures(entry, request_text, dark, scale);
  };
  services->rasterize = [](const std::string& svg, bool dark, float scale) {
    return shared_raster(svg, dark, scale);
  };
  return services;
}

}  // namespace ob::desktop
