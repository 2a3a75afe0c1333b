#pragma once
// The input card of a capability page: one editor per input, prefilled with the worked
// example, the choice of the quantity to find where the capability offers one, and the Compute
// and Reset buttons. It edits the form in place and only raises requests; the column carries
// them out once every card is drawn.

#include <optional>
#include <string>

#include "app/tab_order.h"
#include "app/theme.h"
#include "bridge/capability_form.h"

namespace ob::desktop {

struct InputCardRequests {
  bool compute = false;
  bool back_to_example = false;
  // Where the place that holds the keyboard focus in this frame stands on screen, if one does: an
  // answer brought into view keeps it in view too, and a new page opens scrolled to show it.
  std::optional<PlaceSpan> focus;
};

// Columns of input cells for the width available: one per 330 points, at most 3, at least 1.
int input_columns(float available_width);

// `focus`: the symbol of the input whose text box takes the keyboard focus in this frame.
// `escape`: Escape was pressed in the text box being edited (`leave_on_escape`).
// `keyboard`: where Tab has put the focus in the card (a text box, a drop-down or Compute); a
// click or an edit takes it from a drop-down or Compute.
void input_card(CapabilityForm& form, const std::string& page_key, bool busy,
                const std::optional<std::string>& focus, bool escape, CardFocus& keyboard,
                const Palette& palette, InputCardRequests& requests);

}  // namespace ob::desktop
