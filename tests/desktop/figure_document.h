#pragma once
// Hand-written figure bodies framed as the figure engine frames every figure: the 520 x 340
// document with its style sheet, title and description.

#include <string>
#include <string_view>

#include "figures/document/svg_document.h"

namespace figure_test {

inline std::string figure_document(std::string_view body) {
  ob::figures::FigureList figures;
  ob::figures::fig_push_figure("", "ctrl-x", figures,
                               ob::figures::FigureDraft{"A figure", std::string(body), "A caption."});
  return figures.front().svg;
}

}  // namespace figure_test
