#include "app/pasted_text.h"

#include "imgui.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

bool is_break(char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

bool is_blank(char c) {
  return c == ' ' || is_break(c);
}

// What a run of breaks between `before` and `after` becomes: nothing next to a bracket's inside
// or before a comma, a blank after a comma or semicolon, else the box's separator.
std::string_view run_separator(char before, char after, std::string_view separator) {
  if (before == '[' || after == ']' || after == ',') return {};
  if (before == ',' || before == ';') return kBlankSeparator;
  return separator;
}

// The clipboard reader of the window's backend, and the separator of the box being drawn. Only
// the window's thread draws boxes and reads the clipboard.
const char* (*backend_reader)(void*) = nullptr;
std::string_view box_separator = kBlankSeparator;

const char* read_clipboard(void* user_data) {
  static std::string text;
  const char* clipboard = backend_reader != nullptr ? backend_reader(user_data) : nullptr;
  if (clipboard == nullptr) return nullptr;
  text = pasted_text(text::valid_utf8(clipboard), box_separator);
  return text.c_str();
}

}  // namespace

std::string pasted_text(std::string_view clipboard, std::string_view separator) {
  std::string text;
  std::size_t at = 0;
  while (at < clipboard.size()) {
    if (!is_break(clipboard[at])) {
      text += clipboard[at++];
      continue;
    }
    // The run: the blanks before it (already copied), its breaks, and the blanks after it.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (at < clipboard.size() && is_blank(clipboard[at])) ++at;
    if (text.empty() || at == clipboard.size()) continue;
    text += run_separator(text.back(), clipboard[at], separator);
  }
  return text;
}

void separate_pasted_text(ImGuiIO& io) {
  if (io.GetClipboardTextFn == read_clipboard) return;
  backend_reader = io.GetClipboardTextFn;
  io.GetClipboardTextFn = read_clipboard;
}

PasteSeparator::PasteSeparator(std::string_view separator) : saved_(box_separator) {
  box_separator = separator;
}

PasteSeparator::~PasteSeparator() {
  box_separator = saved_;
}

}  // namespace ob::desktop
