#include "app/central_column.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/answer_card.h"
#include "app/figures_section.h"
#include "app/fonts.h"
#include "app/formula_widgets.h"
#include "app/input_card.h"
#include "app/navigation.h"
#include "app/overview_page.h"
#include "app/question_flow.h"
#include "app/question_notices.h"
#include "app/widgets.h"
#include "bridge/model_index.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace ob::desktop {
namespace {

// The question's reading, on the page it opened or on one of its other readings.
CapabilityLink reading_section(const App& app, const CapabilityPage& page, const Palette& palette) {
  if (!app.ask_prefill || app.asked_capability != std::pair{std::string(page.model_entry->id), page.key}) {
    return std::nullopt;
  }
  const AskPrefill& prefill = *app.ask_prefill;
  const auto is_page = [&page](const SearchHit& hit) {
    return hit.model_id == page.model_entry->id && hit.key == page.key;
  };
  const bool own = is_page(prefill.hit);
  if (!own && std::none_of(prefill.alternatives.begin(), prefill.alternatives.end(), is_page))
    return std::nullopt;
  CapabilityLink clicked;
  {
    Frame frame(card_frame(palette));
    clicked = reading_card(page, own, prefill, palette);
  }
  add_space(10.0f);
  return clicked;
}

// Brings the card just drawn into view: whole when it fits, else its top part as tall as the view.
// The view reaches up to `focus` (a place above the card that holds the keyboard focus), so that
// the focus stays on screen.
void reveal_last_card(std::optional<PlaceSpan> focus) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImRect card(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  const float top = focus ? std::min(focus->top - kFocusRingReach, card.Min.y) : card.Min.y;
  const float bottom = std::min(card.Max.y, top + window->InnerRect.GetHeight());
  ImGui::ScrollToRect(window, ImRect(ImVec2(card.Min.x, top), ImVec2(card.Max.x, bottom)),
                      ImGuiScrollFlags_KeepVisibleEdgeY);
}

// PageUp and PageDown scroll the page by most of its view, Ctrl+Home and Ctrl+End to its ends
// (only while no text is edited: there they move the caret).
void scroll_keys() {
  constexpr float kPageShare = 0.9f;  // a page step keeps a line or two of the last view
  const float step = ImGui::GetWindowHeight() * kPageShare;
  if (key_pressed(ImGuiKey_PageDown)) ImGui::SetScrollY(ImGui::GetScrollY() + step);
  if (key_pressed(ImGuiKey_PageUp)) ImGui::SetScrollY(std::max(ImGui::GetScrollY() - step, 0.0f));
  const ImGuiIO& io = ImGui::GetIO();
  if (!io.KeyCtrl || io.WantTextInput) return;
  if (key_pressed(ImGuiKey_Home)) ImGui::SetScrollY(0.0f);
  if (key_pressed(ImGuiKey_End)) ImGui::SetScrollY(ImGui::GetScrollMaxY());
}

// Draws the page's cards and carries out their requests; returns where the place that holds the
// keyboard focus stands, if one does.
std::optional<PlaceSpan> capability_column(App& app, CapabilityPage& page, const Palette& palette) {
  const std::optional<std::string> focus = std::exchange(app.focus_input, std::nullopt);
  const CapabilityLink reading_link = reading_section(app, page, palette);
  {
    Frame frame(card_frame(palette));
    header_card(page.model_entry->id, page.capability_data, page.title, page.topic, palette);
  }
  add_space(10.0f);
  InputCardRequests requests;
  {
    Frame frame(card_frame(palette));
    input_card(page.form, page.key, page.busy, focus, app.escape_in_box, page.card_focus, palette, requests);
  }
  add_space(10.0f);
  if (page.result) {
    {
      Frame frame(card_frame(palette));
      answer_card(*page.result, palette);
    }
    if (!page.busy && std::exchange(page.answer_to_reveal, false)) {
      reveal_last_card(requests.focus);
      hold_hover_texts();
    }
    add_space(10.0f);
    if (page.result->solved && page.result->explanation) {
      {
        Frame frame(card_frame(palette));
        explanation_card(*page.result->explanation);
      }
      add_space(10.0f);
    }
  }
  figures_section(page, palette);
  if (requests.back_to_example) restore_worked_example(page.form);
  if (requests.back_to_example || requests.compute) start_compute(app);
  // Last: it replaces the page drawn above.
  if (reading_link) open_with_prefill(app, reading_link->first, reading_link->second);
  return requests.focus;
}

void ask_notice(App& app, const Palette& palette) {
  if (!app.ask_message) return;
  CapabilityLink clicked;
  {
    Frame frame(card_frame(palette));
    clicked = ask_notice_card(*app.ask_message, palette);
  }
  add_space(10.0f);
  if (!clicked) return;
  app.ask_message.reset();
  open_capability(app, clicked->first, clicked->second, /*compute_at_once=*/true);
}

// The page's cards; returns where the place that holds the keyboard focus stands, if one does.
std::optional<PlaceSpan> column_contents(App& app, const Palette& palette) {
  ask_notice(app, palette);
  std::optional<PlaceSpan> focus;
  if (std::holds_alternative<HomePage>(app.page)) {
    overview_page(app, palette, kOwnModelId);
  } else if (const auto* overview = std::get_if<OverviewPage>(&app.page)) {
    const std::string model_id = overview->model_id;  // the page may be replaced while drawn
    overview_page(app, palette, model_id);
  } else {
    focus = capability_column(app, std::get<CapabilityPage>(app.page), palette);
  }
  add_space(24.0f);
  return focus;
}

// A new page's scroll: as little from its top as shows the place that holds the keyboard focus
// with its ring (the input a question lacks), so the page's top, where the question's reading
// stands, stays in view too whenever both fit; the top itself when nothing holds the focus.
float new_page_scroll(std::optional<PlaceSpan> focus) {
  if (!focus) return 0.0f;
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float below_view = focus->bottom + kFocusRingReach - window->InnerRect.Max.y;
  return std::max(window->Scroll.y + below_view, 0.0f);
}

// The place that keys act on: a text box being edited, or a drop-down or Compute with its ring; not
// a box left by Enter or Escape, from which only Tab goes on.
std::optional<PlaceSpan> keys_act_on(const App& app, std::optional<PlaceSpan> focus) {
  const CapabilityPage* page = std::get_if<CapabilityPage>(&app.page);
  const bool held = page != nullptr && page->card_focus.held != CardFocus::Held::None;
  return held || ImGui::IsAnyItemActive() ? focus : std::nullopt;
}

// After the view changed size, the place that keys act on is brought back into view wherever the
// new layout put it, as little scrolled as shows its ring; for a few frames, while the layout
// settles. A new page's own scroll, set after this, comes first.
void keep_focus_in_view_on_resize(App& app, std::optional<PlaceSpan> focus) {
  constexpr int kSettleFrames = 3;
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 view = window->Size;  // not its inner part, which a scroll bar coming or going narrows
  const bool first = app.page_view_width == 0.0f;
  if (!first && (view.x != app.page_view_width || view.y != app.page_view_height))
    app.resized_frames = kSettleFrames;
  app.page_view_width = view.x;
  app.page_view_height = view.y;
  if (app.resized_frames == 0) return;
  --app.resized_frames;
  if (!focus) return;
  const ImRect ring(window->InnerRect.Min.x, focus->top - kFocusRingReach, window->InnerRect.Max.x,
                    focus->bottom + kFocusRingReach);
  ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ring, ImGuiScrollFlags_KeepVisibleEdgeY);
}

}  // namespace

