/*
 * Draws a matrix as a grid of square cells shaded by magnitude, with row labels on the left and
 * column labels below. One cell side, worked out from the row and column counts, sets the grid's
 * position, both font sizes and the room each text gets. Shades are relative to the matrix's own
 * largest finite magnitude, so equal shades in two charts need not mean equal values. Numbers that
 * find no room are counted, and fig_unshown_cells_sentence puts such a count into words.
 */
#include "figures/plot/heat_cells.h"

#include <algorithm>
#include <cmath>

#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/plot/plot_axes.h"
#include "runtime/text_forms.h"

namespace ob::figures {
namespace {

constexpr double kGridLeft = 110;
constexpr double kGridWidth = 394;
constexpr double kGridTop = 52;
constexpr double kGridHeight = 254;
constexpr std::size_t kMostWrittenCells = 144;
constexpr std::size_t kMostLabels = 16;
constexpr double kNumberPadding = 2;
constexpr int kFewestCellDigits = 1;
constexpr std::string_view kUnshownMark = "\xE2\x80\xA6";

// Leaves the element open so that the caller can add attributes such as fill-opacity; the caller
// has to close it.
std::string cell_rect(std::string_view cls, double x, double y, double side) {
  return "<rect class=\"" + std::string(cls) + "\" x=\"" + svg_fixed1(x) + "\" y=\"" + svg_fixed1(y) +
         "\" width=\"" + svg_fixed1(side) + "\" height=\"" + svg_fixed1(side) + "\"";
}

// The end of the label in at most `most` characters, shortened further until it fits beneath its
// columns without touching the next label.
std::string column_label(const std::string& label, std::size_t most, double font, double room) {
  std::string text = fig_tail_text(label, most);
  // The last try is a limit of two characters, kept even when the text is still too wide.
  for (std::size_t n = most; n > 2 && fig_text_width(text, TextFace::Sans, font) > room; --n) {
    text = fig_tail_text(label, n - 1);
  }
  return text;
}

// Infinities are skipped because one of them would bring the ratio of every finite cell to zero.
// Without a nonzero finite value the result is 0.
double largest_magnitude(const Rows& rows) {
  double g = 0;
  for (const auto& row : rows) {
    for (double v : row) {
      if (std::isfinite(v)) g = std::max(g, std::fabs(v));
    }
  }
  return g;
}

}  // namespace

HeatCells fig_draw_heat_cells(const Rows& rows, const std::vector<std::string>& row_labels,
                              const std::vector<std::string>& column_labels, std::string_view mark) {
  HeatCells cells;
  std::string& body = cells.body;
  svg_mark_label(body, mark);
  // The first row sets the column count for the whole layout, so the rows must be equally long.
  const std::size_t c = rows.empty() ? 0 : rows.front().size();
  const std::size_t r = rows.size();
  if (c == 0 || r == 0) return cells;
  // The tightest of width, height and a 70 pixel cap: 3 rows of 4 columns allow 84.7 and 98.5, so
  // the cap holds and x0 becomes (394 - 280) / 2 + 110 = 167.
  const double s =
      std::min({kGridWidth / static_cast<double>(c), kGridHeight / static_cast<double>(r), 70.0});
  const double x0 = (kGridWidth - s * static_cast<double>(c)) / 2 + kGridLeft;
  const double number_font = std::clamp(0.32 * s, 8.0, 14.0);
  const double label_font = std::clamp(0.6 * s, 8.0, 12.0);
  const double g = largest_magnitude(rows);
  const bool written = c * r <= kMostWrittenCells;
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const double v = rows[i][j];
      const double x = x0 + static_cast<double>(j) * s;
      const double y = kGridTop + static_cast<double>(i) * s;
      // Tested before the opacity is worked out, which a NaN or infinity would spoil. Such a cell
      // gets a full-side tile, no number, and no place in the unshown count.
      if (!std::isfinite(v)) {
        body += cell_rect("obp-f", x, y, s) + "/>";
        continue;
      }
      // The shade lies on a white tile, so a cell looks the same on either theme's background and
      // the one dark ink of its number keeps its contrast on the strongest shade in both.
      const double opacity = g > 0 ? std::fabs(v) * 0.78 / g + 0.12 : 0.12;
      // With g = 8, a value of -4 gets opacity 0.51 and 8 gets 0.90, while a zero keeps a faint
      // 0.12. The sign shows only in the class.
      body += cell_rect("obp-hu", x, y, s - 1) + "/>" + cell_rect(v < 0 ? "obp-hn" : "obp-hp", x, y, s - 1) +
              " fill-opacity=\"" + svg_fixed2(opacity) + "\"/>";
      // A grid of more than 144 cells, such as 12 by 13, has shades alone, and its missing numbers
      // are not counted as unshown.
      if (!written) continue;
      std::string number =
          fig_fit_number(v, 3, kFewestCellDigits, TextFace::Mono, number_font, s - 1 - 2 * kNumberPadding);
      if (number.empty()) {
        number = kUnshownMark;
        ++cells.unshown;
      }
      body += "<text class=\"obp-ht\" x=\"" + svg_fixed1(x + s / 2) + "\" y=\"" +
              svg_fixed1(y + s / 2 + 0.35 * number_font) + "\" text-anchor=\"middle\"" +
              svg_font_size(number_font) + ">" + svg_escape(number) + "</text>";
    }
  }
  // Rounded up so that r rows need at most 16 labels: 16 rows label each one, 17 rows every
  // second.
  const std::size_t p = std::max<std::size_t>((r + kMostLabels - 1) / kMostLabels, 1);
  for (std::size_t k = 0; k < row_labels.size(); k += p) {
    body += "<text class=\"obp-lt\" x=\"" + svg_fixed1(x0 - 5) + "\" y=\"" +
            svg_fixed1(kGridTop + (static_cast<double>(k) + 0.5) * s + 4) + "\" text-anchor=\"end\"" +
            svg_font_size(label_font) + ">" +
            svg_escape(fig_fit_text(fig_truncate_text(row_labels[k], 10), TextFace::Sans, label_font,
                                    x0 - 5 - kCanvasMargin)) +
            "</text>";
  }
  const std::size_t q = std::max<std::size_t>((c + kMostLabels - 1) / kMostLabels, 1);
  // Allows 7.5 pixels per character across the q columns a label spans, within 2 to 8 characters:
  // a side of 19.7 with q = 2 gives 5.
  std::size_t width = static_cast<std::size_t>(std::floor(s * static_cast<double>(q) / 7.5));
  if (width < 3) width = 2;
  width = std::min<std::size_t>(width, 8);
  for (std::size_t k = 0; k < column_labels.size(); k += q) {
    body += "<text class=\"obp-lt\" x=\"" + svg_fixed1(x0 + (static_cast<double>(k) + 0.5) * s) + "\" y=\"" +
            svg_fixed1(kGridTop + s * static_cast<double>(r) + 15) + "\" text-anchor=\"middle\"" +
            svg_font_size(label_font) + ">" +
            svg_escape(column_label(column_labels[k], width, label_font, s * static_cast<double>(q) - 2)) +
            "</text>";
  }
  return cells;
}

// Starts with a space so that it can follow other text directly; a count of zero adds nothing.
std::string fig_unshown_cells_sentence(std::size_t unshown) {
  if (unshown == 0) return {};
  if (unshown == 1) return " One value is too long for its cell and is marked \u2026.";
  return " " + std::to_string(unshown) + " values are too long for their cells and are marked \u2026.";
}

}  // namespace ob::figures
