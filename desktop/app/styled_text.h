#pragma once
// One paragraph made of runs in different fonts and colours (an output's name, sign, value and
// unit), wrapped word by word and aligned on shared baselines, as one widget.

#include <span>
#include <string_view>

#include "imgui.h"

namespace ob::desktop {

struct TextRun {
  std::string_view text;
  ImFont* font;
  ImU32 colour;
};

// Places the runs from the cursor, lines no wider than `wrap_width` (a word wider than a line
// breaks between characters), and reserves their rectangle as one item, so hover texts attach.
void styled_label(std::span<const TextRun> runs, float wrap_width);

}  // namespace ob::desktop
