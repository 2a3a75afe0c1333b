#pragma once
// The side panel's contents: the search box on top and, below it in a scroll area, the results
// of the search text or, while the text is blank, the model browser.

#include "app/app_state.h"
#include "app/theme.h"

namespace ob::desktop {

inline constexpr const char* kSearchHint = "Search this model  (Ctrl+K)";
inline constexpr const char* kNothingMatches = "Nothing matches. Try fewer or shorter words.";
inline constexpr std::size_t kSearchListLimit = 60;

// One frame of the panel: the box with its keys (Up, Down, Enter, Escape), then the list.
void search_panel(App& app, const Palette& palette);

// The highlighted row's fill: the accent with every channel, alpha included, scaled by 0.22 in
// the dark theme and by 0.1 in the light one.
ImU32 highlight_fill(ImU32 accent, bool dark);

}  // namespace ob::desktop
