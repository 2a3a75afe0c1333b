#pragma once
// The input card of a capability page: one editor per input, prefilled with the worked
// example, the choice of the quantity to find where the capability offers one, and the Compute
// and Reset buttons. It edits the form in place and only raises requests; the column carries
// them out once every card is drawn.

#include <optional>
#include <string>

#include "app/theme.h"
#include "bridge/capability_form.h"

namespace ob::desktop {

struct InputCardRequests {
  bool compute = false;
  bool back_to_example = false;
  std::optional<std::string> focus_input;  // the input whose text box takes the focus next
};

// Columns of input cells for the width available: one per 330 points, at most 3, at least 1.
int input_columns(float available_width);

// `focus`: the symbol of the input whose text box takes the keyboard focus in this frame.
// `compute_focused`: Compute holds the keyboard focus; Tab from the last text box gives it, Tab
// from Compute goes back to the first box (Shift+Tab to the last), a click or an edit takes it.
void input_card(CapabilityForm& form, const std::string& page_key, bool busy,
                const std::optional<std::string>& focus, bool& compute_focused, const Palette& palette,
                InputCardRequests& requests);

}  // namespace ob::desktop
