#include "figures/later_figures.h"

namespace ob::figures {

std::vector<FigureDraft> fig_draw_later(LaterFigure, FigureBudget&, const FigureContext&) { return {}; }

bool fig_text_is_boolean_form(std::string_view) { return false; }

}  // namespace ob::figures
