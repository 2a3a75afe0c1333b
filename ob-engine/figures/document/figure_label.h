#pragma once
// A label of "name = value" parts (the summary over a figure, a marked point's label) fitted to
// its room without cutting a number: a list shows fewer whole entries and ends in "…", later
// parts are left out, numbers take a shorter correct rounding (down to two digits). The value
// after "=" always stands; only where nothing else is left is the name before it shortened.

#include <string>
#include <string_view>
#include <vector>

#include "figures/document/text_width.h"

namespace ob::figures {

// The summary over every figure: DejaVu Sans Mono at 15 px from the plot's left edge at x = 96
// to the canvas margin at 516.
inline constexpr double kTopLabelSize = 15;
inline constexpr double kTopLabelRoom = 420;

struct LabelPart {
  enum class Kind { Number, List, Complex, Text };
  std::string name;
  Kind kind = Kind::Text;
  std::vector<double> numbers;  // the number; the list's entries; the real and imaginary part
  std::string text;             // the value of a text part
  std::string unit;             // written after the value, after a blank; may be empty
  int digits = 4;  // significant digits of its numbers written whole (more to agree with an axis)
};

LabelPart fig_number_part(std::string name, double value, std::string unit = {});
LabelPart fig_text_part(std::string name, std::string text);

struct FigureLabel {
  std::vector<LabelPart> parts;
  std::string separator;  // between two parts: ";  " in a summary, " at " in a mark's label
};

// The label written out whole: each part's digits (four), a list up to its fourth entry.
std::string fig_label_text(const FigureLabel& label);
// The most complete form of the label that is at most `width` wide.
std::string fig_fit_label(const FigureLabel& label, TextFace face, double size, double width);

}  // namespace ob::figures
