/*
 * Draws the bar as one row, left to right: the product name, the ask box with its button, then the
 * theme and About buttons against the right edge. Each part continues the line of the part before
 * it, so their order in top_bar matters, and they share the row's top, read before anything is
 * drawn. Clicks change the App directly or go through open_home, submit_question and switch_theme.
 * The text of the About window is laid out here too.
 */
#include "app/top_bar.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <utility>

#include "app/fonts.h"
#include "app/navigation.h"
#include "app/program_names.h"
#include "app/question_flow.h"
#include "app/widgets.h"
#include "imgui.h"
#include "imgui_stdlib.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

constexpr float kMarginDown = 9.0f;
constexpr float kProductEm = 19.0f;
constexpr const char* kMakerAddress = "https://ombrix.example";

// Follows the height rule of button() in the widgets, so that centring uses the height really
// drawn: a 14-point font with 5 above and below makes 24, raised to 26.
float button_height() {
  return std::max(
      font(FontFamily::Proportional, kButtonEm)->FontSize + ImGui::GetStyle().FramePadding.y * 2.0f,
      kInteractiveHeight);
}

float row_height() {
  // The ask box (body text, 5 points above and below) has its place in the row.
  const float ask_box = font(FontFamily::Proportional, kBodyEm)->FontSize + 10.0f;
  return std::max({ask_box, button_height(), font(FontFamily::Bold, kProductEm)->FontSize});
}

// Places the next item of the row so that an item `height` tall is centred in the row.
void centre_in_row(float row_top, float height) {
  // row_top is in window coordinates, as SetCursorPosY expects. SameLine sets the cursor's height
  // again, so this has to come after it for each item.
  ImGui::SetCursorPosY(row_top + (row_height() - height) * 0.5f);
}

void product_name(App& app, const Palette& palette, float row_top) {
  ImFont* bold = font(FontFamily::Bold, kProductEm);
  centre_in_row(row_top, bold->FontSize);
  if (link("OMBRIX", bold, palette.accent)) {
    open_home(app);
    app.ask_prefill.reset();
  }
  hover_text("Home");
}

// The ask box and its button; Enter in the box or the button submits the question.
void ask_box(App& app, float row_top) {
  ImGui::SameLine(0.0f, 10.0f);
  // Leaves 190 free for the buttons at the right edge, and 70 of its own width for the gap and the
  // Ask button: with 600 available, width is 410 and the box 340. The box never gets narrower than
  // 90.
  const float width = std::max(ImGui::GetContentRegionAvail().x - 190.0f, 160.0f);
  constexpr float kPaddingAcross = 8.0f;
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  ImGui::PushFont(body);
  // The 5 above and below make the box as high as the font size plus 10, which the centring and
  // row_height count on.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(kPaddingAcross, 5.0f));
  centre_in_row(row_top, ImGui::GetFontSize() + 10.0f);
  const float box_width = width - 70.0f;
  ImGui::SetNextItemWidth(box_width);
  // The request is cleared as it is read, or the box would take the focus again on every frame.
  const bool asked = std::exchange(app.focus_ask, false);
  if (asked) ImGui::SetKeyboardFocusHere();
  // The hint ends in "…" where the box is too narrow for it, rather than cut by its edge.
  const std::string hint = elided(kAskHint, body, box_width - 2.0f * kPaddingAcross);
  ImGui::InputTextWithHint("##ask", hint.c_str(), &app.ask_text);
  // This call and the next two look at the last item, so nothing may be drawn between the box and
  // them.
  select_all_when_focused_by_keys(asked);
  leave_on_escape(app.escape_in_box);
  // A single-line box gives up the focus on Enter. Losing it by a click elsewhere does not count,
  // as Enter is not pressed then.
  const bool entered = ImGui::IsItemDeactivated() && enter_pressed();
  ImGui::PopStyleVar();
  ImGui::PopFont();
  ImGui::SameLine();
  ImGui::PushFont(font(FontFamily::Proportional, kButtonEm));
  centre_in_row(row_top, button_height());
  // Text of white space alone counts as empty and greys the button out.
  ImGui::BeginDisabled(text::trim_white_space(app.ask_text).empty());
  const bool clicked = button("Ask");
  ImGui::EndDisabled();
  ImGui::PopFont();
  if (clicked || entered) submit_question(app);
}

