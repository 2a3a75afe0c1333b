/*
 * Draws a computation's outcome with ImGui and prepares the texts it shows. A result that is not
 * solved gives a headline and a message; a solved one gives a framed row per output, then the
 * heading, the assumptions and the time. On its way to the screen a row's value text has its
 * complex numbers made unbreakable, is cut when too long and is fitted to the line width. The
 * exact text goes separately to the tooltip and the clipboard, so a shortened display loses no
 * digits there.
 */
#include "app/answer_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/fonts.h"
#include "app/styled_text.h"
#include "app/widgets.h"
#include "imgui.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

constexpr std::size_t kDisplayedValueLimit = 1500;
constexpr float kValueEm = 19.0f;

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += separator;
    text += items[i];
  }
  return text;
}

// The imaginary part after a complex number's sign: a number written with an "i" at its end
// ("0.866025i", "1.5e-07i", "infi"), up to the end of the text or of a list's entry.
bool is_imaginary_part(std::string_view rest) {
  // Without a delimiter find_first_of gives npos, which min turns into the text's length. For
  // "0.866025i, 2" the part tested is "0.866025i".
  const std::size_t end = std::min(rest.find_first_of(" ,;])"), rest.size());
  const std::string_view part = rest.substr(0, end);
  if (part.size() < 2 || part.back() != 'i') return false;
  const char first = part.front();
  // A leading i or n lets "infi" and "nani" count as numbers.
  return (first >= '0' && first <= '9') || first == '.' || first == 'i' || first == 'n';
}

// The blanks around the sign of a complex number's imaginary part ("-0.5 + 0.866025i") become
// no-break spaces: lines break at blanks, and a complex number reads as one value.
std::string complex_numbers_whole(std::string_view text) {
  constexpr std::string_view kNoBreak = "\u00A0";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The bounds on i come first because they make the reads at i - 1 to i + 2 valid. In "-0.5 +
    // 0.866025i" the test holds at index 4, and the loop resumes at index 7, the first digit of
    // the imaginary part. A blank that follows a comma separates list entries and stays breakable.
    const bool sign = i > 0 && i + 3 < text.size() && text[i] == ' ' &&
                      (text[i + 1] == '+' || text[i + 1] == '-') && text[i + 2] == ' ' &&
                      text[i - 1] != ' ' && text[i - 1] != ',' && is_imaginary_part(text.substr(i + 3));
    if (!sign) {
      out += text[i++];
      continue;
    }
    out += kNoBreak;
    out += text[i + 1];
    out += kNoBreak;
    i += 3;
  }
  return out;
}

void copy_button(const ResultRow& row) {
  if (ImGui::SmallButton("Copy")) ImGui::SetClipboardText(copy_text(row).c_str());
  hover_text("Copy every digit");
}

void output_row(const ResultRow& row, const Palette& palette) {
  const float available = ImGui::GetContentRegionAvail().x;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const std::string value = displayed_value(row.value_text);
  const std::string unit = row.unit.empty() ? std::string() : " " + row.unit;
  ImFont* mono = font(FontFamily::Monospace, 17.0f);
  const float wrap_width = available - 60.0f;
  const TextRun runs[] = {
      {row.symbol, mono, palette.accent},
      {" = ", mono, palette.muted},
      value_run(value, palette.text, wrap_width),
      {unit, font(FontFamily::Proportional, 16.0f), palette.text},
  };
  styled_label(runs, wrap_width);
  hover_text(row.exact_text);
  // Read before the Copy button is drawn, since ImGui reports the rectangle of the latest item.
  const float line_bottom = ImGui::GetItemRectMax().y;
  // The Copy button at the right end of the first line.
  const float copy_width = ImGui::CalcTextSize("Copy").x + ImGui::GetStyle().FramePadding.x * 2.0f;
  ImGui::SetCursorScreenPos(ImVec2(start.x + available - copy_width, start.y));
  copy_button(row);
  const float bottom = std::max(line_bottom, ImGui::GetItemRectMax().y);
  // Drawing the button moved the cursor back up to the first line, so it is set below the lower of
  // value and button; otherwise the next text could overlap a wrapped value.
  ImGui::SetCursorScreenPos(ImVec2(start.x, bottom + ImGui::GetStyle().ItemSpacing.y));
  if (!row.meaning.empty())
    wrapped_label(row.meaning, font(FontFamily::Proportional, kSmallEm), palette.muted);
}

}  // namespace

