#pragma once
// A grid of square cells, one per number of a table, shaded by size and sign, with the numbers
// written in when the grid is small, row labels on the left and column labels underneath.

#include <string>
#include <string_view>
#include <vector>

#include "figures/reading/value_readers.h"

namespace ob::figures {

std::string fig_draw_heat_cells(const Rows& rows, const std::vector<std::string>& row_labels,
                                const std::vector<std::string>& column_labels, std::string_view mark);

}  // namespace ob::figures
