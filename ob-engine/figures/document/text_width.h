#pragma once
// How wide a figure text is drawn. The style sheet's families resolve to DejaVu Sans, its bold
// and DejaVu Sans Mono; their advance widths let a drawer fit a text to the canvas, to a cell or
// beside its neighbour without a font library.

#include <string>
#include <string_view>

namespace ob::figures {

enum class TextFace { Sans, Bold, Mono };

// The advance width in pixels of the text at this font size; kerning only ever narrows it.
double fig_text_width(std::string_view text, TextFace face, double size);

// The text when it is at most `width` wide; else its longest start that fits with "…" after it
// (trailing white space removed); the empty text when not even "…" fits.
std::string fig_fit_text(std::string_view text, TextFace face, double size, double width);
// The first of the number's forms (fig_number_forms, `most` down to `fewest` digits) that fits in
// the width; the empty text when none does.
std::string fig_fit_number(double value, int most, int fewest, TextFace face, double size, double width);
// `head` fitted into the width that `end` leaves, then `end` whole: a cut never reaches the part
// that tells this text from its neighbours.
std::string fig_fit_text_keeping_end(std::string_view head, std::string_view end, TextFace face, double size,
                                     double width);

}  // namespace ob::figures
