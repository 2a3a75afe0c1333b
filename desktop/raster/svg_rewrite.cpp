/*
 * Both rewritings work on plain text, without an XML parser. The geometry pass walks from one
 * opening quote to its closing quote, reads the attribute name backwards from the equals sign, and
 * copies everything between values unchanged. The colour pass is a plain substitution over the
 * whole string.
 */
#include "raster/svg_rewrite.h"

#include <algorithm>
#include <array>

#include "raster/svg_numbers.h"
#include "raster/svg_path_clip.h"

namespace ob::desktop {
namespace {

constexpr std::array<std::string_view, 15> kGeometryAttributes = {
    "x", "y", "r", "d", "cx", "cy", "rx", "ry", "x1", "y1", "x2", "y2", "width", "height", "points"};

// Light-theme grey, and the dark theme's replacement, in the order they are swapped.
constexpr std::pair<std::string_view, std::string_view> kDarkGreys[] = {
    {"#85828f", "#b4b1bf"}, {"#7f7c8a", "#b9b6c4"}, {"#8a8794", "#a19eac"}};

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The attribute name ending just before `equals`, when a blank stands before it.
std::string_view rewritable_name(std::string_view svg, std::size_t equals) {
  std::size_t start = equals;
  while (start > 0 && is_name_character(svg[start - 1])) --start;
  // The whole name must follow a space: stroke-width="2" yields "stroke-width", not "width", so
  // its value stays as it is. An empty result also leaves the value unchanged.
  if (start == 0 || svg[start - 1] != ' ') return {};
  return svg.substr(start, equals - start);
}

std::string rewritten_value(std::string_view name, std::string_view value) {
  // Tested before the list, which also holds "d", so path data never goes to the plain number
  // clamp.
  if (name == "d") return rewrite_path_data(value);
  if (std::ranges::find(kGeometryAttributes, name) != kGeometryAttributes.end())
    return clamp_svg_numbers(value);
  return std::string(value);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again for the
  // same grey.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string rewrite_svg_geometry(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  std::size_t copied = 0;  // everything before this index is in `out`
  for (std::size_t opening = svg.find("=\"", copied); opening != std::string_view::npos;
       opening = svg.find("=\"", copied)) {
    const std::size_t value_start = opening + 2;
    const std::size_t closing = svg.find('"', value_start);
    // The unclosed value and all after it are still copied by the final append.
    if (closing == std::string_view::npos) break;
    out.append(svg.substr(copied, value_start - copied));
    out += rewritten_value(rewritable_name(svg, opening), svg.substr(value_start, closing - value_start));
    out += '"';
    copied = closing + 1;
  }
  out.append(svg.substr(copied));
  return out;
}

std::string dark_figure_colours(std::string svg) {
  for (const auto& [light, dark] : kDarkGreys) replace_all(svg, light, dark);
  return svg;
}

}  // namespace ob::desktop
