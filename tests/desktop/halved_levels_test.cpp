#include "raster/halved_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ob::desktop {
namespace {

using Pixel = std::vector<std::uint8_t>;

RasterImage filled(std::uint32_t width, std::uint32_t height, const Pixel& pixel) {
  RasterImage image{{}, width, height};
  for (std::uint32_t k = 0; k < width * height; ++k)
    image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
  return image;
}

Pixel pixel_at(const RasterImage& image, std::uint32_t x, std::uint32_t y) {
  const auto start = image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4;
  return Pixel(start, start + 4);
}

void paint(RasterImage& image, std::uint32_t x, std::uint32_t y, const Pixel& pixel) {
  std::copy(pixel.begin(), pixel.end(),
            image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4);
}

TEST(HalvedLevels, EachLevelHalvesTheOneBeforeUntilASideIsOdd) {
  const std::vector<RasterImage> figure = halved_levels(filled(1040, 680, {9, 9, 9, 255}));
  ASSERT_EQ(figure.size(), 3u);  // 520 x 340, 260 x 170, 130 x 85
  EXPECT_EQ(figure[2].width, 130u);
  EXPECT_EQ(figure[2].height, 85u);
  EXPECT_EQ(figure[2].pixels.size(), 130u * 85u * 4u);
  EXPECT_TRUE(halved_levels(filled(7, 4, {0, 0, 0, 255})).empty());
  EXPECT_TRUE(halved_levels(filled(1, 1, {0, 0, 0, 255})).empty());
  EXPECT_TRUE(halved_levels(RasterImage{{1, 2, 3}, 2, 2}).empty());  // pixels missing: left alone
}

// A minus sign one pixel high on a dark card, as the figure's label draws it: every level keeps
// its coverage, where sampling every third row would miss it.
TEST(HalvedLevels, AThinLineKeepsItsShareOfCoverage) {
  const Pixel card{24, 23, 30, 255};
  const Pixel label{24, 168, 116, 255};
  RasterImage picture = filled(16, 16, card);
  for (std::uint32_t x = 4; x < 12; ++x) paint(picture, x, 5, label);
  const std::vector<RasterImage> levels = halved_levels(picture);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(pixel_at(levels[0], 3, 2), (Pixel{24, 96, 73, 255}));  // half of one row of two
  EXPECT_EQ(pixel_at(levels[1], 1, 1), (Pixel{24, 60, 52, 255}));  // a quarter
  EXPECT_EQ(pixel_at(levels[0], 3, 3), card);
}

// Colours are weighted by opacity: a transparent pixel's colour does not bleed into its opaque
// neighbours, and the mean of the opacities is rounded to the nearest.
TEST(HalvedLevels, ColoursAreWeightedByOpacity) {
  RasterImage picture = filled(2, 2, {255, 255, 255, 0});
  paint(picture, 0, 0, {200, 10, 10, 255});
  paint(picture, 1, 1, {100, 10, 10, 127});
  const std::vector<RasterImage> levels = halved_levels(picture);
  ASSERT_EQ(levels.size(), 1u);
  // red (200 * 255 + 100 * 127) / 382 = 166.75, opacity 382 / 4 = 95.5
  EXPECT_EQ(pixel_at(levels[0], 0, 0), (Pixel{167, 10, 10, 96}));
  EXPECT_EQ(pixel_at(halved_levels(filled(2, 2, {255, 255, 255, 0}))[0], 0, 0), (Pixel{0, 0, 0, 0}));
}

}  // namespace
}  // namespace ob::desktop
