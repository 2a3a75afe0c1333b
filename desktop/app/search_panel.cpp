#include "app/search_panel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fonts.h"
#include "app/model_browser.h"
#include "app/navigation.h"
#include "app/widgets.h"
#include "bridge/search_hits.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_stdlib.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

using CapabilityRef = std::pair<std::string, std::string>;  // (model id, key)

int note_edit(ImGuiInputTextCallbackData* data) {
  *static_cast<bool*>(data->UserData) = true;
  return 0;
}

// The box, as wide as the panel; true when the user edited its text in this frame, also when the
// edits left it as it was (the same query typed again over its selected text).
bool search_field(App& app) {
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
  ImGui::SetNextItemWidth(-FLT_MIN);
  const bool asked = std::exchange(app.focus_search, false);
  if (asked) ImGui::SetKeyboardFocusHere();
  bool typed = false;
  const bool changed = ImGui::InputTextWithHint("##search", kSearchHint, &app.search_text,
                                                ImGuiInputTextFlags_CallbackEdit, note_edit, &typed);
  select_all_when_focused_by_keys(asked);
  ImGui::PopStyleVar();
  if (leave_on_escape(app.escape_in_box)) app.search_text.clear();
  return changed || typed;
}

// The highlight shows the page on show: when another page opens (from a hit, a question, the model
// browser or a link), it moves to that page's row, or off the list when the page is no hit. Until
// the next page opens, an edit of the query puts it on the first hit and the arrow keys move it.
void follow_page_shown(App& app, const std::vector<SearchHit>& hits) {
  std::optional<CapabilityRef> shown;
  if (const CapabilityPage* page = app.capability_page())
    shown = CapabilityRef{std::string(page->model_entry->id), page->key};
  if (shown == app.highlighted_page) return;
  app.highlighted_page = shown;
  const auto row = std::find_if(hits.begin(), hits.end(), [&](const SearchHit& hit) {
    return shown && hit.model_id == shown->first && hit.key == shown->second;
  });
  app.selected_hit = static_cast<std::size_t>(row - hits.begin());
}

// Arrow keys and Escape while the box has the focus: at most one row per key and frame.
void selection_keys(App& app, std::size_t hit_count) {
  if (key_pressed(ImGuiKey_DownArrow) && app.selected_hit + 1 < hit_count) ++app.selected_hit;
  if (key_pressed(ImGuiKey_UpArrow) && app.selected_hit > 0) --app.selected_hit;
  if (key_pressed(ImGuiKey_Escape)) app.search_text.clear();
}

// The row's frame spans the list's width; long titles wrap inside it.
void hit_row(const SearchHit& hit, const Palette& palette) {
  wrapped_label(hit.title, font(FontFamily::Proportional, kBodyEm), palette.text);
  wrapped_label(hit.model_display + " \u00B7 " + hit.topic, font(FontFamily::Proportional, kSmallEm),
                palette.muted);
}

// One row in its frame, clickable over its whole rectangle; true when clicked.
bool framed_hit(const SearchHit& hit, std::size_t index, bool selected, bool scroll_to, const App& app,
                const Palette& palette) {
  FrameStyle style;
  style.fill = selected ? straight_alpha(highlight_fill(palette.accent, app.dark)) : IM_COL32(0, 0, 0, 0);
  style.margin_left = style.margin_right = 8.0f;
  style.margin_top = style.margin_bottom = 5.0f;
  style.rounding = 6.0f;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  {
    Frame frame(style);
    hit_row(hit, palette);
  }
  const ImVec2 size(ImGui::GetItemRectMax().x - start.x, ImGui::GetItemRectMax().y - start.y);
  ImGui::SetCursorScreenPos(start);
  ImGui::PushID(static_cast<int>(index));
  const bool clicked = ImGui::InvisibleButton("##hit", size);
  ImGui::PopID();
  if (scroll_to) ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
  return clicked;
}

void results_list(App& app, const Palette& palette, const std::vector<SearchHit>& hits) {
  if (text::trim_white_space(app.search_text).empty()) {
    model_browser(app, palette);
    return;
  }
  if (hits.empty()) {
    wrapped_label(kNothingMatches, font(FontFamily::Proportional, kBodyEm), palette.muted);
    return;
  }
  std::optional<CapabilityRef> clicked;
  ImGui::PushID("##hits");
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const bool selected = i == app.selected_hit;
    if (framed_hit(hits[i], i, selected, selected && hits.size() > 1, app, palette))
      clicked = CapabilityRef{std::string(hits[i].model_id), hits[i].key};
  }
  ImGui::PopID();
  if (clicked) open_capability(app, clicked->first, clicked->second, /*compute_at_once=*/true);
}

}  // namespace

ImU32 highlight_fill(ImU32 accent, bool dark) {
  const float scale = dark ? 0.22f : 0.1f;
  const auto channel = [&](int shift) {
    const float value = static_cast<float>((accent >> shift) & 0xFFu) * scale + 0.5f;
    return static_cast<ImU32>(std::clamp(value, 0.0f, 255.0f)) << shift;
  };
  return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) |
         channel(IM_COL32_A_SHIFT);
}

void search_panel(App& app, const Palette& palette) {
  if (search_field(app)) app.selected_hit = 0;
  const bool focused = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
  const bool entered = ImGui::IsItemDeactivated() && enter_pressed();
  const std::vector<SearchHit> hits = search(app.search_text, kSearchListLimit);
  follow_page_shown(app, hits);
  if (focused) selection_keys(app, hits.size());
  if (entered && app.selected_hit < hits.size())
    open_capability(app, hits[app.selected_hit].model_id, hits[app.selected_hit].key,
                    /*compute_at_once=*/true);
  add_space(6.0f);
  ImGui::BeginChild("##side_scroll", ImVec2(0.0f, 0.0f));
  results_list(app, palette, hits);
  ImGui::EndChild();
}

}  // namespace ob::desktop
