#pragma once
// A test input written as its function of time ("a ramp input r(t) = 2t", "a parabolic input r(t)
// = 5t^2/2"): the ramp's slope, or the parabola's A of A t^2/2, is the size of the test input a
// steady-state error page takes.

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the size and the choice "ramp" or "parabola" where the capability takes both and the
// question names that test input and no other; one asked of another kind of input keeps its number
// unread.
void bind_written_test_input(Binding& b);

}  // namespace ob::ask
