#pragma once
// The formula fonts as the window has them: the DejaVu families baked into the GUI toolkit's font
// atlas, measured and drawn at any size by scaling the nearest baked size.

#include <string_view>

#include "app/fonts.h"
#include "typeset/font_service.h"

struct ImFont;

namespace ob::desktop {

// A baked font and the size to hand the toolkit so that its em is the size asked for.
struct ScaledFont {
  ImFont* font = nullptr;
  float toolkit_size = 0;
};

ScaledFont scaled_font(const FontSet& fonts, typeset::MathFamily family, float size);

// Measures text through the atlas of a context whose fonts are installed and built.
class AtlasFontService final : public typeset::FontService {
 public:
  explicit AtlasFontService(const FontSet& fonts) : fonts_(fonts) {}
  float width(typeset::MathFamily family, float size, std::string_view text) const override;
  float baseline(typeset::MathFamily family, float size, std::string_view text) const override;

 private:
  const FontSet& fonts_;
};

}  // namespace ob::desktop
