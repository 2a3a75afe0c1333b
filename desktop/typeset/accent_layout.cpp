// Accents over a body: drawn marks (hat, bar, arrow, dots, ring, tilde) sized to the body; over a
// single italic letter they lean right with it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "typeset/layout.h"

namespace ob::typeset {
namespace {

// The accent's geometry over a body: centre, half width, foot height and stroke.
struct Mark {
  float cx;
  float hw;
  float y0;
  float t;
  float s;
};

void add_mark(MathBox& box, std::string_view kind, const Mark& m) {
  const float s = m.s;
  if (kind == "hat") {
    box.items.emplace_back(
        Polyline{{{m.cx - m.hw, -m.y0}, {m.cx, -m.y0 - 0.16f * s}, {m.cx + m.hw, -m.y0}}, m.t});
  } else if (kind == "bar") {
    box.items.emplace_back(FilledRect{{m.cx - m.hw, -m.y0 - m.t}, {m.cx + m.hw, -m.y0}});
  } else if (kind == "vec") {
    const float y1 = -m.y0 - 0.08f * s;
    const float tip = m.cx + m.hw;
    box.items.emplace_back(Polyline{{{m.cx - m.hw, y1}, {tip, y1}}, m.t});
    box.items.emplace_back(
        Polyline{{{tip - 0.12f * s, y1 - 0.08f * s}, {tip, y1}, {tip - 0.12f * s, y1 + 0.08f * s}}, m.t});
  } else if (kind == "dot") {
    box.items.emplace_back(FilledCircle{{m.cx, -m.y0 - 0.06f * s}, 0.055f * s});
  } else if (kind == "ddot") {
    box.items.emplace_back(FilledCircle{{m.cx - 0.12f * s, -m.y0 - 0.06f * s}, 0.055f * s});
    box.items.emplace_back(FilledCircle{{m.cx + 0.12f * s, -m.y0 - 0.06f * s}, 0.055f * s});
  } else if (kind == "ring") {
    box.items.emplace_back(StrokedCircle{{m.cx, -m.y0 - 0.09f * s}, 0.08f * s, 0.8f * m.t});
  } else {  // a tilde: one full wave, rising first
    Polyline wave{{}, m.t};
    for (int i = 0; i <= 12; ++i) {
      const float phase = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 12.0f;
      wave.points.push_back({m.cx - m.hw + 2.0f * m.hw * static_cast<float>(i) / 12.0f,
                             -m.y0 - 0.08f * s - 0.06f * s * std::sin(phase)});
    }
    box.items.emplace_back(std::move(wave));
  }
}

}  // namespace

MathBox layout_accent(const MathContext& context, std::string_view kind, const json::Value& body,
                      const MathStyle& style) {
  const float s = style.size;
  MathBox box = layout_node(context, body, style);
  const float skew = box.single_letter ? 0.08f * s : 0.0f;
  const Mark mark{box.width / 2.0f + skew, std::clamp(0.45f * box.width, 0.18f * s, 2.0f * s),
                  box.ascent + 0.1f * s, max_of(0.05f * s, 1.0f), s};
  add_mark(box, kind, mark);
  box.ascent = max_of(box.ascent, mark.y0 + 0.22f * s);
  box.single_letter = false;
  return box;
}

}  // namespace ob::typeset
