#pragma once
// A figure's SVG text rasterised for the window: geometry numbers made safe, the dark theme's
// greys swapped in, text shaped with the figure font set, and the picture rendered at a scale
// into straight-alpha RGBA pixels.

#include <cstdint>
#include <optional>
#include <string_view>

#include "raster/figure_item.h"

namespace ob::desktop {

// Pixels per side at most: bounds the buffer at 64 MiB.
inline constexpr std::uint32_t kMaxRasterSide = 4096;

// Nothing when the text is empty, is not well-formed XML or is no SVG document.
std::optional<RasterImage> rasterize_svg(std::string_view svg, bool dark, float scale);

// ceil(units x scale) in single precision, saturated to 32 bits, then kept within 1..4096:
// 520 units at scale 2 give 1040 pixels.
std::uint32_t raster_side(double units, float scale);

// One premultiplied colour channel in straight alpha: c / (alpha / 255) + 0.5, cut to 0..255
// and truncated. Alpha 255 keeps the channel; alpha 0 makes it 0.
std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha);

}  // namespace ob::desktop
