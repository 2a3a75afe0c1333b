/*
 * Turns the text elements of an SVG string into rectangles and checks how they sit. svg_text_boxes
 * walks the string by plain searches, not with an XML parser, and hands each tag to box_of, which
 * settles face and size, measures the width and places the box by its anchor or its rotation.
 * text_layout_faults then compares the boxes with the canvas and with each other.
 * step_share_inside stands apart: it clips one line segment to a box that its caller supplies.
 */
#include "text_layout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "figures/document/text_width.h"

namespace ob::figures::test {
namespace {

constexpr double kCanvasWidth = 520;
constexpr double kCanvasHeight = 340;
// Above and below the baseline, in ems: capitals and digits, and the descenders.
constexpr double kAscent = 0.76;
// Ascent and descent add up to one em, so a box is as high as its font size: size 10 on baseline
// 100 spans 92.4 to 102.4.
constexpr double kDescent = 0.24;
constexpr double kTolerance = 0.5;  // pixels: texts that only touch do not overlap

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  // The leading blank keeps a search for x from matching the end of a longer name such as dx.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  // Without a closing quote the count becomes huge, and substr then cuts it at the end of the tag.
  return std::string(tag.substr(start, tag.find('"', start) - start));
}

// One pass from left to right, so a replaced character is never read again: "&amp;lt;" gives
// "&lt;" and not "<".
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    for (const auto& [entity, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}) {
      if (text.substr(i).starts_with(entity)) {
        out += c;
        // One less than the entity's length, because the loop's own ++i adds the last step.
        i += std::string_view(entity).size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

struct TextStyle {
  TextFace face = TextFace::Sans;
  double size = 12;
};

// The style of a class from the document's style sheet, where a rule ".cls{...}" names it alone.
TextStyle class_style(std::string_view svg, const std::optional<std::string>& cls, TextStyle style) {
  if (!cls) return style;
  // The brace belongs to the search: class "a" must not find the rule of ".ab".
  const std::size_t at = svg.find("." + *cls + "{");
  if (at == std::string_view::npos) return style;
  const std::string_view rule = svg.substr(at, svg.find('}', at) - at);
  if (rule.find("monospace") != std::string_view::npos)
    style.face = TextFace::Mono;
  else if (rule.find("font-weight:600") != std::string_view::npos)
    style.face = TextFace::Bold;
  if (const std::size_t size = rule.find("font-size:"); size != std::string_view::npos) {
    // The 10 is the length of "font-size:"; strtod stops at the unit, so "14px;" reads as 14.
    style.size = std::strtod(std::string(rule.substr(size + 10)).c_str(), nullptr);
  }
  return style;
}

TextBox box_of(std::string_view svg, std::string_view tag, std::string text) {
  // As a renderer reads the size: an inline style, else the class's rule, else the attribute.
  TextStyle style;
  if (const auto size = attribute(tag, "font-size")) style.size = std::strtod(size->c_str(), nullptr);
  style = class_style(svg, attribute(tag, "class"), style);
  if (const auto inline_style = attribute(tag, "style");
      inline_style && inline_style->starts_with("font-size:")) {
    style.size = std::strtod(inline_style->c_str() + 10, nullptr);
  }
  // Measured before the text is moved into the box below.
  const double width = fig_text_width(text, style.face, style.size);
  const std::string anchor = attribute(tag, "text-anchor").value_or("start");
  // The part of the width that lies before the anchor point: 20 of 40 for "middle", 40 for "end".
  const double before = anchor == "middle" ? width / 2 : anchor == "end" ? width : 0;
  TextBox box{std::move(text)};
  if (const auto transform = attribute(tag, "transform")) {
    // "translate(x,y) rotate(-90)": the text runs upwards from (x, y).
    const std::size_t open = transform->find('(');
    char* rest = nullptr;
    const double x = std::strtod(transform->c_str() + open + 1, &rest);
    // The first strtod leaves rest at the comma, so one character is skipped.
    const double y = std::strtod(rest + 1, nullptr);
    box.left = x - kAscent * style.size;
    box.right = x + kDescent * style.size;
    box.bottom = y + before;
    // A width of 40 anchored in the middle at y = 170 runs from bottom 190 up to top 150.
    box.top = y + before - width;
    return box;
  }
  const double x = std::strtod(attribute(tag, "x").value_or("0").c_str(), nullptr);
  const double y = std::strtod(attribute(tag, "y").value_or("0").c_str(), nullptr);
  box.left = x - before;
  box.right = x - before + width;
  box.top = y - kAscent * style.size;
  box.bottom = y + kDescent * style.size;
  return box;
}

bool overlap(const TextBox& a, const TextBox& b) {
  return a.left + kTolerance < b.right && b.left + kTolerance < a.right && a.top + kTolerance < b.bottom &&
         b.top + kTolerance < a.bottom;
}

}  // namespace

std::vector<TextBox> svg_text_boxes(std::string_view svg) {
  std::vector<TextBox> boxes;
  for (std::size_t at = svg.find("<text"); at != std::string_view::npos; at = svg.find("<text", at + 1)) {
    const std::size_t tag_end = svg.find('>', at);
    const std::size_t close = svg.find("</text>", tag_end);
    if (tag_end == std::string_view::npos || close == std::string_view::npos) break;
    std::string text = unescaped(svg.substr(tag_end + 1, close - tag_end - 1));
    if (!text.empty()) boxes.push_back(box_of(svg, svg.substr(at, tag_end - at), std::move(text)));
  }
  return boxes;
}

// The step's points x0 + t dx with t in [0, 1], cut by each pair of the box's sides in turn.
double step_share_inside(const TextBox& box, double x0, double y0, double x1, double y1) {
  double enter = 0;
  double leave = 1;
  const auto cut = [&](double from, double towards, double low, double high) {
    if (towards == 0) {
      // A step parallel to these sides and outside them never enters. Since enter is at least 0, a
      // leave of -1 makes the share 0, whatever the other cut finds.
      if (from < low || from > high) leave = -1;
      return;
    }
    const double a = (low - from) / towards;
    const double b = (high - from) / towards;
    // A step in the negative direction meets the high side first, hence the min and max. From x =
    // 0 to 10 through a box from 2 to 4, the share is 0.4 - 0.2 = 0.2.
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  };
  cut(x0, x1 - x0, box.left, box.right);
  cut(y0, y1 - y0, box.top, box.bottom);
  return std::max(0.0, leave - enter);
}

std::vector<std::string> text_layout_faults(std::string_view svg) {
  std::vector<std::string> faults;
  const std::vector<TextBox> boxes = svg_text_boxes(svg);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    if (a.left < -kTolerance || a.top < -kTolerance || a.right > kCanvasWidth + kTolerance ||
        a.bottom > kCanvasHeight + kTolerance) {
      faults.push_back("outside the canvas: \"" + a.text + "\"");
    }
    // Starting at i + 1 reports a pair once and never compares a box with itself.
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (overlap(a, boxes[j])) faults.push_back("overlap: \"" + a.text + "\" and \"" + boxes[j].text + "\"");
    }
  }
  return faults;
}

}  // namespace ob::figures::test
