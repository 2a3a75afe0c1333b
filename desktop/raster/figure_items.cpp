/*
 * Parses the figure list once and turns each record into an item, its texts taken from the JSON
 * members and its picture made by `shared_raster`. That helper moves the rasteriser's pixels into
 * shared ownership, so copies of an item share one picture.
 */
#include "raster/figure_items.h"

#include <optional>
#include <string>

#include "json/reader.h"
#include "raster/svg_raster.h"

namespace ob::desktop {

std::vector<FigureItem> figure_items(std::string_view figure_list, bool dark, float scale) {
  const std::optional<json::Value> list = json::read(figure_list);
  std::vector<FigureItem> items;
  if (!list || !list->is_array()) return items;
  for (const json::Value& record : list->items()) {
    FigureItem item;
    item.svg = json::string_member(record, "svg").value_or("");
    item.slug = json::string_member(record, "slug").value_or("");
    item.title = json::string_member(record, "title").value_or("");
    item.caption = json::string_member(record, "caption").value_or("");
    // A failed raster leaves a null image but keeps the item, so items match the records in number
    // and order.
    item.image = shared_raster(item.svg, dark, scale);
    items.push_back(std::move(item));
  }
  return items;
}

std::shared_ptr<const RasterImage> shared_raster(std::string_view svg, bool dark, float scale) {
  std::optional<RasterImage> image = rasterize_svg(svg, dark, scale);
  if (!image) return nullptr;
  return std::make_shared<const RasterImage>(std::move(*image));
}

}  // namespace ob::desktop
