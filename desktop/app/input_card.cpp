#include "app/input_card.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/drop_down.h"
#include "app/fonts.h"
#include "app/pasted_text.h"
#include "app/widgets.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_stdlib.h"

namespace ob::desktop {
namespace {

constexpr const char* kDefaultChoice = "\u2014 default \u2014";
constexpr const char* kChooseChoice = "\u2014 choose \u2014";
const std::vector<std::string> kBooleanChoices = {"true", "false"};

bool has_physical_unit(const InputField& field) {
  return !field.kind_unit.empty() && field.kind_unit != "1";
}

std::string symbol_and_meaning(const InputField& field) {
  return field.symbol + " \u2014 " + field.meaning;
}

// A text box's inner margin, made taller when the body text would leave it below the
// interactive height.
ImVec2 text_box_padding(float across, float down) {
  const float needed = (kInteractiveHeight - ImGui::GetFontSize()) * 0.5f;
  return ImVec2(across, std::max(down, needed));
}

// How a text box gave up the typing focus in this frame, if it did by a key.
enum class BoxLeft { No, ByEnter, ByEscape };

// A text box that reports Enter and Escape (`escape`: pressed while a box is edited). A paste into
// it takes `paste_separators` for its tabs and line breaks.
BoxLeft text_box(const char* id, std::string& text, const char* hint, float width, bool take_focus,
                 bool escape, const PasteSeparators& paste_separators) {
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, text_box_padding(6.0f, 4.0f));
  ImGui::SetNextItemWidth(width);
  if (take_focus) ImGui::SetKeyboardFocusHere();
  const PasteSeparator separator(paste_separators);
  if (hint != nullptr) {
    ImGui::InputTextWithHint(id, hint, &text);
  } else {
    ImGui::InputText(id, &text);
  }
  select_all_when_focused_by_keys(take_focus);
  ImGui::PopStyleVar();
  if (leave_on_escape(escape)) return BoxLeft::ByEscape;
  return ImGui::IsItemDeactivated() && enter_pressed() ? BoxLeft::ByEnter : BoxLeft::No;
}

// The box just drawn: the card's place stays with it when a key made it give up the typing focus,
// and its Enter computes.
void add_text_box(BoxLeft left, TabOrder& order, bool& compute) {
  order.add_box(left != BoxLeft::No);
  compute = compute || left == BoxLeft::ByEnter;
}

// A choice's drop-down: "— default —" first for an optional input, then the choices.
void choice_list(const std::vector<std::string>& choices, bool required, std::string& value, float width,
                 TabOrder& order, const Palette& palette) {
  std::vector<DropDownEntry> entries;
  if (!required) entries.push_back({kDefaultChoice, ""});
  for (const std::string& choice : choices) entries.push_back({choice, choice});
  const bool held = order.choice_held();
  order.add_choice(drop_down("##choice", entries, required ? kChooseChoice : kDefaultChoice, value, width,
                             held, held && order.reveals(), order.list(), palette.accent));
}

void input_label(const InputField& field, const Palette& palette) {
  label(field.symbol, font(FontFamily::Monospace, kMonospaceEm), palette.accent);
  ImGui::SameLine();
  std::string meaning = field.required ? field.meaning : field.meaning + " (optional)";
  wrapped_label(meaning, font(FontFamily::Proportional, kSmallEm), palette.muted);
}

void input_editor(InputField& field, const std::optional<std::string>& focus, bool escape, TabOrder& order,
                  const Palette& palette, bool& compute) {
  const float unit_width = has_physical_unit(field) ? 96.0f : 0.0f;
  const float editor_width = std::max(ImGui::GetContentRegionAvail().x - unit_width - 8.0f, 60.0f);
  if (field.type == "boolean") {
    choice_list(kBooleanChoices, field.required, field.value, editor_width, order, palette);
  } else if (field.type == "choice") {
    choice_list(field.choices, field.required, field.value, editor_width, order, palette);
  } else {
    const char* hint = field.type == "vector"   ? "e.g. 1, 2, 3"
                       : field.type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                       : !field.required        ? "leave empty for the default"
                                                : nullptr;
    const bool take_focus = (focus.has_value() && *focus == field.symbol) || order.box_takes_focus();
    const PasteSeparators& separators = field.type == "matrix"   ? kMatrixSeparator
                                        : field.type == "vector" ? kListSeparator
                                                                 : kBlankSeparator;
    add_text_box(text_box("##value", field.value, hint, editor_width, take_focus, escape, separators), order,
                 compute);
  }
  if (unit_width == 0.0f) return;
  ImGui::SameLine();
  add_text_box(text_box("##unit", field.unit, nullptr, unit_width - 12.0f, order.box_takes_focus(), escape,
                        kBlankSeparator),
               order, compute);
  hover_text("Unit (any unit of the same kind, e.g. " + field.kind_unit + ")");
}

void target_row(const std::string& page_key, const std::vector<InputField>& fields,
                std::optional<std::string>& target) {
  label("Find", font(FontFamily::Bold, kBodyEm));
  ImGui::SameLine();
  std::string closed;
  if (target) {
    auto named =
        std::find_if(fields.begin(), fields.end(), [&](const InputField& f) { return f.symbol == *target; });
    closed = named != fields.end() ? symbol_and_meaning(*named) : *target;
  }
  ImGui::PushID(page_key.c_str());
  ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8.0f, 460.0f));
  if (ImGui::BeginCombo("##find", closed.c_str())) {
    for (const InputField& field : fields) {
      const bool selected = target == field.symbol;
      if (ImGui::Selectable(symbol_and_meaning(field).c_str(), selected) && !selected) target = field.symbol;
    }
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

// Compute, Reset, the spinner while busy and the offline note, in a row that wraps: each part
// that no longer fits starts a new line.
// `compute_held`: Compute holds the keyboard focus; `reveal`: it has just taken it.
void compute_row(bool busy, bool compute_held, bool reveal, const Palette& palette,
                 InputCardRequests& requests) {
  constexpr float kRowHeight = 30.0f;
  ImGui::PushFont(font(FontFamily::Bold, kButtonEm));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::PushStyleColor(ImGuiCol_Button, kComputeFill);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kComputeFill);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(196, 36, 94, 255));
  ImGui::BeginDisabled(busy);
  if (button("Compute", 110.0f, kRowHeight)) requests.compute = true;
  ImGui::EndDisabled();
  if (compute_held) {
    focus_ring(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), palette.accent, reveal);
    requests.focus = PlaceSpan{ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().y};
  }
  ImGui::PopStyleColor(4);
  ImGui::PopFont();
  hover_text("Enter", ImGuiHoveredFlags_AllowWhenDisabled);
  ImGui::PushFont(font(FontFamily::Proportional, kButtonEm));
  const float reset_width =
      std::max(80.0f, ImGui::CalcTextSize("Reset").x + 2.0f * ImGui::GetStyle().FramePadding.x);
  same_line_if_room(reset_width);
  float row_top = ImGui::GetCursorPosY();  // the line's top, whether Reset stays on it or starts one
  if (button("Reset", 80.0f, kRowHeight)) requests.back_to_example = true;
  ImGui::PopFont();
  hover_text("Back to the worked example");
  if (busy) {
    if (!same_line_if_room(kInteractiveHeight)) row_top = ImGui::GetCursorPosY();
    ImGui::SetCursorPosY(row_top + (kRowHeight - kInteractiveHeight) * 0.5f);
    spinner(kInteractiveHeight, palette.accent);
  }
  ImFont* small = font(FontFamily::Proportional, kSmallEm);
  constexpr std::string_view kOffline = "Runs on this computer, offline.";
  const float note_width =
      small->CalcTextSizeA(small->FontSize, FLT_MAX, 0.0f, kOffline.data(), kOffline.data() + kOffline.size())
          .x;
  if (same_line_if_room(note_width)) {  // centred on the buttons' line, not on their baseline
    ImGui::SetCursorPosY(row_top + (kRowHeight - small->FontSize) * 0.5f);
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
  }
  wrapped_label(kOffline, small, palette.muted);
}

}  // namespace

