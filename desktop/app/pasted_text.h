#pragma once
// Text pasted into a one-line box. The box keeps no tab or line break, and dropping them glued
// two spreadsheet cells ("0.5", "2") or two lines of a question into one word ("0.52"), which
// was then read as a number. Each run of tabs and line breaks becomes one separator instead: a
// blank, ", " in a box that holds a list, and in a box that holds a matrix ", " between cells
// and "; " between rows.

#include <string>
#include <string_view>

struct ImGuiIO;

namespace ob::desktop {

// What a run of tabs and line breaks becomes in a box: `row` when the run holds a line break,
// `cell` when it holds tabs only.
struct PasteSeparators {
  std::string_view cell;
  std::string_view row;
};

inline constexpr PasteSeparators kBlankSeparator{" ", " "};
inline constexpr PasteSeparators kListSeparator{", ", ", "};
inline constexpr PasteSeparators kMatrixSeparator{", ", "; "};

// The clipboard's text as the box takes it. A run of tabs and line breaks, with the blanks
// around it, becomes one of `separators` (a CR LF pair and several line breaks are one row
// break); where the text beside it separates already it becomes a blank after a comma or
// semicolon, and nothing before a comma, after an opening bracket or before a closing one. At
// the start or end of the text it is dropped.
std::string pasted_text(std::string_view clipboard, const PasteSeparators& separators);

// Reads the clipboard through `pasted_text` from now on, with its full-width forms in ASCII (the
// faces have no glyphs for them): the GUI's clipboard reader, which the window's backend
// installed, is wrapped.
void separate_pasted_text(ImGuiIO& io);

// While alive, a paste into the box drawn takes `separators` (blanks otherwise).
class PasteSeparator {
 public:
  explicit PasteSeparator(const PasteSeparators& separators);
  ~PasteSeparator();
  PasteSeparator(const PasteSeparator&) = delete;
  PasteSeparator& operator=(const PasteSeparator&) = delete;

 private:
  PasteSeparators saved_;
};

}  // namespace ob::desktop
