/*
 * Decodes an in-memory image through stb_image and copies the result into a vector, so the
 * decoder's buffer is freed here.
 */
#include "platform/png_image.h"

#include <climits>

#include "stb_image.h"

namespace ob::desktop {

std::optional<RgbaImage> decode_png(std::string_view bytes) {
  // The decoder takes its length as an int.
  if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (decoded == nullptr) return std::nullopt;
  RgbaImage image;
  image.width = width;
  image.height = height;
  // Widened before multiplying, so the byte count is not computed in int.
  image.pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(decoded);
  return image;
}

}  // namespace ob::desktop
