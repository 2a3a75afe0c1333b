#pragma once
// One paragraph made of runs in different fonts and colours (an output's name, sign, value and
// unit), wrapped word by word and aligned on shared baselines, as one widget.

#include <span>
#include <string_view>
#include <vector>

#include "imgui.h"

namespace ob::desktop {

// Where a run sits in its line: on the line's shared baseline, or its text's box at the line's
// top, centre or bottom (raised and lowered runs of a formula shown as text).
enum class RunPlace { Baseline, Top, Centre, Bottom };

struct TextRun {
  std::string_view text;
  ImFont* font;
  ImU32 colour;
  RunPlace place = RunPlace::Baseline;
  float size = 0.0f;         // the font drawn at this size; 0: at its own
  bool whole_words = false;  // a word is never broken: one wider than a line overhangs it
};

// Places the runs from the cursor, lines no wider than `wrap_width` (a word wider than a line
// breaks after a hyphen, or when it has none that helps, after the last character that fits, unless
// its run keeps words whole), and reserves their rectangle as one item, so hover texts attach. A line
// is as high as its baseline runs' ascent and descent, or its tallest placed run.
void styled_label(std::span<const TextRun> runs, float wrap_width);

// The lines of one run, each no wider than `wrap_width`, without the blanks at their ends. Lines
// break at blanks and line breaks only; a word wider than a line breaks after its hyphens, and a
// piece of it that is still wider, after the last character that fits, unless the run keeps its
// words whole.
std::vector<std::string_view> wrapped_lines(const TextRun& run, float wrap_width);
// The same for a text in a font at its own size.
std::vector<std::string_view> wrapped_lines(std::string_view text, ImFont* font, float wrap_width);

// The size at which the text's widest word (words end at blanks and line breaks) is no wider
// than `wrap_width`: the font's own size when it fits there, else smaller, but never below
// `least_size`.
float size_fitting_words(std::string_view text, ImFont* font, float wrap_width, float least_size);

}  // namespace ob::desktop
