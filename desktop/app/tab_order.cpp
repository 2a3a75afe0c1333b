/*
 * Moves the keyboard focus among a card's inputs with Tab and Shift+Tab. A TabOrder works on a
 * CardFocus that outlives it: the card records its inputs in drawing order with add_box and
 * add_choice, then calls take_tab. A text box picked there waits in next_box for the next
 * TabOrder; a drop-down or Compute holds the focus at once.
 */
#include "app/tab_order.h"

#include <utility>

#include "app/widgets.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace ob::desktop {

namespace {

PlaceSpan last_item_span() {
  return {ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().y};
}

}  // namespace

// The initialisers empty next_box and reveal as they read them, so each request serves a single
// frame.
TabOrder::TabOrder(CardFocus& focus)
    : focus_(focus),
      requested_box_(std::exchange(focus.next_box, std::nullopt)),
      reveal_(std::exchange(focus.reveal, false)) {
  if (ImGui::IsAnyItemActive() || ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    focus_.held = CardFocus::Held::None;
    focus_.left_box.reset();
  }
  focus_.list.open = false;
}

void TabOrder::add_box(bool left_by_key) {
  if (left_by_key) focus_.left_box = places_.size();
  places_.push_back({true, ImGui::IsItemActive(), last_item_span()});
}

void TabOrder::add_choice(bool keyed) {
  if (keyed) {
    focus_.held = CardFocus::Held::Choice;
    focus_.held_place = places_.size();
  }
  places_.push_back({false, false, last_item_span()});
}

// An edited box comes before a held focus, and left_box last. Compute's place is places_.size(),
// right only once the inputs are all recorded.
std::optional<std::size_t> TabOrder::focused_place() const {
  for (std::size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].active) return i;
  }
  switch (focus_.held) {
    case CardFocus::Held::Choice: return focus_.held_place;
    case CardFocus::Held::Compute: return places_.size();
    case CardFocus::Held::None: break;
  }
  return focus_.left_box;
}

std::optional<PlaceSpan> TabOrder::focus_span() const {
  const std::optional<std::size_t> at = focused_place();
  if (!at || *at >= places_.size()) return std::nullopt;
  return places_[*at].span;
}

void TabOrder::take_tab() {
  const ImGuiIO& io = ImGui::GetIO();
  if (!key_pressed(ImGuiKey_Tab) || io.KeyCtrl || io.KeyAlt) return;
  const std::optional<std::size_t> at = focused_place();
  // With nothing of the card focused, Tab enters it only from its own page (not from the search
  // or the ask box).
  if (!at && !ImGui::IsWindowFocused()) return;
  ImGui::NavMoveRequestCancel();  // the GUI's own Tab, which would skip the drop-downs and Compute
  focus_.left_box.reset();
  const std::size_t count = places_.size() + 1;
  // Stepping back adds count - 1, so the unsigned sum never drops below zero: with three inputs,
  // (0 + 3) % 4 is 3, Compute.
  const std::size_t step = io.KeyShift ? count - 1 : 1;
  const std::size_t next = at ? (*at + step) % count : (io.KeyShift ? count - 1 : 0);
  if (next < places_.size() && places_[next].box) {
    focus_.held = CardFocus::Held::None;
    focus_.next_box = next;
    return;
  }
  // A box still active would win in focused_place.
  ImGui::ClearActiveID();
  focus_.held = next < places_.size() ? CardFocus::Held::Choice : CardFocus::Held::Compute;
  focus_.held_place = next;
  focus_.reveal = true;
}

}  // namespace ob::desktop
