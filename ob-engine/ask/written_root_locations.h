#pragma once
// The complex pole or zero a capability is about, written where its transfer function has it ("the
// departure angle from the pole at -1+2j" of (s+2)/(s^2+2s+5)): it says which root the question
// means, and is no value. A point that is no such root, or the lower one of the pair (the page
// gives the root of positive imaginary part), keeps its doubt.

#include "ask/binding_state.h"

namespace ob::ask {

// The word at `name` is "pole" or "zero" of the capability's result, the root of positive imaginary
// part, and such a point is written at `point` ("the complex zero -1 + 2j"): a root location for
// take_written_root_locations to read, no value written for the result.
bool names_root_location(const Binding& b, std::size_t name, std::size_t point);

// Takes "at -1+2j" or "-1+2j" right after "pole" or "zero" where the numerator or denominator already read
// has that root and the capability's result is that root.
void take_written_root_locations(Binding& b);

}  // namespace ob::ask
