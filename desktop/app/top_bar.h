#pragma once
// The strip above the side panel and the page: the product name, which leads home, and at the
// right edge the About and theme buttons; and the contents of the About window.

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/theme.h"
#include "bridge/model_index.h"

namespace ob::desktop {

// The ask box's hint. Its example is one of the model's documented questions, which the reader
// answers: a hint the model cannot answer would open the wrong page.
inline constexpr const char* kAskExample = "settling time: zeta = 0.5, wn = 4";
inline constexpr const char* kAskHint = "Ask in words, e.g. settling time: zeta = 0.5, wn = 4";

// The bar's height for its contents: the tallest of its row plus 9 points above and below.
float top_bar_height();

void top_bar(App& app, const Palette& palette);

// The theme button's text: it names the theme a click switches to.
const char* theme_button_text(bool dark);

// Flips the theme, restyles the window and has the open page's figures drawn again for it.
void switch_theme(App& app);

// The About window's line with the index's counts.
std::string about_counts_line(const std::vector<IndexModel>& index);

void about_contents(const Palette& palette);

}  // namespace ob::desktop
