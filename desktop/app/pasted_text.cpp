#include "app/pasted_text.h"

#include "imgui.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

bool is_line_break(char c) {
  return c == '\n' || c == '\r';
}

bool is_break(char c) {
  return c == '\t' || is_line_break(c);
}

bool is_blank(char c) {
  return c == ' ' || is_break(c);
}

// What a run of breaks between `before` and `after` becomes: nothing next to a bracket's inside
// or before a comma, a blank after a comma or semicolon, else the box's separator.
std::string_view run_separator(char before, char after, std::string_view separator) {
  if (before == '[' || after == ']' || after == ',' || after == ';') return {};
  if (before == ',' || before == ';') return " ";
  return separator;
}

// The clipboard reader of the window's backend, and the separator of the box being drawn. Only
// the window's thread draws boxes and reads the clipboard.
const char* (*backend_reader)(void*) = nullptr;
PasteSeparators box_separators = kBlankSeparator;

const char* read_clipboard(void* user_data) {
  static std::string text;
  const char* clipboard = backend_reader != nullptr ? backend_reader(user_data) : nullptr;
  if (clipboard == nullptr) return nullptr;
  text = pasted_text(text::full_width_as_ascii(text::valid_utf8(clipboard)), box_separators);
  return text.c_str();
}

}  // namespace

std::string pasted_text(std::string_view clipboard, const PasteSeparators& separators) {
  std::string text;
  std::size_t at = 0;
  while (at < clipboard.size()) {
    if (!is_break(clipboard[at])) {
      text += clipboard[at++];
      continue;
    }
    // The run: the blanks before it (already copied), its breaks, and the blanks after it.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    bool line_break = false;
    for (; at < clipboard.size() && is_blank(clipboard[at]); ++at)
      line_break = line_break || is_line_break(clipboard[at]);
    if (text.empty() || at == clipboard.size()) continue;
    text += run_separator(text.back(), clipboard[at], line_break ? separators.row : separators.cell);
  }
  return text;
}

void separate_pasted_text(ImGuiIO& io) {
  if (io.GetClipboardTextFn == read_clipboard) return;
  backend_reader = io.GetClipboardTextFn;
  io.GetClipboardTextFn = read_clipboard;
}

PasteSeparator::PasteSeparator(const PasteSeparators& separators) : saved_(box_separators) {
  box_separators = separators;
}

PasteSeparator::~PasteSeparator() {
  box_separators = saved_;
}

}  // namespace ob::desktop