// Matches the width button() gives a text when no larger minimum is asked for. It measures in the
// button font itself, whichever font is pushed.
float text_button_width(const char* text) {
  ImFont* button_font = font(FontFamily::Proportional, kButtonEm);
  return button_font->CalcTextSizeA(button_font->FontSize, FLT_MAX, 0.0f, text).x +
         ImGui::GetStyle().FramePadding.x * 2.0f;
}

void theme_switch(App& app, float row_top) {
  const char* theme_text = theme_button_text(app.dark);
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  ImGui::PushFont(font(FontFamily::Proportional, kButtonEm));
  // Starts the pair so that About ends at the right edge: with widths of 70 and 60, a gap of 8 and
  // the edge at 1000, the theme button starts at 862.
  ImGui::SameLine(right - text_button_width("About") - spacing - text_button_width(theme_text));
  centre_in_row(row_top, button_height());
  const bool switched = button(theme_text);
  hover_text("Switch theme");
  ImGui::SameLine();
  centre_in_row(row_top, button_height());
  if (button("About")) app.about_open = true;
  ImGui::PopFont();
  // Switching waits until both buttons are drawn, so they appear in the same style within the
  // frame.
  if (switched) switch_theme(app);
}

}  // namespace

float top_bar_height() {
  return row_height() + 2.0f * kMarginDown;
}

void top_bar(App& app, const Palette& palette) {
  const float row_top = ImGui::GetCursorPosY();
  product_name(app, palette, row_top);
  ask_box(app, row_top);
  theme_switch(app, row_top);
}

const char* theme_button_text(bool dark) {
  return dark ? "\u2600 Light" : "\u263E Dark";
}

void switch_theme(App& app) {
  app.dark = !app.dark;
  apply_theme(app.dark);
  rerender_figures(app);
}

// A single model is described by its topics and version, any other number by totals alone; an
// empty index gives "0 models, 0 capabilities."
std::string about_counts_line(const std::vector<IndexModel>& index) {
  std::size_t capabilities = 0;
  for (const IndexModel& model : index) {
    for (const IndexTopic& topic : model.topics) capabilities += topic.caps.size();
  }
  if (index.size() == 1) {
    return std::to_string(capabilities) + " capabilities in " + std::to_string(index[0].topics.size()) +
           " topics (model version " + index[0].version + "). The app with every OMBRIX model is at " +
           kMakerAddress + ".";
  }
  return std::to_string(index.size()) + " models, " + std::to_string(capabilities) + " capabilities.";
}

// Lines given no colour of their own take the current style's text colour, so they follow the
// theme without using the palette.
void about_contents(const Palette& palette) {
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  ImFont* small = font(FontFamily::Proportional, kSmallEm);
  wrapped_label(display_name(), font(FontFamily::Bold, 24.0f), palette.accent);
  label(std::string("Version ") + kProgramVersion, body);
  wrapped_label(about_counts_line(model_index()), body);
  add_space(6.0f);
  wrapped_label("Everything is computed on this computer. The app makes no network connection.", body);
  add_space(6.0f);
  wrapped_label(
      // A separator stays at the end of its line: no blank before it.
      "Keyboard: Ctrl+K search\u00A0\u00B7 Ctrl+L ask\u00A0\u00B7 Tab next input, on to Compute\u00A0\u00B7 "
      "\u2191 \u2193 a letter or Space choose in a list\u00A0\u00B7 Enter compute\u00A0\u00B7 \u2191 \u2193 "
      "choose a search result\u00A0\u00B7 PageUp PageDown "
      "scroll\u00A0\u00B7 Esc clear the search, close About",
      small);
  add_space(6.0f);
  wrapped_label(std::string(kMakerAddress) + " \u00B7 hello@ombrix.example \u00B7 support@ombrix.example",
                small);
  wrapped_label(
      "Made by OMBRIX. The program is licensed under the OMBRIX licence; the DejaVu fonts under the "
      "Bitstream Vera "
      "and Arev font licence.",
      small, palette.muted);
}

}  // namespace ob::desktop
