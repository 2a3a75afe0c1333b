#pragma once
// The complex pole or zero a capability is about, written where its transfer function has it ("the
// departure angle from the pole at -1+2j" of (s+2)/(s^2+2s+5)): it says which root the question
// means, and is no value. A point that is no such root, or the lower one of the pair (the page
// gives the root of positive imaginary part), keeps its doubt.

#include "ask/binding_state.h"

namespace ob::ask {

// Takes "at -1+2j" after "pole" or "zero" where the numerator or denominator already read has that
// root and the capability's result is that root.
void take_written_root_locations(Binding& b);

}  // namespace ob::ask
