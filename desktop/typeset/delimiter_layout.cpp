// Delimiters around a body: glyphs while the body is short, drawn shapes spanning it when tall.
#include <cmath>
#include <numbers>

#include "typeset/layout.h"
#include "typeset/text_run.h"

namespace ob::typeset {
namespace {

// Eases v from 0 to 1 with zero slope at both ends, so the curved parts of a brace run into its
// straight part without a corner. v must lie in 0 to 1.
float smooth_step(float v) {
  return v * v * (3.0f - 2.0f * v);
}

// The brace's distance from its open side, as a fraction of its width, at u (0 in the middle,
// 1 at the ends): the ends curl out, the middle point reaches in.
float brace_offset(float u) {
  // Both curves start at 0.45 on their threshold, so the pieces meet without a jump: u = 1 gives
  // 0.45 + 0.37 = 0.82 and u = 0 gives 0.45 - 0.37 = 0.08.
  if (u > 0.82f) return 0.45f + 0.37f * smooth_step((u - 0.82f) / 0.18f);
  if (u < 0.18f) return 0.45f - 0.37f * smooth_step((0.18f - u) / 0.18f);
  return 0.45f;
}

std::vector<Point> brace_points(float yt, float yb, float width, bool closing) {
  std::vector<Point> points;
  const float ym = (yb + yt) / 2.0f;
  for (int i = 0; i <= 48; ++i) {
    const float y = yt + (static_cast<float>(i) / 48.0f) * (yb - yt);
    // The cap keeps rounding from pushing u past 1. With yt equal to yb the quotient is NaN, which
    // min_of turns into 1.
    const float u = min_of(std::fabs(y - ym) / ((yb - yt) / 2.0f), 1.0f);
    const float f = brace_offset(u);
    points.push_back({(closing ? 1.0f - f : f) * width, y});
  }
  return points;
}

// Straight delimiters: their corner points with x as a fraction of the width; y 0 top, 1 bottom,
// 0.5 middle.
struct Corner {
  float x;
  float y;
};

// An empty result means that no drawn shape exists, and stretchy_delimiter then falls back to a
// glyph. Each inner vector becomes a stroke of its own, so a double bar needs two.
std::vector<std::vector<Corner>> straight_shape(std::string_view text) {
  if (text == "[") return {{{0.8f, 0}, {0.35f, 0}, {0.35f, 1}, {0.8f, 1}}};
  if (text == "]") return {{{0.2f, 0}, {0.65f, 0}, {0.65f, 1}, {0.2f, 1}}};
  if (text == "\u2308") return {{{0.8f, 0}, {0.35f, 0}, {0.35f, 1}}};
  if (text == "\u230A") return {{{0.35f, 0}, {0.35f, 1}, {0.8f, 1}}};
  if (text == "\u2309") return {{{0.2f, 0}, {0.65f, 0}, {0.65f, 1}}};
  if (text == "\u230B") return {{{0.65f, 0}, {0.65f, 1}, {0.2f, 1}}};
  if (text == "|") return {{{0.5f, 0}, {0.5f, 1}}};
  if (text == "\u2016") return {{{0.35f, 0}, {0.35f, 1}}, {{0.65f, 0}, {0.65f, 1}}};
  if (text == "\u27E8") return {{{0.8f, 0}, {0.25f, 0.5f}, {0.8f, 1}}};
  if (text == "\u27E9") return {{{0.2f, 0}, {0.75f, 0.5f}, {0.2f, 1}}};
  return {};
}

std::vector<Point> place(const std::vector<Corner>& corners, float yt, float yb, float width) {
  std::vector<Point> points;
  const float ym = (yb + yt) / 2.0f;
  // Comparing floats exactly works here because the corners hold the literals 0 and 1; any other y
  // lands in the middle.
  for (const Corner& c : corners) points.push_back({c.x * width, c.y == 0 ? yt : (c.y == 1 ? yb : ym)});
  return points;
}

}  // namespace

std::vector<Point> paren_points(float top_y, float bottom_y, float width, bool closing) {
  std::vector<Point> points;
  for (int i = 0; i <= 16; ++i) {
    // The sine is 0 at the ends and 1 halfway, so an opening parenthesis runs from x 0.7 to 0.25
    // and back, a closing one from 0.3 to 0.75.
    const float bulge = 0.45f * std::sin(static_cast<float>(i) * std::numbers::pi_v<float> / 16.0f);
    const float x = closing ? 0.3f + bulge : 0.7f - bulge;
    points.push_back({x * width, top_y + (static_cast<float>(i) / 16.0f) * (bottom_y - top_y)});
  }
  return points;
}

MathBox stretchy_delimiter(const MathContext& context, std::string_view text, float top, float bottom,
                           float size) {
  const float w = 0.45f * size;
  const float stroke = max_of(0.075f * size, 1.3f);
  // Heights above the baseline are negative because y grows downward.
  const float yt = -top;
  const float yb = bottom;
  MathBox box;
  box.width = w;
  box.ascent = top;
  box.descent = bottom;
  if (text == "(" || text == ")") {
    box.items.emplace_back(Polyline{paren_points(yt, yb, w, text == ")"), stroke});
  } else if (text == "{" || text == "}") {
    box.items.emplace_back(Polyline{brace_points(yt, yb, w, text == "}"), stroke});
  } else {
    const std::vector<std::vector<Corner>> shape = straight_shape(text);
    // The glyph's box replaces the one prepared above, so its extents need not match top and
    // bottom.
    if (shape.empty()) return layout_text(context.fonts, text, MathFamily::Math, size, context.colour);
    for (const std::vector<Corner>& line : shape)
      box.items.emplace_back(Polyline{place(line, yt, yb, w), stroke});
  }
  return box;
}

MathBox layout_delimited(const MathContext& context, std::string_view open, std::string_view close,
                         MathBox body, float size) {
  const float s = size;
  // At size 20 a body higher than 23 gets drawn delimiters.
  const bool tall = body.ascent + body.descent > 1.15f * s;
  // The minimum keeps the delimiters of a low body from shrinking with it: at size 20 an ascent of
  // 10 gives max(10, 14.8) + 1.6 = 16.4.
  const float top = max_of(body.ascent, 0.74f * s) + 0.08f * s;
  const float bottom = max_of(body.descent, 0.22f * s) + 0.08f * s;
  const auto delimiter = [&](std::string_view text) {
    // An absent delimiter still takes a sliver of width.
    if (text.empty()) {
      MathBox blank;
      blank.width = 0.05f * s;
      return blank;
    }
    if (!tall) return layout_text(context.fonts, text, MathFamily::Math, s, context.colour);
    return stretchy_delimiter(context, text, top, bottom, s);
  };
  const float gap = (tall ? 0.10f : 0.04f) * s;
  SideBySide box;
  box.add(delimiter(open));
  box.space(gap);
  // The body is given away here, so tall, top and bottom, which the closing delimiter still uses,
  // have to be computed earlier.
  box.add(std::move(body));
  box.space(gap);
  box.add(delimiter(close));
  return box.take();
}

}  // namespace ob::typeset
