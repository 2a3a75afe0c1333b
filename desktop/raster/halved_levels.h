#pragma once
// A figure picture at half size, again and again, for drawing it smaller than it was rasterised.
// Linear filtering reads 2 x 2 pixels wherever it samples, so a picture drawn at a third of its
// size skips rows: a minus sign two pixels high can fall between them and "-13" reads "13".
// Sampled from the level nearest the drawn size, every line keeps its share of coverage.

#include <vector>

#include "raster/figure_item.h"

namespace ob::desktop {

// The levels below the picture itself: each pixel the mean of the 2 x 2 pixels it covers,
// colours weighted by their opacity (the pixels stay straight alpha). Halving stops at the first
// odd or unit side, so each level is exactly half the one before.
std::vector<RasterImage> halved_levels(const RasterImage& image);

}  // namespace ob::desktop
