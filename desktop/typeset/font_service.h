#pragma once
// What layout needs to know of the fonts: the advance width of a line of text and the distance
// from the top of its laid-out line to its baseline, per family and size. The window measures
// through the GUI toolkit's font atlas; tests give widths of their own.

#include <string_view>

#include "typeset/math_box.h"

namespace ob::typeset {

class FontService {
 public:
  virtual ~FontService() = default;
  // The width of the text as one line without wrapping.
  virtual float width(MathFamily family, float size, std::string_view text) const = 0;
  // From the top of the laid-out line to the baseline of its first glyph.
  virtual float baseline(MathFamily family, float size, std::string_view text) const = 0;
};

// What every call of one layout shares: the fonts and the two colours (math, and prose text).
struct MathContext {
  const FontService& fonts;
  Colour colour = 0;
  Colour prose_colour = 0;
};

}  // namespace ob::typeset
