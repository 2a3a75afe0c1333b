/*
 * Lays out a page's figures as rows of cards, in one or two columns by the width available. The
 * section cuts the figure list into slices, each slice becomes its own table, and each card shows
 * a title, the picture or a failure message, and a caption if there is one. Nothing here changes
 * the page; it is read afresh each time the section is drawn.
 */
#include "app/figures_section.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/fonts.h"
#include "app/widgets.h"

namespace ob::desktop {
namespace {

void figure_image(const FigureTexture& texture, ImVec2 size) {
  // Half the spare width goes on the left; the clamp keeps a picture wider than the cell at the
  // left edge.
  const float indent = std::max((ImGui::GetContentRegionAvail().x - size.x) * 0.5f, 0.0f);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
  ImGui::Image(texture.id(), size);
}

void figure_card(const PageFigure& figure, const Palette& palette) {
  wrapped_label(figure.item.title, font(FontFamily::Bold, 15.0f));
  if (!figure.texture) {
    label("This figure could not be drawn.", font(FontFamily::Proportional, kBodyEm), palette.bad);
  } else {
    const ImVec2 size = figure_display_size(ImGui::GetContentRegionAvail().x, figure.texture->width(),
                                            figure.texture->height());
    figure_image(*figure.texture, size);
  }
  if (!figure.item.caption.empty()) {
    wrapped_label(figure.item.caption, font(FontFamily::Proportional, kSmallEm), palette.muted);
  }
}

void figure_row(std::span<const PageFigure> figures, int columns, int row, const Palette& palette) {
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4.0f, 0.0f));
  // The row value is the index of its first figure, so each table in the section gets a different
  // id.
  const std::string id = "##figures" + std::to_string(row);
  // EndTable may only be called when BeginTable returned true, whereas the style pop below must
  // run either way.
  if (ImGui::BeginTable(id.c_str(), columns, ImGuiTableFlags_SizingStretchSame)) {
    for (const PageFigure& figure : figures) {
      next_cell();
      // The figure's address keeps widget ids in different cards apart, even when their contents
      // match.
      ImGui::PushID(&figure);
      Frame frame(card_frame(palette));
      figure_card(figure, palette);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
}

}  // namespace

int figure_columns(float available_width) {
  return available_width >= 900.0f ? 2 : 1;
}

ImVec2 figure_display_size(float available_width, std::uint32_t width, std::uint32_t height) {
  // The picture is capped at 0.8 of its pixel width and shrinks to fit a narrower cell. A 1000 by
  // 500 picture is shown 800 by 400 given room, or 600 by 300 in a width of 600. The width must
  // not be zero, since the height is divided by it.
  const float shown = std::min(available_width, static_cast<float>(width) * 0.5f * 1.6f);
  return ImVec2(shown, shown * static_cast<float>(height) / static_cast<float>(width));
}

void figures_section(const CapabilityPage& page, const Palette& palette) {
  if (page.figures.empty()) {
    // The message waits for a solved result and no running computation, so an empty list is not
    // reported too early.
    if (page.result && page.result->solved && !page.busy) {
      label("No figure is drawn for these inputs.", font(FontFamily::Proportional, kSmallEm), palette.muted);
    }
    return;
  }
  section_heading(palette.muted, "Figures for these inputs");
  if (page.figures_not_redrawn) {
    wrapped_label("The figures could not be drawn again in this theme; they are shown as they were drawn.",
                  font(FontFamily::Proportional, kSmallEm), palette.bad);
  }
  const int columns = figure_columns(ImGui::GetContentRegionAvail().x);
  const std::span<const PageFigure> figures(page.figures);
  for (std::size_t start = 0; start < figures.size(); start += static_cast<std::size_t>(columns)) {
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(columns), figures.size() - start);
    figure_row(figures.subspan(start, count), columns, static_cast<int>(start), palette);
    add_space(8.0f);
  }
}

}  // namespace ob::desktop
