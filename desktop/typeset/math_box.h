#pragma once
// The geometry every layout step of a formula produces: a box with its advance width, its extent
// above and below the baseline, and the items to draw in the box's own coordinates (origin at the
// left end of the baseline, x to the right, y downward). Plain data: no toolkit object inside.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ob::typeset {

// RGBA packed as the GUI toolkit packs it (red in the low byte).
using Colour = std::uint32_t;

// The font families a formula is set in; a family is a list of faces tried in order per glyph.
enum class MathFamily {
  Math,        // upright: serif, then sans
  MathItalic,  // serif italic, then serif, then sans
  MathBold,    // serif bold, then serif, then sans
  Prose,       // the interface's proportional face
};

struct Point {
  float x = 0;
  float y = 0;
  bool operator==(const Point&) const = default;
};

// One line of text; `top_left` is the corner of its laid-out line.
struct TextItem {
  std::string text;
  MathFamily family = MathFamily::Math;
  float size = 0;
  Colour colour = 0;
  Point top_left;
};

struct FilledRect {
  Point min;
  Point max;
};

struct Polyline {
  std::vector<Point> points;
  float stroke = 0;
};

struct FilledCircle {
  Point centre;
  float radius = 0;
};

struct StrokedCircle {
  Point centre;
  float radius = 0;
  float stroke = 0;
};

using DrawItem = std::variant<TextItem, FilledRect, Polyline, FilledCircle, StrokedCircle>;

struct MathBox {
  std::vector<DrawItem> items;  // in painting order
  float width = 0;
  float ascent = 0;
  float descent = 0;
  bool single_letter = false;  // an identifier of exactly one character: scripts and accents lean
};

// Sizes of one layout: `size` is the font size in pixels (every constant is a fraction of it),
// `base_size` the formula's top-level size, `display` full-size fractions and big operators.
struct MathStyle {
  float size = 0;
  float base_size = 0;
  bool display = false;
};

// Moves every item of `box` by (dx, dy) into `target`, growing target's ascent and descent to
// hold it; target's width is the caller's.
void append_box(MathBox& target, MathBox&& box, float dx, float dy);

// Boxes set side by side on one baseline from the left, with spaces between them.
class SideBySide {
 public:
  void space(float width) { box_.width += width; }
  void add(MathBox&& part);
  MathBox take() { return std::move(box_); }

 private:
  MathBox box_;
};

// Minimum and maximum that ignore a NaN operand.
float min_of(float a, float b);
float max_of(float a, float b);

// The size of scripts, fraction parts in text style and limits: 0.71 of the size, never below half
// the formula's base size.
float script_size(const MathStyle& style);

}  // namespace ob::typeset
