#pragma once
// The last section of a capability page: the figures of the shown result as cards in one or
// two columns, each with its title, its picture scaled to the card and its caption; or a note
// when a solved answer has no figure.

#include <cstdint>

#include "app/app_state.h"
#include "app/theme.h"
#include "imgui.h"

namespace ob::desktop {

// 1 below 900 points (or when the width is not a number), else 2.
int figure_columns(float available_width);

// A texture of w x h pixels, drawn at scale 2, shown at most 1.6 times its nominal width and
// never wider than the card: the width min(available, w x 0.8), the height keeping the ratio.
ImVec2 figure_display_size(float available_width, std::uint32_t width, std::uint32_t height);

void figures_section(const CapabilityPage& page, const Palette& palette);

}  // namespace ob::desktop
