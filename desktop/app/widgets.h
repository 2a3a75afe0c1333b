#pragma once
// Small building blocks the pages share: framed regions (cards, insets), spaces, labels in a
// font and colour, links, hover texts, the busy spinner, and the width a region's contents keep.

#include <optional>
#include <string>
#include <string_view>

#include "app/theme.h"
#include "imgui.h"

namespace ob::desktop {

// Moves to the next cell of the current table. A cell's contents stand from its top, like a
// column of their own: text is not lowered to the baseline of framed widgets in other cells.
bool next_cell();

// An Enter key press in this frame's input (auto-repeats of a held key included).
bool enter_pressed();

// A press of the key in this frame's input (auto-repeats of a held key included).
bool key_pressed(ImGuiKey key);

// Call after a text box; `asked`: it asked for the keyboard focus in this frame. When the box has
// just taken the focus from the keyboard (Tab, Shift+Tab, Ctrl+K, a focus request), its whole
// text is selected, so that typing replaces it. The toolkit keeps the caret instead when the box
// is the one last edited (Tab on to Compute and back, Ctrl+K back into the search box), and
// activates nothing when the box asking is the one being edited (Ctrl+K twice in a row).
void select_all_when_focused_by_keys(bool asked);

// A text box is being edited (as of the GUI's last frame).
bool text_box_in_use();

// Call after a text box; `escape`: Escape was pressed while a text box was edited, taken out of the
// GUI's input (the GUI would put back the text the box had when it took the focus). When this box
// is the one edited, it gives up the typing focus with its text as typed; true then.
bool leave_on_escape(bool escape);

// How far the focus ring reaches out of its widget's rectangle.
inline constexpr float kFocusRingReach = 5.0f;

// The keyboard focus's ring around a widget's rectangle, in `colour`. With `reveal`, the region
// scrolls as little as it takes to show the ring whole, as it does for a text box that takes the
// focus.
void focus_ring(ImVec2 min, ImVec2 max, ImU32 colour, bool reveal);

// Vertical space below the last widget, in addition to the item spacing.
void add_space(float points);

// While alive, the current region's contents end at `right_x` (screen position): text wraps
// there and widgets that fill the width stop there.
class ContentWidth {
 public:
  explicit ContentWidth(float right_x);
  ~ContentWidth();
  ContentWidth(const ContentWidth&) = delete;
  ContentWidth& operator=(const ContentWidth&) = delete;

 private:
  float saved_content_max_;
  float saved_work_max_;
};

struct FrameStyle {
  ImU32 fill = 0;
  ImU32 stroke = 0;
  float stroke_width = 0.0f;  // 0: no stroke
  float margin_left = 0.0f;
  float margin_right = 0.0f;
  float margin_top = 0.0f;
  float margin_bottom = 0.0f;
  float rounding = 0.0f;
};

// The frame of every card: fill `card`, a 1-point stroke in `border`, 16 points inside, corners of 10.
FrameStyle card_frame(const Palette& palette);

// A framed region as wide as the space available. Its contents are drawn inside the margins
// while it is alive; the fill and stroke go behind them once their height is known.
class Frame {
 public:
  explicit Frame(const FrameStyle& style);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

 private:
  FrameStyle style_;
  ImVec2 start_;
  float width_;
  ImDrawListSplitter splitter_;
  std::optional<ContentWidth> content_width_;
};

// Unicode upper-casing with the full case mappings (ß becomes SS).
std::string upper_case(std::string_view text);

// Labels and links show a text as `plain_text` writes it: a script group's braces do not show.
void label(std::string_view text, ImFont* font, ImU32 colour);
// Wrapped at the end of the region.
void wrapped_label(std::string_view text, ImFont* font, ImU32 colour);
// The label in the default text colour.
void label(std::string_view text, ImFont* font);
void wrapped_label(std::string_view text, ImFont* font);

// A heading over a section: the text upper-cased, bold at 11.5 points, in `colour`.
void section_heading(ImU32 colour, std::string_view text);

// Text that acts as a link, wrapped at the region's end; true when clicked in this frame. `id`
// tells links with one text apart.
bool link(std::string_view text, ImFont* font, ImU32 colour, std::string_view id = {});

// The text as it fits in `width` in the font: whole, or cut before a character and ended with "…".
std::string elided(std::string_view text, ImFont* font, float width);

// In a row that wraps: keeps the next widget, `width` wide, on the last widget's line when it fits
// before the region's end, else lets it start a new line. True when it stays on the line.
bool same_line_if_room(float width);

// The hover text of the last widget.
void hover_text(std::string_view text, ImGuiHoveredFlags flags = 0);
// Hover texts wait until the pointer next moves: the page is about to move under a still pointer
// (Compute brings its answer into view), and a text nobody pointed at would cover the value it
// explains.
void hold_hover_texts();

// A button at least `min_width` wide and `min_height` (at least the interactive height) tall.
bool button(const char* text, float min_width = 0.0f, float min_height = 0.0f);

// The busy indicator: a turning arc, `size` points wide and high.
void spinner(float size, ImU32 colour);

}  // namespace ob::desktop
