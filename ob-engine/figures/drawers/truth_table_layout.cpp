// The two drawings of a truth column: rows of a table, or cells of a Karnaugh map in Gray-code
// order with the row variables on the high bits.

#include <algorithm>
#include <cmath>

#include "figures/document/number_forms.h"
#include "figures/document/svg_numbers.h"
#include "figures/drawers/truth_table.h"
#include "figures/plot/plot_axes.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"

namespace ob::figures {
namespace {

double font_size(double x) {
  return std::clamp(x, 8.0, 14.0);
}

std::string rect(std::string_view cls, double x, double y, double w, double h) {
  return "<rect class=\"" + std::string(cls) + "\" x=\"" + svg_fixed1(x) + "\" y=\"" + svg_fixed1(y) +
         "\" width=\"" + svg_fixed1(w) + "\" height=\"" + svg_fixed1(h) + "\"/>";
}

// The text goes in as it stands, so a caller must escape names first; y is the baseline, not the
// middle of the glyphs.
std::string centred_text(std::string_view cls, double x, double y, double f, std::string_view escaped) {
  return "<text class=\"" + std::string(cls) + "\" x=\"" + svg_fixed1(x) + "\" y=\"" + svg_fixed1(y) +
         "\" text-anchor=\"middle\"" + svg_font_size(f) + ">" + std::string(escaped) + "</text>";
}

// A present value: a box coloured by whether it is 0, and the value in it.
std::string value_cell(double value, double box_x, double box_y, double box_w, double box_h, double text_x,
                       double text_y, double f) {
  const bool nonzero = std::isnan(value) || value != 0;
  return rect(nonzero ? "obp-b" : "obp-b4", box_x, box_y, box_w, box_h) +
         centred_text("obp-bt", text_x, text_y, f, svg_escape(fig_number(value, 4)));
}

// Inserts its text without escaping, which holds because its callers pass only the digits of
// fig_bit_digits.
std::string gray_label(std::string_view anchor, double x, double y, std::string_view text) {
  return "<text class=\"obp-lt\" x=\"" + svg_fixed1(x) + "\" y=\"" + svg_fixed1(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\">" + std::string(text) + "</text>";
}

}  // namespace

std::string fig_bit_digits(std::size_t number, std::size_t from, std::size_t to) {
  std::string digits;
  // Counting down from to and reading bit - 1 lets the unsigned counter stop at a from of 0
  // without wrapping. Number 6 with from 0 and to 3 reads bits 2, 1 and 0 and gives 110; a from at
  // or above to gives an empty string.
  for (std::size_t bit = to; bit > from; --bit) digits += ((number >> (bit - 1)) & 1U) ? '1' : '0';
  return digits;
}

std::string fig_draw_truth_rows(const std::vector<std::string>& variables,
                                const std::vector<TruthColumn>& columns, std::optional<std::size_t> ringed,
                                std::string_view top_text) {
  const std::size_t n = variables.size();
  const std::size_t rows = std::size_t{1} << n;
  const std::size_t c = n + columns.size();
  // The extra row is the header. Four variables make 17 rows of about 17.6, which fill the 300;
  // three make 9 rows capped at 24, and the next line centres their 216 with top at 76.
  const double h = std::min(300.0 / static_cast<double>(rows + 1), 24.0);
  const double top = (300 - h * static_cast<double>(rows + 1)) / 2 + 34;
  const double w = std::min(440.0 / static_cast<double>(c), 72.0);
  const double left = (520 - static_cast<double>(c) * w) / 2;
  const double f = font_size(h * 0.72);
  std::string body;
  svg_mark_label(body, top_text);
  const std::size_t name_chars = std::max<std::size_t>(3, static_cast<std::size_t>(std::floor(w / 6.8)));
  for (std::size_t j = 0; j < c; ++j) {
    const std::string& name = j < n ? variables[j] : columns[j - n].name;
    body += centred_text("obp-bt", left + (static_cast<double>(j) + 0.5) * w, top + 0.72 * h, f,
                         svg_escape(fig_truncate_text(name, name_chars)));
  }
  const double rule_x = left + static_cast<double>(n) * w;
  body += "<line class=\"obp-g\" x1=\"" + svg_fixed1(rule_x) + "\" y1=\"" + svg_fixed1(top) + "\" x2=\"" +
          svg_fixed1(rule_x) + "\" y2=\"" + svg_fixed1(top + static_cast<double>(rows + 1) * h) + "\"/>";
  body += "<line class=\"obp-g\" x1=\"" + svg_fixed1(left) + "\" y1=\"" + svg_fixed1(top + h) + "\" x2=\"" +
          svg_fixed1(left + static_cast<double>(c) * w) + "\" y2=\"" + svg_fixed1(top + h) + "\"/>";
  for (std::size_t r = 0; r < rows; ++r) {
    const double y = top + static_cast<double>(r + 1) * h;
    for (std::size_t j = 0; j < n; ++j) {
      // The first variable sits on the highest bit of the row number: with three variables, row 6
      // reads 1, 1, 0. The values and the ringed index must be numbered the same way.
      const char* bit = ((r >> (n - 1 - j)) & 1U) ? "1" : "0";
      body += centred_text("obp-t", left + (static_cast<double>(j) + 0.5) * w, y + 0.72 * h, f, bit);
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const double x = left + static_cast<double>(n + k) * w;
      const std::vector<std::optional<double>>& values = columns[k].values;
      // A column shorter than the table is treated like one with missing answers, so its remaining
      // rows show a dash.
      if (r >= values.size() || !values[r]) {
        body += centred_text("obp-t", x + w / 2, y + 0.72 * h, f, "-");
      } else {
        body += value_cell(*values[r], x + 3, y + 1, w - 6, h - 2, x + w / 2, y + 0.72 * h, f);
      }
    }
    // An empty optional equals no row number, so nothing is ringed then. Appending the ring after
    // the row's cells paints it over them.
    if (ringed == r) body += rect("obp-k", left - 2, y, static_cast<double>(c) * w + 4, h);
  }
  return body;
}

std::string fig_draw_karnaugh_map(const std::vector<std::string>& variables,
                                  const std::vector<std::optional<double>>& values,
                                  std::optional<std::size_t> ringed, std::string_view top_text) {
  const std::size_t n = variables.size();
  // An odd variable goes to the columns: five variables give 4 rows by 8 columns, six give 8 by 8.
  const std::size_t row_bits = n / 2;
  const std::size_t column_bits = n - row_bits;
  const std::size_t across = std::size_t{1} << column_bits;
  const std::size_t down = std::size_t{1} << row_bits;
  // Cells stay square, so the tightest limit wins: 47.5 from the width for five variables, 30 from
  // the height for six.
  const double s = std::min({380.0 / static_cast<double>(across), 240.0 / static_cast<double>(down), 48.0});
  const double f = font_size(0.4 * s);
  const double grid_left = (380 - static_cast<double>(across) * s) / 2 + 120;
  std::string body;
  svg_mark_label(body, top_text);
  const std::vector<std::string> row_names(variables.begin(),
                                           variables.begin() + static_cast<std::ptrdiff_t>(row_bits));
  const std::vector<std::string> column_names(variables.begin() + static_cast<std::ptrdiff_t>(row_bits),
                                              variables.end());
  body += "<text class=\"obp-l\" x=\"" + svg_fixed1(grid_left + static_cast<double>(across) * s / 2) +
          "\" y=\"48\" text-anchor=\"middle\">" + svg_escape(fig_joined(column_names, " ")) + "</text>";
  body += "<text class=\"obp-l\" x=\"" + svg_fixed1(grid_left - 40) + "\" y=\"" + svg_fixed1(68) +
          "\" text-anchor=\"end\">" + svg_escape(fig_joined(row_names, " ")) + "</text>";
  // Gray code makes neighbouring columns differ in one variable: positions 0, 1, 2, 3 get codes 0,
  // 1, 3, 2.
  for (std::size_t c = 0; c < across; ++c) {
    body += gray_label("middle", grid_left + (static_cast<double>(c) + 0.5) * s, 68,
                       fig_bit_digits(c ^ (c >> 1), 0, column_bits));
  }
  for (std::size_t r = 0; r < down; ++r) {
    const std::size_t row_code = r ^ (r >> 1);
    const double y = 74 + static_cast<double>(r) * s;
    body += gray_label("end", grid_left - 6, y + s / 2 + 4, fig_bit_digits(row_code, 0, row_bits));
    for (std::size_t c = 0; c < across; ++c) {
      // Turns the cell's place back into an assignment number, with the row code above the column
      // bits. For five variables, row 2 and column 2 both have code 3, so i is 3 + 3 * 8 = 27, or
      // 11011.
      const std::size_t i = (c ^ (c >> 1)) + row_code * across;
      const double x = grid_left + static_cast<double>(c) * s;
      if (i >= values.size() || !values[i]) {
        body += rect("obp-f", x, y, s - 2, s - 2);
      } else {
        body += value_cell(*values[i], x, y, s - 2, s - 2, x + s / 2 - 1, y + s / 2 + 0.35 * f, f);
      }
      // The cell is s - 2 wide, so the ring keeps a margin of 2 on every side and ends where the
      // next cell starts.
      if (ringed == i) body += rect("obp-k", x - 2, y - 2, s + 2, s + 2);
    }
  }
  return body;
}

}  // namespace ob::figures
