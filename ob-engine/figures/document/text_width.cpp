/*
 * Estimates how wide a text is drawn by adding up glyph advances from built-in tables, and
 * shortens texts and numbers to a given width. Widths are summed code point by code point in font
 * units and scaled by the font size; the fitting functions all measure this way.
 */
#include "figures/document/text_width.h"

#include "figures/document/number_forms.h"
#include "figures/document/text_width_table.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

constexpr double kUnitsPerEm = 2048;
// At 15 px a character takes 1233 * 15 / 2048, about 9.03 px, so 46 of them fit in 420 px.
constexpr double kMonoAdvance = 1233;
constexpr double kMissingAdvance = 2048;  // a glyph the faces lack: drawn as a box about an em wide
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

double advance(char32_t c, TextFace face) {
  if (face == TextFace::Mono) return kMonoAdvance;
  for (const text_widths::CodeRange& range : text_widths::kRanges) {
    if (c < range.first || c > range.last) continue;
    // Both sans tables share this index, so they must keep the same layout.
    const std::size_t at = range.offset + (c - range.first);
    const std::uint16_t units = face == TextFace::Bold ? text_widths::kSansBold[at] : text_widths::kSans[at];
    return units == 0 ? kMissingAdvance : units;
  }
  return kMissingAdvance;
}

}  // namespace

double fig_text_width(std::string_view text, TextFace face, double size) {
  double units = 0;
  text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) { units += advance(c, face); });
  return units * size / kUnitsPerEm;
}

std::string fig_fit_text(std::string_view text, TextFace face, double size, double width) {
  if (fig_text_width(text, face, size) <= width) return std::string(text);
  const double room = width - fig_text_width(kEllipsis, face, size);
  // Not even the ellipsis fits; fig_fit_label takes the empty result as a sign to drop the name.
  if (room < 0) return {};
  double used = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    used += advance(text::next_code_point(text, i), face) * size / kUnitsPerEm;
    if (used > room) break;
    // Moves only past whole code points, so the cut never splits a UTF-8 sequence.
    end = i;
  }
  std::string_view head = text.substr(0, end);
  while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
  return std::string(head) + std::string(kEllipsis);
}

std::string fig_fit_number(double value, int most, int fewest, TextFace face, double size, double width) {
  for (std::string& text : fig_number_forms(value, most, fewest)) {
    // The forms come best first, so the first that fits is the one to take; if none fits the
    // result is empty.
    if (fig_text_width(text, face, size) <= width) return std::move(text);
  }
  return {};
}

std::string fig_fit_text_keeping_end(std::string_view head, std::string_view end, TextFace face, double size,
                                     double width) {
  // The end is never shortened: if it alone exceeds the width, the head vanishes and the result is
  // still too wide.
  return fig_fit_text(head, face, size, width - fig_text_width(end, face, size)) + std::string(end);
}

}  // namespace ob::figures
