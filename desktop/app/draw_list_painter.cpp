/*
 * Translates formula painting calls into draw list commands, with a clip rectangle pushed at
 * construction and popped at destruction. The list and the fonts are held by reference and must
 * outlive the painter. Clip pushes and pops on the same list have to nest around its lifetime.
 */
#include "app/draw_list_painter.h"

#include "app/atlas_fonts.h"

namespace ob::desktop {
namespace {

ImVec2 vec(typeset::Point p) {
  return ImVec2(p.x, p.y);
}

}  // namespace

DrawListPainter::DrawListPainter(ImDrawList& list, const FontSet& fonts, ImVec2 clip_min, ImVec2 clip_max)
    : list_(list), fonts_(fonts) {
  // The last argument intersects the rectangle with the clip already in force, so a formula cannot
  // paint outside its enclosing window.
  list_.PushClipRect(clip_min, clip_max, true);
}

DrawListPainter::~DrawListPainter() {
  list_.PopClipRect();
}

void DrawListPainter::text(const typeset::TextItem& item, typeset::Point top_left, typeset::Colour colour) {
  const ScaledFont scaled = scaled_font(fonts_, item.family, item.size);
  // Text without a usable font is skipped, while rules and shapes are still painted.
  if (scaled.font == nullptr) return;
  list_.AddText(scaled.font, scaled.toolkit_size, vec(top_left), colour, item.text.data(),
                item.text.data() + item.text.size());
}

void DrawListPainter::filled_rect(typeset::Point min, typeset::Point max, typeset::Colour colour) {
  list_.AddRectFilled(vec(min), vec(max), colour);
}

void DrawListPainter::polyline(const std::vector<typeset::Point>& points, float stroke,
                               typeset::Colour colour) {
  ImVector<ImVec2> path;
  for (typeset::Point p : points) path.push_back(vec(p));
  // With no flags the path stays open: the last point is not joined to the first.
  list_.AddPolyline(path.Data, path.Size, colour, ImDrawFlags_None, stroke);
}

void DrawListPainter::filled_circle(typeset::Point centre, float radius, typeset::Colour colour) {
  list_.AddCircleFilled(vec(centre), radius, colour);
}

void DrawListPainter::stroked_circle(typeset::Point centre, float radius, float stroke,
                                     typeset::Colour colour) {
  // Zero segments lets the toolkit choose the count from the radius.
  list_.AddCircle(vec(centre), radius, colour, 0, stroke);
}

}  // namespace ob::desktop
