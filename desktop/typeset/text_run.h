#pragma once
// A text run: every leaf of a formula is one line of text in a math family (or the prose face).
// Its ascent and descent come from glyph classes (tall capitals and digits, deep descenders),
// not from the font's metrics, so that every vertical placement rests on the same numbers.

#include <string_view>

#include "typeset/font_service.h"
#include "typeset/math_box.h"

namespace ob::typeset {

MathBox layout_text(const FontService& fonts, std::string_view text, MathFamily family, float size,
                    Colour colour);

}  // namespace ob::typeset
