#pragma once
// Limits and bounds written as notation: a variable's limit ("s -> 0", "lim t->inf", "s→0"), a
// value at a limit ("y(0+)", "y'(0+)", "y(∞)"), a sign asked of a symbol ("P > 0?", "P>0") and the -3 dB
// that names a bandwidth ("-3dB BW", "3 dB below its DC value"). None of their numbers is a value.

#include "ask/binding_state.h"

namespace ob::ask {

// Takes the tokens of each; "-3 dB" only where the capability gives a bandwidth, and a sign only
// of the capability's own symbols or a function.
void take_written_limits(Binding& b);

// The question writes a limit at the end of the response the capability's own limits are at and
// the sibling's are not ("lim t->inf y(t)" tells the final value theorem from the initial one).
bool writes_limit_at_own_end(const Binding& b, const core::ProcedureSpec& sibling);

}  // namespace ob::ask
