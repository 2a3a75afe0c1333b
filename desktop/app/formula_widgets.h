#pragma once
// The capability page's two formula widgets: the main formula (typeset at display size, broken
// into lines and shrunk to fit the column) and one condition of the "Holds when" list. A tree that
// is missing or malformed shows the formula's or condition's text instead.

#include <string_view>

#include "app/theme.h"
#include "bridge/model_document.h"
#include "json/json_value.h"

namespace ob::desktop {

void formula_widget(const CapData& capability, const Palette& palette);

// One condition after its bullet; `tree` may be null.
void condition_row(ImU32 text_colour, ImU32 accent_colour, const json::Value* tree,
                   std::string_view condition);

}  // namespace ob::desktop
