#pragma once
// What an answer value is measured in, where its unit text is empty: the unit its meaning names
// ("phase in degrees", "gain in dB", "decay rate (1/s)"), or the kind of quantity it names (a
// percentage, a slope, a rank or count, a determinant, a square). Values of different ones are
// not drawn against one value axis.

#include <string>
#include <string_view>

#include "figures/reading/answer_values.h"

namespace ob::figures {

// The value's unit text when it has one (other than "1"); else what its meaning names; else empty,
// a plain number.
std::string fig_quantity_unit(const AnswerValue& value);

}  // namespace ob::figures
