#pragma once
// The labels of vectors drawn from the origin: each beside its tip where it covers no other label,
// no other tip and at most half of any vector's line (a line is cut away under a label); a label
// that finds no such place is left out, and the caption names its vector.

#include <optional>
#include <string>
#include <vector>

#include "figures/plot/mark_label.h"

namespace ob::figures {

struct VectorTip {
  double px = 0;
  double py = 0;
  std::string label;
};

struct PlacedLabel {
  std::string svg;
  PixelBox box;
};

// One label per tip, in the tips' order; none where no place is free. The origin is (ox, oy).
std::vector<std::optional<PlacedLabel>> fig_place_vector_labels(const std::vector<VectorTip>& tips, double ox,
                                                                double oy);

}  // namespace ob::figures
