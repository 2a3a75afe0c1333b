/*
 * Builds a chain of ever smaller pictures, each computed from the one before rather than from the
 * original. A size check guards every halving, so the pixel loops can walk two source rows at once
 * without bounds checks.
 */
#include "raster/halved_levels.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace ob::desktop {
namespace {

// The opacity-weighted mean of the four straight-alpha pixels a, b (one row) and c, d (the row
// below), rounded to the nearest. Four opaque pixels (most of a figure) weigh alike:
// (sum 255 + 510) / 1020 is (sum + 2) / 4.
void mean_of_four(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                  std::uint8_t* out) {
  const std::uint32_t alpha = std::uint32_t{a[3]} + b[3] + c[3] + d[3];
  if (alpha == 4 * 255) {
    for (std::size_t k = 0; k < 4; ++k)
      out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2u) / 4);
    return;
  }
  // Weighting keeps the hidden colour of transparent pixels out of the mean: one opaque pixel with
  // red 200 beside three clear ones gives (51000 + 127) / 255 = 200, with opacity (255 + 2) / 4 =
  // 64.
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint32_t weighted = std::uint32_t{a[k]} * a[3] + std::uint32_t{b[k]} * b[3] +
                                   std::uint32_t{c[k]} * c[3] + std::uint32_t{d[k]} * d[3];
    out[k] = alpha == 0 ? 0 : static_cast<std::uint8_t>((weighted + alpha / 2) / alpha);
  }
  out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
}

RasterImage halved(const RasterImage& image) {
  RasterImage half{{}, image.width / 2, image.height / 2};
  half.pixels.resize(std::size_t{half.width} * half.height * 4);
  const std::size_t row = std::size_t{image.width} * 4;
  std::uint8_t* out = half.pixels.data();
  for (std::uint32_t y = 0; y < half.height; ++y) {
    const std::uint8_t* top = image.pixels.data() + 2 * y * row;
    const std::uint8_t* bottom = top + row;
    for (std::uint32_t x = 0; x < half.width; ++x, top += 8, bottom += 8, out += 4)
      mean_of_four(top, top + 4, bottom, bottom + 4, out);
  }
  return half;
}

// The buffer length is checked too, because `halved` reads through raw pointers and trusts width
// and height.
bool halvable(const RasterImage& image) {
  return image.width > 1 && image.height > 1 && image.width % 2 == 0 && image.height % 2 == 0 &&
         image.pixels.size() == std::size_t{image.width} * image.height * 4;
}

}  // namespace

std::vector<RasterImage> halved_levels(const RasterImage& image) {
  std::vector<RasterImage> levels;
  const RasterImage* last = &image;
  while (halvable(*last)) {
    // The next level is complete before `push_back`, which may move the vector's storage and
    // invalidate `last`; `last` is then pointed at the new element.
    RasterImage next = halved(*last);
    levels.push_back(std::move(next));
    last = &levels.back();
  }
  return levels;
}

}  // namespace ob::desktop
