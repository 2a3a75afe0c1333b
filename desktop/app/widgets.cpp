/*
 * Small building blocks on top of the toolkit: key tests, focus helpers, spacing, frames, labels,
 * links and buttons. Many work on the last item drawn or on the current window's internal state,
 * so they must be called right after the item they concern and in the same window. Wrapped labels
 * and links share one path: place_wrapped splits the text and reserves its space, ItemAdd
 * registers the box, and draw_lines draws it. ContentWidth and Frame change the window's layout
 * for as long as they live.
 */
#include "app/widgets.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "app/fonts.h"
#include "app/plain_text.h"
#include "app/styled_text.h"
#include "imgui_internal.h"
#include "text/utf8.h"

namespace ob::desktop {

bool enter_pressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

bool key_pressed(ImGuiKey key) {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), /*repeat=*/true);
}

// Selects the whole text when the keyboard brought the focus here, not when a click did, which
// places the cursor. `asked` also covers a box that was already being edited: it is active but was
// not activated on this frame.
void select_all_when_focused_by_keys(bool asked) {
  const bool by_keys =
      ImGui::IsItemActivated() && ImGui::GetCurrentContext()->ActiveIdSource == ImGuiInputSource_Nav;
  const bool kept = asked && ImGui::IsItemActive();
  if (!by_keys && !kept) return;
  if (ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetItemID())) state->SelectAll();
}

bool text_box_in_use() {
  const ImGuiContext& gui = *ImGui::GetCurrentContext();
  // The toolkit's text state keeps the id of the last box edited after that box is left, so it
  // counts only while it is also the active item. The test for 0 rules out a match when neither is
  // set.
  return gui.ActiveId != 0 && gui.InputTextState.ID == gui.ActiveId;
}

// True only when this call ended the editing, so a caller can tell it from Escape pressed
// elsewhere.
bool leave_on_escape(bool escape) {
  if (!escape || !ImGui::IsItemActive()) return false;
  ImGui::ClearActiveID();
  return true;
}

void focus_ring(ImVec2 min, ImVec2 max, ImU32 colour, bool reveal) {
  constexpr float kThickness = 2.0f;
  constexpr float kGap = kFocusRingReach - kThickness;
  // The corner radius grows by the gap too, so the ring stays parallel to the widget's rounded
  // corners.
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - kGap, min.y - kGap), ImVec2(max.x + kGap, max.y + kGap),
                                      colour, ImGui::GetStyle().FrameRounding + kGap, 0, kThickness);
  if (!reveal) return;
  const ImRect ring(min.x - kFocusRingReach, min.y - kFocusRingReach, max.x + kFocusRingReach,
                    max.y + kFocusRingReach);
  // Scrolls to the ring's full reach rather than to the widget, or the window's edge could cut the
  // ring off.
  ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ring, ImGuiScrollFlags_KeepVisibleEdgeY);
}

bool next_cell() {
  const bool visible = ImGui::TableNextColumn();
  // The toolkit starts a cell at the row's text baseline, which lowers text beside a framed widget
  // in an earlier cell. Zero puts it at the cell's top.
  ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
  return visible;
}

// Moves the cursor without making an item, so no item spacing is added and the last item stays the
// same.
void add_space(float points) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->DC.CursorPos.y += points;
  // Without this, space at the end of a group or window would not count in its size.
  window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

// Moves the current window's right edge until the object is destroyed. Nested ones must end in
// reverse order, with the same window current, or the wrong edge is put back.
ContentWidth::ContentWidth(float right_x) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  saved_content_max_ = window->ContentRegionRect.Max.x;
  saved_work_max_ = window->WorkRect.Max.x;
  // Both are set: same_line_if_room goes by WorkRect, the toolkit's content region calls by
  // ContentRegionRect.
  window->ContentRegionRect.Max.x = right_x;
  window->WorkRect.Max.x = right_x;
}

ContentWidth::~ContentWidth() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->ContentRegionRect.Max.x = saved_content_max_;
  window->WorkRect.Max.x = saved_work_max_;
}

FrameStyle card_frame(const Palette& palette) {
  return FrameStyle{palette.card, palette.border, 1.0f, 16.0f, 16.0f, 16.0f, 16.0f, 10.0f};
}

