#pragma once
// Text pasted into a one-line box. The box keeps no tab or line break, and dropping them glued
// two spreadsheet cells ("0.5", "2") or two lines of a question into one word ("0.52"), which
// was then read as a number. Each run of tabs and line breaks becomes one separator instead: a
// blank, or ", " in a box that holds a list.

#include <string>
#include <string_view>

struct ImGuiIO;

namespace ob::desktop {

inline constexpr std::string_view kBlankSeparator = " ";
inline constexpr std::string_view kListSeparator = ", ";

// The clipboard's text as the box takes it. A run of tabs and line breaks, with the blanks
// around it, becomes `separator`; where the text beside it separates already it becomes a blank
// after a comma or semicolon, and nothing before a comma, after an opening bracket or before a
// closing one. At the start or end of the text it is dropped.
std::string pasted_text(std::string_view clipboard, std::string_view separator);

// Reads the clipboard through `pasted_text` from now on: the GUI's clipboard reader, which the
// window's backend installed, is wrapped.
void separate_pasted_text(ImGuiIO& io);

// While alive, a paste into the box drawn takes `separator` (a blank otherwise).
class PasteSeparator {
 public:
  explicit PasteSeparator(std::string_view separator);
  ~PasteSeparator();
  PasteSeparator(const PasteSeparator&) = delete;
  PasteSeparator& operator=(const PasteSeparator&) = delete;

 private:
  std::string_view saved_;
};

}  // namespace ob::desktop
