#include "app/drop_down.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <optional>

#include "app/widgets.h"
#include "imgui_internal.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

bool starts_with_letter(const std::string& label, char32_t letter) {
  if (label.empty()) return false;
  std::size_t length = 1;
  const char32_t first = text::decode_code_point(label, 0, &length);
  return u_foldCase(static_cast<UChar32>(first), U_FOLD_CASE_DEFAULT) ==
         u_foldCase(static_cast<UChar32>(letter), U_FOLD_CASE_DEFAULT);
}

std::optional<std::size_t> next_with_letter(std::span<const DropDownEntry> entries, std::size_t from,
                                            char32_t letter) {
  const std::size_t count = entries.size();
  const std::size_t start = from < count ? from + 1 : 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = (start + k) % count;
    if (starts_with_letter(entries[i].label, letter)) return i;
  }
  return std::nullopt;
}

// The entry the keys of this frame move `at` to (Up, Down and the letters typed, in order), or
// nothing when none of them acted. From no entry (a value none gives), Up and Down go to the first.
std::optional<std::size_t> moved_by_keys(std::span<const DropDownEntry> entries, std::size_t at) {
  std::optional<std::size_t> moved;
  const std::size_t last = entries.size() - 1;
  const auto step = [&](bool down) {
    const std::size_t from = moved.value_or(at);
    moved = from > last ? 0 : down ? std::min(from + 1, last) : from == 0 ? 0 : from - 1;
  };
  if (key_pressed(ImGuiKey_DownArrow)) step(true);
  if (key_pressed(ImGuiKey_UpArrow)) step(false);
  for (const ImWchar c : ImGui::GetIO().InputQueueCharacters) {
    if (const std::optional<std::size_t> next = next_with_letter(entries, moved.value_or(at), c))
      moved = next;
  }
  return moved;
}

// The open list's keys: true when one of them acted.
bool list_keys(std::span<const DropDownEntry> entries, std::string& value, ListState& list) {
  if (const std::optional<std::size_t> moved = moved_by_keys(entries, list.highlight)) {
    list.highlight = *moved;
    return true;
  }
  const bool choose = key_pressed(ImGuiKey_Space) || enter_pressed() || key_pressed(ImGuiKey_Tab);
  if (!choose && !key_pressed(ImGuiKey_Escape)) return false;
  if (choose && list.highlight < entries.size()) value = entries[list.highlight].value;
  ImGui::CloseCurrentPopup();
  list.open = false;
  return true;
}

// The keys of a closed drop-down that holds the focus: true when one of them acted.
bool closed_keys(ImGuiID popup, std::span<const DropDownEntry> entries, std::string& value, ListState& list) {
  const std::size_t at = entry_of(entries, value);
  if (key_pressed(ImGuiKey_Space) || enter_pressed()) {
    ImGui::OpenPopupEx(popup, ImGuiPopupFlags_None);
    list.highlight = std::min(at, entries.size() - 1);
    return true;
  }
  const std::optional<std::size_t> moved = moved_by_keys(entries, at);
  if (!moved) return false;
  value = entries[*moved].value;
  return true;
}

}  // namespace

std::size_t entry_for_letter(std::span<const DropDownEntry> entries, std::size_t from, char32_t letter) {
  return next_with_letter(entries, from, letter).value_or(from);
}

std::size_t entry_of(std::span<const DropDownEntry> entries, const std::string& value) {
  const auto found = std::ranges::find(entries, value, &DropDownEntry::value);
  return static_cast<std::size_t>(found - entries.begin());
}

bool drop_down(const char* id, std::span<const DropDownEntry> entries, const char* empty_text,
               std::string& value, float width, bool held, bool reveal, ListState& list, ImU32 ring) {
  if (entries.empty()) return false;
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const ImGuiID popup = ImHashStr("##ComboPopup", 0, ImGui::GetID(id));
  // The list takes keys from the frame after it opened: the Space or Enter that opened it is
  // still pressed in this one.
  const bool was_open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None);
  bool keyed = held && !was_open && closed_keys(popup, entries, value, list);
  ImGui::SetNextItemWidth(width);
  if (ImGui::BeginCombo(id, value.empty() ? empty_text : value.c_str())) {
    if (ImGui::IsWindowAppearing()) list.highlight = std::min(entry_of(entries, value), entries.size() - 1);
    list.open = true;
    if (was_open) keyed = list_keys(entries, value, list);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (ImGui::Selectable(entries[i].label.c_str(), i == list.highlight)) value = entries[i].value;
    }
    ImGui::EndCombo();
  }
  if (held || keyed)
    focus_ring(corner, ImVec2(corner.x + width, corner.y + ImGui::GetFrameHeight()), ring, reveal || keyed);
  return keyed;
}

}  // namespace ob::desktop