// The background needs the content's height, known only at the end. So the content is drawn in
// channel 1 and the destructor fills channel 0, which lies behind it. The inner group measures the
// content, the outer one makes the whole frame a single item. With 400 available, a card's content
// is 368 wide.
Frame::Frame(const FrameStyle& style) : style_(style) {
  ImDrawList* draw_list = ImGui::GetWindowDrawList();
  start_ = ImGui::GetCursorScreenPos();
  // A region narrower than the two margins would otherwise give the content a negative width.
  width_ = std::max(ImGui::GetContentRegionAvail().x, style.margin_left + style.margin_right);
  splitter_.Split(draw_list, 2);
  splitter_.SetCurrentChannel(draw_list, 1);
  ImGui::BeginGroup();
  ImGui::SetCursorScreenPos(ImVec2(start_.x + style.margin_left, start_.y + style.margin_top));
  ImGui::BeginGroup();
  content_width_.emplace(start_.x + width_ - style.margin_right);
}

// Undoes the constructor in reverse, so every group or window opened inside the frame must be
// closed by now.
Frame::~Frame() {
  content_width_.reset();
  ImGui::EndGroup();
  const float inner_bottom = std::max(ImGui::GetItemRectMax().y, start_.y + style_.margin_top);
  // Goes back to the content's very bottom, dropping the item spacing, so that the Dummy adds the
  // bottom margin alone and stretches the outer group to the full width.
  ImGui::SetCursorScreenPos(ImVec2(start_.x, inner_bottom));
  ImGui::Dummy(ImVec2(width_, style_.margin_bottom));
  ImGui::EndGroup();
  const ImVec2 end(start_.x + width_, inner_bottom + style_.margin_bottom);
  ImDrawList* draw_list = ImGui::GetWindowDrawList();
  splitter_.SetCurrentChannel(draw_list, 0);
  draw_list->AddRectFilled(start_, end, style_.fill, style_.rounding);
  if (style_.stroke_width > 0.0f) {
    // The stroke lies inside the frame's rectangle.
    const float half = style_.stroke_width * 0.5f;
    draw_list->AddRect(ImVec2(start_.x + half, start_.y + half), ImVec2(end.x - half, end.y - half),
                       style_.stroke, style_.rounding, 0, style_.stroke_width);
  }
  splitter_.Merge(draw_list);
}

std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string upper;
  // The root locale makes the result independent of the computer's language; Turkish rules would
  // turn "i" into a dotted capital. The text may grow, as "ß" becomes "SS".
  unicode.toUpper(icu::Locale::getRoot()).toUTF8String(upper);
  return upper;
}

void label(std::string_view text, ImFont* font, ImU32 colour) {
  const std::string plain = plain_text(text);
  ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  // Takes the text as it is, so a per cent sign is not read as a format.
  ImGui::TextUnformatted(plain.data(), plain.data() + plain.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

namespace {

// Text wrapped at the region's end, placed as one item: its lines and their box.
struct WrappedText {
  // Views into the text given to place_wrapped, which must outlive them; the callers therefore
  // keep the plain text in a named string.
  std::vector<std::string_view> lines;
  ImRect box;
};

// Reserves the space but registers no item; the caller does that with its own id. Lines follow
// each other at the font size, so three lines at 14 are 42 high.
WrappedText place_wrapped(std::string_view text, ImFont* font) {
  WrappedText placed;
  placed.lines = wrapped_lines(text, font, std::max(ImGui::GetContentRegionAvail().x, 1.0f));
  float width = 0.0f;
  for (std::string_view line : placed.lines) {
    width = std::max(
        width, font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x);
  }
  // Read before ItemSize, which moves the cursor on.
  const ImVec2 pos = ImGui::GetCurrentWindow()->DC.CursorPos;
  const ImVec2 size(width, font->FontSize * static_cast<float>(placed.lines.size()));
  placed.box = ImRect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  ImGui::ItemSize(size);
  return placed;
}

void draw_lines(const WrappedText& placed, ImFont* font, ImU32 colour) {
  ImDrawList* draw_list = ImGui::GetWindowDrawList();
  ImVec2 at = placed.box.Min;
  for (std::string_view line : placed.lines) {
    draw_list->AddText(font, font->FontSize, at, colour, line.data(), line.data() + line.size());
    at.y += font->FontSize;
  }
}

}  // namespace

void wrapped_label(std::string_view text, ImFont* font, ImU32 colour) {
  const std::string plain = plain_text(text);
  const WrappedText placed = place_wrapped(plain, font);
  // ItemAdd is false for a box scrolled out of sight. Its space is already reserved, so the layout
  // stays the same.
  if (ImGui::ItemAdd(placed.box, 0)) draw_lines(placed, font, colour);
}

void label(std::string_view text, ImFont* font) {
  label(text, font, ImGui::GetColorU32(ImGuiCol_Text));
}

void wrapped_label(std::string_view text, ImFont* font) {
  wrapped_label(text, font, ImGui::GetColorU32(ImGuiCol_Text));
}

void section_heading(ImU32 colour, std::string_view text) {
  label(upper_case(text), font(FontFamily::Bold, 11.5f), colour);
}

// The id comes from the text unless one is given, so two links with the same text in one window
// need different ids. The whole box reacts to the mouse, including the blank beside a short line.
bool link(std::string_view text, ImFont* font, ImU32 colour, std::string_view id) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const std::string_view id_text = id.empty() ? text : id;
  const ImGuiID item_id = window->GetID(id_text.data(), id_text.data() + id_text.size());
  // A link longer than the region wraps at its end, word by word.
  const std::string plain = plain_text(text);
  const WrappedText placed = place_wrapped(plain, font);
  if (!ImGui::ItemAdd(placed.box, item_id)) return false;
  bool hovered = false;
  bool held = false;
  const bool clicked = ImGui::ButtonBehavior(placed.box, item_id, &hovered, &held);
  draw_lines(placed, font, colour);
  if (hovered) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    float line_top = placed.box.Min.y;
    for (std::string_view line : placed.lines) {
      const float width =
          font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
      // Half a pixel past a whole one keeps the one-point line sharp: a line top of 100 and an
      // ascent of 11.3 give 113.5.
      const float underline = std::floor(line_top + font->Ascent + 2.0f) + 0.5f;
      window->DrawList->AddLine(ImVec2(placed.box.Min.x, underline),
                                ImVec2(placed.box.Min.x + width, underline), colour, 1.0f);
      line_top += font->FontSize;
    }
  }
  return clicked;
}