const char* outcome_headline(std::string_view outcome) {
  if (outcome == "SOLVED") return "Answer";
  if (outcome == "NO_SOLUTION") return "No admissible answer";
  if (outcome == "UNRECOGNIZED_FORMAT") return "Not understood";
  if (outcome == "AMBIGUOUS") return "More than one reading";
  if (outcome == "OUT_OF_SCOPE") return "Outside this model";
  if (outcome == "MISSING_INPUT") return "A value is missing";
  if (outcome == "INVALID_INPUT") return "An input cannot be used";
  return "Not computed";
}

std::string elapsed_text(double milliseconds) {
  // NaN fails both comparisons below and would be left to printf's own spelling.
  if (std::isnan(milliseconds)) return "NaN ms";
  // The format is chosen before rounding, so 0.999 shows as "1.00 ms" and 99.96 as "100.0 ms".
  const char* format = milliseconds < 1.0 ? "%.2f ms" : milliseconds < 100.0 ? "%.1f ms" : "%.0f ms";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, milliseconds);
  return buffer;
}

std::string copy_text(const ResultRow& row) {
  return row.unit.empty() ? row.exact_text : row.exact_text + " " + row.unit;
}

// Both the limit and the cut count code points, and the byte offset keeps the cut from splitting a
// UTF-8 sequence. A no-break space replaces one blank by one code point, so joining complex
// numbers first does not change the length measured.
std::string displayed_value(std::string_view value_text) {
  const std::string whole = complex_numbers_whole(value_text);
  if (text::code_point_count(whole) <= kDisplayedValueLimit) return whole;
  return whole.substr(0, text::byte_offset_of_char(whole, kDisplayedValueLimit)) + " \u2026";
}

TextRun value_run(std::string_view shown_value, ImU32 colour, float wrap_width) {
  ImFont* bold = font(FontFamily::Bold, kValueEm);
  // Scales the font's actual size by the ratio of the two nominal sizes, so the lower bound is in
  // the same unit as FontSize.
  const float least = bold->FontSize * kSmallEm / kValueEm;
  return {
      shown_value, bold, colour, RunPlace::Baseline, size_fitting_words(shown_value, bold, wrap_width, least),
      true};
}

void answer_card(const ComputeResult& result, const Palette& palette) {
  label(outcome_headline(result.outcome), font(FontFamily::Bold, 17.0f),
        result.solved ? palette.good : palette.bad);
  if (!result.solved) {
    wrapped_label(result.message, font(FontFamily::Proportional, kBodyEm));
    return;
  }
  const FrameStyle inset{palette.inset, 0, 0.0f, 12.0f, 12.0f, 8.0f, 8.0f, 8.0f};
  for (const ResultRow& row : result.rows) {
    // Each row has a button labelled "Copy"; the row's address keeps their ImGui IDs apart.
    ImGui::PushID(&row);
    {
      // The inner block destroys the frame before the ID is popped and the gap is added.
      Frame frame(inset);
      output_row(row, palette);
    }
    ImGui::PopID();
    add_space(2.0f);
  }
  ImFont* small = font(FontFamily::Proportional, kSmallEm);
  if (!result.heading.empty()) wrapped_label(result.heading, small, palette.muted);
  if (!result.assumptions.empty()) {
    wrapped_label("Assumes: " + joined(result.assumptions, "; "), small, palette.muted);
  }
  label("Computed in " + elapsed_text(result.elapsed_ms) + " on this computer.", small, palette.muted);
}

void explanation_card(const std::string& explanation) {
  label("What this means", font(FontFamily::Bold, 17.0f));
  wrapped_label(explanation, font(FontFamily::Proportional, kBodyEm));
}

}  // namespace ob::desktop
