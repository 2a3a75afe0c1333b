#pragma once
// A grid of square cells, one per number of a table, shaded by size and sign, with the numbers
// written in when the grid is small (shortened to fit, a cell marked where none fits), row labels on the left
// and column labels underneath.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "figures/reading/value_readers.h"

namespace ob::figures {

struct HeatCells {
  std::string body;
  std::size_t unshown = 0;  // numbers that no form fits into their cell: the cell shows "…"
};

HeatCells fig_draw_heat_cells(const Rows& rows, const std::vector<std::string>& row_labels,
                              const std::vector<std::string>& column_labels, std::string_view mark);

// The caption's sentence on the cells marked "…"; empty when every number is shown.
std::string fig_unshown_cells_sentence(std::size_t unshown);

}  // namespace ob::figures