// Returns the text unchanged when it fits. When not even one character fits before the ellipsis,
// the ellipsis is returned alone, even if it is wider than `width`.
std::string elided(std::string_view text, ImFont* font, float width) {
  const auto width_of = [&](std::string_view part) {
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, part.data(), part.data() + part.size()).x;
  };
  if (width_of(text) <= width) return std::string(text);
  const std::string_view ellipsis = "\u2026";
  const float room = width - width_of(ellipsis);
  std::size_t keep = 0;  // bytes of whole characters that fit before the ellipsis
  for (std::size_t next = 0; next < text.size();) {
    next += text::utf8_sequence_length(static_cast<unsigned char>(text[next]));
    // The size test comes first: a character cut short at the text's end would carry `next` past
    // it.
    if (next > text.size() || width_of(text.substr(0, next)) > room) break;
    keep = next;
  }
  return std::string(text.substr(0, keep)) + std::string(ellipsis);
}

// Compares with the right edge before moving: a last item ending at 300, a gap of 8 and a width of
// 100 need an edge at 408 or beyond. If false, the cursor stays on the new line.
bool same_line_if_room(float width) {
  const float needed = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width;
  if (needed > ImGui::GetCurrentWindow()->WorkRect.Max.x) return false;
  ImGui::SameLine();
  return true;
}

namespace {
bool hover_texts_held = false;  // only the window's thread draws
}  // namespace

void hold_hover_texts() {
  hover_texts_held = true;
}

void hover_text(std::string_view text, ImGuiHoveredFlags flags) {
  const ImVec2 moved = ImGui::GetIO().MouseDelta;
  // Tested before the hover, so the first call after the mouse moves ends the hold, whichever item
  // it is for.
  if (moved.x != 0.0f || moved.y != 0.0f) hover_texts_held = false;
  if (hover_texts_held || !ImGui::IsItemHovered(flags)) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

bool button(const char* text, float min_width, float min_height) {
  // The last argument leaves out what follows "##", so an id suffix does not widen the button.
  const ImVec2 text_size = ImGui::CalcTextSize(text, nullptr, true);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float width = std::max(text_size.x + style.FramePadding.x * 2.0f, min_width);
  const float height = std::max({text_size.y + style.FramePadding.y * 2.0f, min_height, kInteractiveHeight});
  return ImGui::Button(text, ImVec2(width, height));
}

void spinner(float size, ImU32 colour) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  // The Dummy has reserved the square by now, so a spinner out of sight still takes its place.
  if (!ImGui::IsItemVisible()) return;
  // The inset keeps the 2.5-point stroke inside the square: at size 20 the radius is 8 and the
  // stroke reaches 9.25 of 10.
  const float radius = size * 0.5f - 2.0f;
  const ImVec2 centre(pos.x + size * 0.5f, pos.y + size * 0.5f);
  // Six radians a second, about one turn a second, taken from the clock so that the speed does not
  // depend on the frame rate.
  const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
  ImDrawList* draw_list = ImGui::GetWindowDrawList();
  draw_list->PathArcTo(centre, radius, start, start + IM_PI * 1.5f, 24);
  draw_list->PathStroke(colour, 0, 2.5f);
}

}  // namespace ob::desktop
