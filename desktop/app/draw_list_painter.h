#pragma once
// Paints formula items into the GUI toolkit's draw list, clipped to a rectangle.

#include "app/fonts.h"
#include "imgui.h"
#include "typeset/paint_formula.h"

namespace ob::desktop {

class DrawListPainter final : public typeset::Painter {
 public:
  // Draws into `list` inside the clip rectangle while alive.
  DrawListPainter(ImDrawList& list, const FontSet& fonts, ImVec2 clip_min, ImVec2 clip_max);
  ~DrawListPainter() override;
  DrawListPainter(const DrawListPainter&) = delete;
  DrawListPainter& operator=(const DrawListPainter&) = delete;

  void text(const typeset::TextItem& item, typeset::Point top_left, typeset::Colour colour) override;
  void filled_rect(typeset::Point min, typeset::Point max, typeset::Colour colour) override;
  void polyline(const std::vector<typeset::Point>& points, float stroke, typeset::Colour colour) override;
  void filled_circle(typeset::Point centre, float radius, typeset::Colour colour) override;
  void stroked_circle(typeset::Point centre, float radius, float stroke, typeset::Colour colour) override;

 private:
  ImDrawList& list_;
  const FontSet& fonts_;
};

}  // namespace ob::desktop
