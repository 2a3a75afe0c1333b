#pragma once
// A model's overview page (the home page shows the built-in model's): a header card, then the
// model's topics as cards in rows, each listing its capabilities as links that open them.

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/theme.h"
#include "bridge/model_index.h"

namespace ob::desktop {

// Columns of topic cards: one per 360 points of width, from 1 to 3.
int topic_columns(float available_width);

// "97 capabilities in 16 topics · version 1.0.0"; a key listed under two topics counts twice.
std::string overview_counts_line(const IndexModel& model);

// Draws the page; a clicked capability opens (and computes) once the page is drawn. A model id
// without an index record draws nothing.
void overview_page(App& app, const Palette& palette, std::string_view model_id);

}  // namespace ob::desktop
