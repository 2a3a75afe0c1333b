#pragma once
// Laid-out formulas kept from frame to frame, so that a page lays a formula out once per change of
// its width or colour rather than every frame.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "typeset/math_box.h"

namespace ob::typeset {

class LayoutCache {
 public:
  // The lines kept for `key` when they were laid out for this width and colour; otherwise
  // `lay_out` is called and its lines are kept instead.
  const std::vector<MathBox>& lines(const void* key, float width, Colour colour,
                                    const std::function<std::vector<MathBox>()>& lay_out);

  std::size_t size() const { return entries_.size(); }

 private:
  // More formulas than a page shows at once: reaching it starts the cache afresh.
  static constexpr std::size_t kMaxEntries = 512;

  struct Entry {
    float width = 0;
    Colour colour = 0;
    std::vector<MathBox> lines;
  };
  std::unordered_map<const void*, Entry> entries_;
};

}  // namespace ob::typeset
