#pragma once
// The answer card of a capability page: the outcome's headline, then the engine's message or
// every output with its value and unit, the heading line, the assumptions and the time taken;
// and the explanation card of a solved answer that carries one.

#include <string>
#include <string_view>

#include "app/styled_text.h"
#include "app/theme.h"
#include "bridge/compute_result.h"

namespace ob::desktop {

// The headline of an outcome code; every code without its own reads "Not computed".
const char* outcome_headline(std::string_view outcome);

// "0.43 ms" below a millisecond, "12.3 ms" below a hundred, "250 ms" from there on.
std::string elapsed_text(double milliseconds);

// What Copy puts on the clipboard: every digit, and the unit after a blank when there is one.
std::string copy_text(const ResultRow& row);

// The value text as the card shows it: a complex number is not broken between its real and
// imaginary parts (the blanks around its sign do not break), and a text longer than 1500
// characters is cut to them and " …".
std::string displayed_value(std::string_view value_text);

// The run of an output's shown value in its row, whose lines are `wrap_width` wide: bold at 19
// points, its words kept whole, so that a line breaks only between the values of a list, never
// inside a number; smaller when its widest word is wider than a line, down to the small text's
// size.
TextRun value_run(std::string_view shown_value, ImU32 colour, float wrap_width);

void answer_card(const ComputeResult& result, const Palette& palette);

void explanation_card(const std::string& explanation);

}  // namespace ob::desktop
