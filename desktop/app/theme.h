#pragma once
// The light and dark themes with the rose accent: the ten colours every region of a frame
// draws with, and the toolkit's style (widget colours, strokes, corner radii, spacing).

#include "imgui.h"

namespace ob::desktop {

struct Palette {
  ImU32 background;  // the central page
  ImU32 panel;       // top bar and side panel
  ImU32 card;
  ImU32 border;
  ImU32 text;
  ImU32 muted;  // secondary text
  ImU32 accent;
  ImU32 good;   // success
  ImU32 bad;    // failure
  ImU32 inset;  // inset boxes
};

const Palette& palette(bool dark);

// The Compute button's fill, the same in both themes.
inline constexpr ImU32 kComputeFill = IM_COL32(224, 48, 111, 255);

// The toolkit blends straight colours (the colour, then its opacity): a premultiplied colour
// drawn as it is comes out darker by its opacity. Its straight form; transparent stays transparent.
ImU32 straight_alpha(ImU32 premultiplied);

// Widgets shorter than this are made this tall.
inline constexpr float kInteractiveHeight = 26.0f;

// The program's spacing: 8 across and 7 down between widgets, buttons' inner margin 10 by 5.
void set_text_styles(ImGuiStyle& style);

// The toolkit's style for the theme, with the program's colours, strokes, radii and spacing.
ImGuiStyle themed_style(bool dark);

// Makes the theme's style the current GUI context's; it shows from the next frame on.
void apply_theme(bool dark);

}  // namespace ob::desktop
