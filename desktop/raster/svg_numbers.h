#pragma once
// The numbers of a figure's SVG text as the rasteriser reads and writes them: a figure whose
// sampled values ran away must still render quickly, so geometry numbers are limited before
// the text is parsed.

#include <optional>
#include <string>
#include <string_view>

namespace ob::desktop {

// Numbers beyond this magnitude in a geometry attribute are limited to it.
inline constexpr double kSvgNumberLimit = 100000.0;

// A number token (digits, point, signs, e or E and nothing else) read as a double, infinities
// included; nothing when the whole token does not read ("1.2.3", a lone sign, "1e").
std::optional<double> read_svg_number(std::string_view token);

// Fixed point with two decimals, trailing zeros and point removed: 96.441 gives "96.44",
// -0.004 gives "-0"; an empty text or a lone minus becomes "0".
std::string svg_number_text(double value);

// An attribute value with every number beyond the limit replaced by the limit ("100000" or
// "-100000") and every infinite one by "0"; every other character, and every number within the
// limit, keeps its own text.
std::string clamp_svg_numbers(std::string_view value);

}  // namespace ob::desktop
