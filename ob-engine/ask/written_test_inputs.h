#pragma once
// A test input written as its function of time ("a ramp input r(t) = 2t", "a parabolic input r(t)
// = 5t^2/2"): the ramp's slope, or the parabola's A of A t^2/2, is the size of the test input a
// steady-state error page takes; so is a plain number written after the test input's name and "of"
// ("a step input of 5", "a ramp of 2").

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the size and the choice "ramp" or "parabola" where the capability takes both and the
// question names that test input and no other; one asked of another kind of input keeps its number
// unread. A size written after the name ("step input of 5") is bound alone, the name left to the
// choices' reading, where the question names that test input and no other.
void bind_written_test_input(Binding& b);

}  // namespace ob::ask
