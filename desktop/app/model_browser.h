#pragma once
// The model browser of the side panel: a link to the model's overview and the model's topics as
// collapsible sections listing its capabilities. It highlights the open capability and, once
// after a capability was opened elsewhere, unfolds its topic and scrolls its row into view.

#include "app/app_state.h"
#include "app/theme.h"

namespace ob::desktop {

void model_browser(App& app, const Palette& palette);

}  // namespace ob::desktop
