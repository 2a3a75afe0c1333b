/*
 * Turns a formula's font request into a baked atlas font plus the size the toolkit needs, then
 * measures with that pair. Both measuring methods go through scaled_font, so widths and baselines
 * agree with text drawn from the same pair. An empty result means no usable font, and each method
 * has its own fallback for it.
 */
#include "app/atlas_fonts.h"

#include <cfloat>

#include "imgui.h"

namespace ob::desktop {
namespace {

FontFamily atlas_family(typeset::MathFamily family) {
  switch (family) {
    case typeset::MathFamily::Math: return FontFamily::Math;
    case typeset::MathFamily::MathItalic: return FontFamily::MathItalic;
    case typeset::MathFamily::MathBold: return FontFamily::MathBold;
    case typeset::MathFamily::Prose: return FontFamily::Proportional;
  }
  return FontFamily::Math;
}

}  // namespace

ScaledFont scaled_font(const FontSet& fonts, typeset::MathFamily family, float size) {
  const FontSet::Entry* entry = fonts.nearest(atlas_family(family), size);
  // The negated comparison also turns away a NaN em, which keeps the division below defined.
  if (entry == nullptr || entry->font == nullptr || !(entry->em > 0.0f)) return {};
  // The toolkit sizes a font by its line height; the baked font's line height per em scales it.
  return {entry->font, size * entry->font->FontSize / entry->em};
}

float AtlasFontService::width(typeset::MathFamily family, float size, std::string_view text) const {
  const ScaledFont scaled = scaled_font(fonts_, family, size);
  if (scaled.font == nullptr) return 0.0f;
  return scaled.font
      ->CalcTextSizeA(scaled.toolkit_size, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
      .x;
}

float AtlasFontService::baseline(typeset::MathFamily family, float size, std::string_view) const {
  const ScaledFont scaled = scaled_font(fonts_, family, size);
  // Without a font the baseline is estimated from the size alone, so layout still gets a usable
  // height.
  if (scaled.font == nullptr || !(scaled.font->FontSize > 0.0f)) return 0.93f * size;
  return scaled.font->Ascent * scaled.toolkit_size / scaled.font->FontSize;
}

}  // namespace ob::desktop