int input_columns(float available_width) {
  if (!(available_width >= 0.0f)) return 1;
  const int columns = static_cast<int>(std::floor(available_width / 330.0f));
  return std::clamp(columns, 1, 3);
}

void input_card(CapabilityForm& form, const std::string& page_key, bool busy,
                const std::optional<std::string>& focus, bool escape, CardFocus& keyboard,
                const Palette& palette, InputCardRequests& requests) {
  label("Compute", font(FontFamily::Bold, 17.0f));
  wrapped_label(form.chooses_target
                    ? "Choose the quantity to find, fill in the others (any unit of the right kind), then "
                      "press Compute."
                    : "Fill in the inputs (prefilled with a worked example), then press Compute.",
                font(FontFamily::Proportional, kSmallEm), palette.muted);
  add_space(6.0f);
  if (form.chooses_target) {
    target_row(page_key, form.fields, form.target);
    add_space(4.0f);
  }
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    if (!form.target || form.fields[i].symbol != *form.target) shown.push_back(i);
  }
  const int columns = input_columns(ImGui::GetContentRegionAvail().x);
  // An input's widgets are named apart from the row that holds them: a resize that moves a box to
  // another row (two columns to one) leaves it its name, and with it the typing focus and caret.
  const ImGuiID inputs_id = ImGui::GetID("##inputs");
  TabOrder order(keyboard);
  for (std::size_t first = 0; first < shown.size(); first += columns) {
    ImGui::PushID(static_cast<int>(first));
    if (ImGui::BeginTable("##inputs", columns, ImGuiTableFlags_SizingStretchSame)) {
      for (std::size_t i = first; i < std::min(first + columns, shown.size()); ++i) {
        next_cell();
        InputField& field = form.fields[shown[i]];
        ImGui::PushOverrideID(inputs_id);
        ImGui::PushID(static_cast<int>(shown[i]));
        ImGui::PushID(field.symbol.c_str());
        input_label(field, palette);
        input_editor(field, focus, escape, order, palette, requests.compute);
        ImGui::PopID();
        ImGui::PopID();
        ImGui::PopID();
      }
      ImGui::EndTable();
    }
    ImGui::PopID();
    add_space(4.0f);
  }
  add_space(6.0f);
  requests.focus = order.focus_span();
  order.take_tab();
  compute_row(busy, order.compute_held(), order.reveals(), palette, requests);
}

}  // namespace ob::desktop
