#pragma once
// A figure on the desktop side: the texts of the engine's figure record and its rasterised image.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::desktop {

struct RasterImage {
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha (not premultiplied), rows from the top
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct FigureItem {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;
  std::shared_ptr<const RasterImage> image;  // null when rasterising the SVG failed
};

}  // namespace ob::desktop
