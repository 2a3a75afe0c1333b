#pragma once
// The letter-shift figure: when an answer text has as many letters as a text input, one bar per
// letter for how far along the alphabet it moved. It reads the answer only and solves nothing.

#include <optional>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"

namespace ob::figures {

std::optional<FigureDraft> fig_draw_letter_shift(const FigureContext& context);

}  // namespace ob::figures
