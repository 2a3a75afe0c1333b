#pragma once
// A drop-down list as a desktop form has it. A click opens its list. From the keyboard, once it
// holds the focus, Up and Down step its value, a letter moves it to the next entry that starts
// with that letter, and Space or Enter open its list; in the open list, Up, Down and the letters
// move the highlight, Space, Enter and Tab choose the highlighted entry, and Escape closes it
// unchanged.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "imgui.h"

namespace ob::desktop {

struct DropDownEntry {
  std::string label;  // as the list shows it
  std::string value;  // the value text it gives
};

// The open list of the page (one at a time): the entry its keys highlight.
struct ListState {
  bool open = false;
  std::size_t highlight = 0;
};

// The entry a typed letter moves to: the first after `from` (round the end, `from` itself last)
// whose label starts with that letter, whatever its case; `from` when none does. With `from` past
// the end, the search starts at the first entry.
std::size_t entry_for_letter(std::span<const DropDownEntry> entries, std::size_t from, char32_t letter);

// The entry `value` gives, or the entries' count when none does.
std::size_t entry_of(std::span<const DropDownEntry> entries, const std::string& value);

// Draws the drop-down `width` wide, editing `value`; closed, it shows the value, or `empty_text`
// when the value is empty. `held`: it holds the keyboard focus, drawn with a ring in `ring`;
// `reveal`: it has just taken the focus. Taking the focus, or a key acting on it, brings it into
// view, so that its ring and the list it opens are on screen. True when the keyboard acted on it.
bool drop_down(const char* id, std::span<const DropDownEntry> entries, const char* empty_text,
               std::string& value, float width, bool held, bool reveal, ListState& list, ImU32 ring);

}  // namespace ob::desktop
