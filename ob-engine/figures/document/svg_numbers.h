#pragma once
// How figure documents write numbers: the shortest round-trip decimal without an exponent
// ("44", "0.5") and fixed notation with one or two decimals, ties to even on the exact double.

#include <string>

namespace ob::figures {

std::string svg_number(double x);
std::string svg_fixed1(double x);
std::string svg_fixed2(double x);

// A text's own font size as an inline style: a presentation attribute would lose to the size
// that the style sheet gives the text's class.
std::string svg_font_size(double size);

}  // namespace ob::figures