ColumnLayout column_layout(float available) {
  const float width = std::min(available - 14.0f, 1180.0f);
  const float indent = std::max((available - width) * 0.5f, 0.0f);
  return {std::max(width, 1.0f), std::round(indent * 32.0f) / 32.0f};
}

void central_page(App& app, const Palette& palette) {
  constexpr int kNewPageFrames = 3;  // the focus is taken a frame or two after the page is first drawn
  ImGui::BeginChild("##page_scroll", ImVec2(0.0f, 0.0f), false);
  if (std::exchange(app.page_changed, false)) {
    app.new_page_frames = kNewPageFrames;
    // Tab goes on into the new page's inputs, not back to the search box that opened it; a box
    // being typed into keeps the focus.
    if (!ImGui::IsAnyItemActive()) ImGui::SetWindowFocus();
  }
  scroll_keys();
  const ColumnLayout layout = column_layout(ImGui::GetContentRegionAvail().x);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + layout.indent);
  ImGui::BeginGroup();
  std::optional<PlaceSpan> focus;
  {
    ContentWidth width(ImGui::GetCursorScreenPos().x + layout.width);
    focus = column_contents(app, palette);
  }
  ImGui::EndGroup();
  // After the contents, so that it overrides the scrolling a focused input asks for (from where
  // the page on show before stood).
  keep_focus_in_view_on_resize(app, keys_act_on(app, focus));
  if (app.new_page_frames > 0) {
    --app.new_page_frames;
    ImGui::SetScrollY(new_page_scroll(focus));
  }
  ImGui::EndChild();
}

void restore_worked_example(CapabilityForm& form) {
  for (InputField& field : form.fields) {
    field.value = field.example_value;
    field.unit = field.example_unit;
  }
  form.target = form.example_target;
}

void header_card(std::string_view model_id, const CapData* capability, std::string_view title,
                 std::string_view topic, const Palette& palette) {
  const IndexModel* model = find_index_model(model_index(), model_id);
  const std::string display = model != nullptr ? model->display : std::string(model_id);
  label(upper_case(display + " \u00B7 " + std::string(topic)), font(FontFamily::Bold, 11.5f), palette.muted);
  wrapped_label(title, font(FontFamily::Bold, 24.0f));
  if (capability == nullptr) return;
  if (!capability->eq.empty() || capability->math) {
    add_space(4.0f);
    Frame frame(FrameStyle{palette.inset, palette.border, 1.0f, 14.0f, 14.0f, 10.0f, 10.0f, 8.0f});
    formula_widget(*capability, palette);
  }
  if (!capability->purpose.empty()) {
    add_space(4.0f);
    wrapped_label(capability->purpose, font(FontFamily::Proportional, kBodyEm));
  }
  if (!capability->conditions.empty()) {
    add_space(4.0f);
    section_heading(palette.muted, "Holds when");
    for (std::size_t i = 0; i < capability->conditions.size(); ++i) {
      const json::Value* tree = nullptr;
      if (i < capability->cond_math.size() && capability->cond_math[i]) tree = &*capability->cond_math[i];
      condition_row(palette.text, palette.accent, tree, capability->conditions[i]);
    }
  }
}

}  // namespace ob::desktop
