// Fractions and roots: the constructs whose parts are stacked over a drawn rule or enclosed by a
// drawn radical sign.
#include "typeset/layout.h"

namespace ob::typeset {

MathBox layout_fraction(const MathContext& context, const json::Value& numerator,
                        const json::Value& denominator, bool rule, const MathStyle& style) {
  const float s = style.size;
  // The parts are laid out with display off, so a fraction nested in a display fraction gets
  // script-sized parts.
  const MathStyle part_style{style.display ? s : script_size(style), style.base_size, false};
  MathBox n = layout_node(context, numerator, part_style);
  MathBox d = layout_node(context, denominator, part_style);
  const float t = max_of(0.055f * s, 1.0f);
  const float g = (style.display ? 0.16f : 0.10f) * s;
  const float p = 0.12f * s;
  // The height of the rule's centre above the baseline; both parts are placed from it.
  const float a = 0.3f * s;
  const float w = 2.0f * p + max_of(n.width, d.width);
  MathBox box;
  const float n_dx = (w - n.width) / 2.0f;
  // At display size 20 with a numerator descent of 4 this is -(6 + 0.55 + 3.2 + 4) = -13.75. The
  // numerator then ends at -9.75, which is 3.2 above the rule's top edge at -6.55.
  const float n_dy = -(a + t / 2.0f + g + n.descent);
  append_box(box, std::move(n), n_dx, n_dy);
  const float d_dx = (w - d.width) / 2.0f;
  const float d_dy = g + d.ascent + t / 2.0f - a;
  append_box(box, std::move(d), d_dx, d_dy);
  // Leaving the rule out changes no spacing, as the gaps are already in the offsets.
  if (rule) box.items.emplace_back(FilledRect{{p / 2.0f, -a - t / 2.0f}, {w - p / 2.0f, -a + t / 2.0f}});
  box.width = w;
  return box;
}

MathBox layout_radical(const MathContext& context, const json::Value& radicand, const json::Value* index,
                       const MathStyle& style) {
  const float s = style.size;
  const float b = style.base_size;
  MathBox r = layout_node(context, radicand, style);
  const float w = 0.62f * s;
  const float top = r.ascent + 0.16f * s;
  const float depth = r.descent + 0.04f * s;
  const float stroke = max_of(0.06f * s, 1.0f);
  MathBox box;
  float x0 = 0.0f;
  if (index != nullptr) {
    // Two script steps down, each held at half the base size or more: 20 gives 14.2, then about
    // 10.08.
    const float index_size = max_of(0.71f * max_of(0.71f * s, 0.5f * b), 0.5f * b);
    MathBox i = layout_node(context, *index, MathStyle{index_size, b, false});
    const float i_width = i.width;
    const float i_dy = -(0.15f * top + i.descent + 0.10f * s);
    append_box(box, std::move(i), 0.0f, i_dy);
    // The index may overlap the sign's left part by 0.35 w before it pushes the sign right. At
    // size 20 w is 12.4, so an index 10 wide gives x0 = 5.66 and one 4 wide gives 0.
    x0 = max_of(i_width - 0.35f * w, 0.0f);
  }
  const float r_width = r.width;
  // The stroke makes a short tick, drops to the depth, climbs to the top and runs on as the bar
  // over the radicand.
  box.items.emplace_back(Polyline{{{x0, -0.3f * top},
                                   {x0 + 0.18f * w, -0.4f * top},
                                   {x0 + 0.48f * w, depth},
                                   {x0 + w, -top},
                                   {x0 + w + r_width + 0.1f * s, -top}},
                                  stroke});
  append_box(box, std::move(r), x0 + w + 0.05f * s, 0.0f);
  // append_box has made room for the index and radicand only; the sign itself must be added here.
  box.ascent = max_of(box.ascent, top + stroke);
  box.descent = max_of(box.descent, depth);
  box.width = x0 + w + r_width + 0.16f * s;
  return box;
}

}  // namespace ob::typeset
