#include "app/frame.h"

#include <algorithm>

#include "app/central_column.h"
#include "app/fonts.h"
#include "app/navigation.h"
#include "app/program_names.h"
#include "app/result_intake.h"
#include "app/search_panel.h"
#include "app/top_bar.h"
#include "app/widgets.h"
#include "imgui.h"

namespace ob::desktop {
namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse;

// The window's backend reports a letter key by its upper-case ASCII code.
constexpr int kKeyK = 'K';
constexpr int kKeyL = 'L';

bool is_enter(int key) {
  return key == ImGui::GetKeyIndex(ImGuiKey_Enter) || key == ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter);
}

// A panel: a window without decorations at a fixed place, with its fill, border and margins.
bool begin_panel(const char* id, ImVec2 pos, ImVec2 size, ImU32 fill, ImU32 border, float border_width,
                 ImVec2 margin) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
  ImGui::PushStyleColor(ImGuiCol_Border, border);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, border_width);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
  const bool shown = ImGui::Begin(id, nullptr, kPanelFlags);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
  return shown;
}

// Plain Enter computes when no box is being edited and no drop-down takes it.
void shortcuts(App& app) {
  const bool focused = ImGui::IsAnyItemActive();
  const CapabilityPage* page = app.capability_page();
  if (app.command_enter_presses > 0) {
    app.command_enter_presses = 0;
    start_compute(app);
  } else if (page != nullptr && !focused && !page->card_focus.takes_enter() && enter_pressed()) {
    start_compute(app);
  }
}

// The side panel's right edge (inside the panel, in its margin), dragged to resize the panel
// between its limits.
void side_panel_edge(App& app) {
  constexpr float kGrip = 6.0f;
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  ImGui::PushClipRect(pos, ImVec2(pos.x + size.x, pos.y + size.y),
                      false);  // the margin is outside the content
  ImGui::SetCursorScreenPos(ImVec2(pos.x + size.x - kGrip, pos.y));
  ImGui::InvisibleButton("##edge", ImVec2(kGrip, size.y));
  ImGui::PopClipRect();
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  if (ImGui::IsItemActive()) {
    app.side_panel_width =
        std::clamp(ImGui::GetIO().MousePos.x - pos.x, kSidePanelMinWidth, kSidePanelMaxWidth);
  }
}

void about_window(App& app, const Palette& palette) {
  bool open = app.about_open;
  if (open) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const std::string title = "About " + display_name() + "###about";
    ImGui::PushFont(font(FontFamily::Bold, kHeadingEm));
    // 420 points wide, or as wide as the title and its close button need.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float title_width = ImGui::CalcTextSize(title.c_str(), nullptr, true).x + ImGui::GetFontSize() +
                              style.FramePadding.x * 2.0f + style.ItemInnerSpacing.x * 2.0f;
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::max(420.0f, title_width), 0.0f));
    if (key_pressed(ImGuiKey_Escape) || app.escape_in_box) open = false;
    const bool shown = ImGui::Begin(title.c_str(), &open,
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushFont(font(FontFamily::Proportional, kBodyEm));
    if (shown) about_contents(palette);
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopFont();
  }
  app.about_open = open;
}

// The texts the user types (or pastes) are drawn in the faces whatever their characters: those
// the atlas lacks are baked after this frame.
void want_typed_glyphs(const App& app) {
  want_glyphs(app.ask_text);
  want_glyphs(app.search_text);
  if (const auto* page = std::get_if<CapabilityPage>(&app.page)) {
    for (const InputField& field : page->form.fields) {
      want_glyphs(field.value);
      want_glyphs(field.unit);
    }
  }
}

}  // namespace

void frame_update(App& app) {
  take_results(app);
  // The palette of this frame; a theme switch in the top bar shows from the next one.
  const Palette palette = ob::desktop::palette(app.dark);
  shortcuts(app);

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 origin = viewport->WorkPos;
  const ImVec2 size = viewport->WorkSize;
  const float top = top_bar_height();
  app.side_panel_width = std::clamp(app.side_panel_width, kSidePanelMinWidth, kSidePanelMaxWidth);
  const float side = app.side_panel_width;

  if (begin_panel("##top_bar", origin, ImVec2(size.x, top), palette.panel, palette.border, 1.0f,
                  ImVec2(14.0f, 9.0f))) {
    top_bar(app, palette);
  }
  ImGui::End();
  if (begin_panel("##side_panel", ImVec2(origin.x, origin.y + top), ImVec2(side, size.y - top), palette.panel,
                  palette.border, 1.0f, ImVec2(12.0f, 12.0f))) {
    search_panel(app, palette);
    side_panel_edge(app);
  }
  ImGui::End();
  if (begin_panel("##central_page", ImVec2(origin.x + side, origin.y + top),
                  ImVec2(size.x - side, size.y - top), palette.background, palette.background, 0.0f,
                  ImVec2(20.0f, 14.0f))) {
    central_page(app, palette);
  }
  ImGui::End();
  about_window(app, palette);
  app.escape_in_box = false;
  want_typed_glyphs(app);
}

bool take_key_press(App& app, int key, bool command) {
  // The GUI would put back the text the box had when it took the focus: what was typed would be
  // lost without a word. The frame leaves the box with its text as typed (after taking the
  // characters typed before Escape).
  if (key == ImGui::GetKeyIndex(ImGuiKey_Escape) && !command && text_box_in_use()) {
    app.escape_in_box = true;
    return true;
  }
  if (!command) return false;
  if (key == kKeyK) {
    app.focus_search = true;
    return true;
  }
  if (key == kKeyL) {
    app.focus_ask = true;
    return true;
  }
  if (!is_enter(key)) return false;
  ++app.command_enter_presses;
  return true;
}

bool focus_requested(const App& app) {
  const auto* page = std::get_if<CapabilityPage>(&app.page);
  return app.focus_search || app.focus_ask ||
         (page != nullptr && (app.focus_input || page->card_focus.next_box));
}

bool focus_awaited(const App& app) {
  return app.asking;
}

}  // namespace ob::desktop
