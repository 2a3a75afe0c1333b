#pragma once
// The central region of the window: one scrolling column of cards for the page on show, and the
// header card of a capability. The cards raise requests while they are drawn; the column
// carries them out once every card is drawn.

#include <string_view>

#include "app/app_state.h"
#include "app/theme.h"

namespace ob::desktop {

struct ColumnLayout {
  float width;
  float indent;
};

// The column inside `available` points: at most 1180 wide, 14 narrower than the area, centred.
ColumnLayout column_layout(float available);

void central_page(App& app, const Palette& palette);

// Back to the worked example: every input's value and unit texts, and the target, as the
// example gave them.
void restore_worked_example(CapabilityForm& form);

void header_card(std::string_view model_id, const CapData* capability, std::string_view title,
                 std::string_view topic, const Palette& palette);

}  // namespace ob::desktop
