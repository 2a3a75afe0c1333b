// Matrices: cells in rows and aligned columns, the block centred on the math axis, between drawn
// brackets.
#include "typeset/layout.h"

namespace ob::typeset {
namespace {

using json::Value;

// Rows may differ in length: column_widths is as long as the longest row and holds the widest cell
// of each column.
struct Cells {
  std::vector<std::vector<MathBox>> rows;
  std::vector<float> column_widths;
};

Cells lay_out_cells(const MathContext& context, const Value& rows, const MathStyle& style) {
  Cells cells;
  if (!rows.is_array()) return cells;
  for (const Value& row : rows.items()) {
    std::vector<MathBox>& laid_out = cells.rows.emplace_back();
    // The row was already added above, so one that is not an array stays as an empty row and still
    // takes up height.
    if (!row.is_array()) continue;
    for (const Value& cell : row.items()) laid_out.push_back(layout_node(context, cell, style));
    // Widths must grow before the loop below indexes them; a later, shorter row leaves the extra
    // columns as they are.
    if (cells.column_widths.size() < laid_out.size()) cells.column_widths.resize(laid_out.size(), 0.0f);
    for (std::size_t j = 0; j < laid_out.size(); ++j) {
      cells.column_widths[j] = max_of(cells.column_widths[j], laid_out[j].width);
    }
  }
  return cells;
}

// The gap after column j, and a cell's offset inside its column, by alignment.
float column_gap(std::string_view alignment, std::size_t j, float s) {
  if (alignment == "l") return s;
  if (alignment == "rl") return j % 2 == 0 ? s : 0.0f;
  return 0.8f * s;
}

// For a cell 4 wide in a column 10 wide, "l" gives 0, "rl" gives 6 in even columns and 0 in odd
// ones, and any other alignment gives 3.
float cell_offset(std::string_view alignment, std::size_t j, float column_width, float cell_width) {
  if (alignment == "l") return 0.0f;
  if (alignment == "rl") return j % 2 == 0 ? column_width - cell_width : 0.0f;
  return (column_width - cell_width) / 2.0f;
}

MathBox matrix_block(Cells cells, std::string_view alignment, float s) {
  const std::size_t columns = cells.column_widths.size();
  std::vector<float> ascents;
  std::vector<float> descents;
  float height = 0.0f;
  for (const std::vector<MathBox>& row : cells.rows) {
    // Starting from these minimums keeps an empty row, or one of low symbols only, from
    // collapsing.
    float ascent = 0.7f * s;
    float descent = 0.2f * s;
    for (const MathBox& cell : row) {
      ascent = max_of(ascent, cell.ascent);
      descent = max_of(descent, cell.descent);
    }
    ascents.push_back(ascent);
    descents.push_back(descent);
    height += ascent + descent;
  }
  // The guard matters because size() - 1 is unsigned and would wrap to a huge count with no rows.
  if (!cells.rows.empty()) height += 0.28f * s * static_cast<float>(cells.rows.size() - 1);
  // Distance from the baseline up to the block's top, chosen so that the middle lies 0.3 s above
  // the baseline. With s = 10 and two minimal rows, height is 9 + 9 + 2.8 = 20.8, top is 13.4 and
  // 7.4 remains below.
  const float top = 0.3f * s + height / 2.0f;

  std::vector<float> column_x(columns, 0.0f);
  float width = 0.0f;
  for (std::size_t j = 0; j < columns; ++j) {
    column_x[j] = width;
    width += cells.column_widths[j];
    if (j + 1 < columns) width += column_gap(alignment, j, s);
  }
  MathBox block;
  float row_top = -top;
  for (std::size_t i = 0; i < cells.rows.size(); ++i) {
    const float baseline = row_top + ascents[i];
    for (std::size_t j = 0; j < cells.rows[i].size(); ++j) {
      MathBox& cell = cells.rows[i][j];
      // The offset reads the cell's width, so it is computed before the cell is moved into the
      // block. Vertical positions grow downwards, hence the start at -top.
      const float dx = column_x[j] + cell_offset(alignment, j, cells.column_widths[j], cell.width);
      append_box(block, std::move(cell), dx, baseline);
    }
    row_top += ascents[i] + descents[i] + 0.28f * s;
  }
  block.width = width;
  block.ascent = max_of(block.ascent, top);
  block.descent = max_of(block.descent, height - top);
  return block;
}

}  // namespace

MathBox layout_matrix(const MathContext& context, const Value& rows, std::string_view open,
                      std::string_view close, std::string_view alignment, float size, float base_size) {
  const float s = size;
  MathBox block = matrix_block(lay_out_cells(context, rows, MathStyle{s, base_size, false}), alignment, s);
  if (open.empty() && close.empty()) return block;
  // Both extents are read before the block is moved into the row below, and they give the two
  // delimiters the same reach.
  const float top = block.ascent + 0.06f * s;
  const float bottom = block.descent + 0.06f * s;
  SideBySide box;
  if (!open.empty()) box.add(stretchy_delimiter(context, open, top, bottom, s));
  // The inner space is added on both sides even when only one bracket is drawn.
  box.space(0.18f * s);
  box.add(std::move(block));
  box.space(0.18f * s);
  if (!close.empty()) box.add(stretchy_delimiter(context, close, top, bottom, s));
  return box.take();
}

}  // namespace ob::typeset
