#pragma once
// The built-in DejaVu faces and the font families the interface and the formula typesetter
// draw with. A family is a list of faces tried in order for every glyph; each family is baked at
// the em sizes the pages use, for the characters the pages show. A character typed later that a
// face has is baked when it is first seen.

#include <string_view>
#include <vector>

#include "imgui.h"

namespace ob::desktop {

enum class FontFamily {
  Proportional,  // DejaVu Sans: the interface's text
  Monospace,     // DejaVu Sans Mono, then Sans
  Bold,          // DejaVu Sans Bold, then Sans: headings and strong labels
  Math,          // DejaVu Serif, then Sans: upright formula text
  MathItalic,    // DejaVu Serif Italic, then Serif, then Sans
  MathBold,      // DejaVu Serif Bold, then Serif, then Sans
};

// Text sizes of the pages, in points of the em square.
inline constexpr float kBodyEm = 14.5f;
inline constexpr float kButtonEm = 14.0f;
inline constexpr float kSmallEm = 12.0f;
inline constexpr float kMonospaceEm = 14.0f;
inline constexpr float kHeadingEm = 22.0f;
// A formula shown as text (no typeset tree), and its raised and lowered runs.
inline constexpr float kFormulaTextEm = 20.0f;
inline constexpr float kFormulaScriptEm = 13.2f;

struct FontSet {
  struct Entry {
    FontFamily family;
    float em;
    ImFont* font;
  };
  std::vector<Entry> entries;
  // The characters baked, as the toolkit's glyph ranges shared by every font of the set.
  ImVector<ImWchar> ranges;
  // By code point: baked, or looked for and found in no face.
  std::vector<bool> seen;
  // Characters the faces have, seen in a text since the last bake.
  std::vector<ImWchar> wanted;

  // The family at that em size; a size that was not baked gets the family's nearest.
  ImFont* find(FontFamily family, float em) const;
  // Whether the family is baked at exactly that em size.
  bool has(FontFamily family, float em) const;
  // The baked entry of the family nearest to that em size, or null when the family has none.
  const Entry* nearest(FontFamily family, float em) const;
};

// The GUI toolkit sizes a font by its line height (the face's ascent to descent); the pages give
// em sizes. The line height of `em` for the face in `ttf`; 0 when the face does not read.
float line_height_for_em(std::string_view ttf, float em);

// Registers the faces and families at every size in the atlas (the toolkit bakes them at its next
// build) and keeps the set with the atlas. Needs no GUI context, so it may run on a thread of its
// own while the window is being made.
void add_fonts(ImFontAtlas& atlas);

// The same with only the sizes the Home page draws: a start on the Home page shows its first frame
// sooner, and `bake_pending_fonts` adds the other sizes after it.
void add_home_fonts(ImFontAtlas& atlas);

// Makes the set registered with the context's atlas the context's fonts, where `font` finds
// them; the body text becomes the default font.
void use_fonts(ImGuiIO& io);

// `add_fonts` to the context's atlas, then `use_fonts`.
void install_fonts(ImGuiIO& io);

// Notes the characters of a text on screen that the faces have and the atlas lacks.
void want_glyphs(std::string_view text);

// Between frames: bakes the atlas again with the sizes left out by `add_home_fonts` and the
// characters noted since the last bake; true when it did, and its texture must be made again.
bool bake_pending_fonts(ImFontAtlas& atlas);

// The set installed in the current GUI context, or null before `install_fonts`.
const FontSet* installed_fonts();

// A family at an em size, from the set installed in the current GUI context.
ImFont* font(FontFamily family, float em);

}  // namespace ob::desktop
