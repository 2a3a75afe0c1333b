/*
 * Formats doubles for SVG text with std::to_chars, which ignores the locale, so the decimal
 * separator is a point everywhere.
 */
#include "figures/document/svg_numbers.h"

#include <array>
#include <charconv>
#include <optional>

namespace ob::figures {
namespace {

std::string written(double x, std::optional<int> decimals) {
  std::array<char, 400> buffer{};  // a fixed-notation double needs at most 309 + 1 + sign digits
  const auto result =
      decimals ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed,
                               *decimals)
               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string svg_number(double x) {
  return written(x, std::nullopt);
}
// The exact tie 0.25 gives "0.2", and 0.35, whose double lies just below it, gives "0.3". A small
// negative such as -0.04 keeps its sign as "-0.0".
std::string svg_fixed1(double x) {
  return written(x, 1);
}
std::string svg_fixed2(double x) {
  return written(x, 2);
}

std::string svg_font_size(double size) {
  return " style=\"font-size:" + svg_number(size) + "px\"";
}

}  // namespace ob::figures
