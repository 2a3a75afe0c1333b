#pragma once
// PNG bytes decoded to 8-bit RGBA (the window icon).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ob::desktop {

struct RgbaImage {
  std::vector<std::uint8_t> pixels;  // four bytes per pixel, rows from the top
  int width = 0;
  int height = 0;
};

// Nothing when the bytes are not a PNG that decodes.
std::optional<RgbaImage> decode_png(std::string_view bytes);

}  // namespace ob::desktop
