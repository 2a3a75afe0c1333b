#pragma once
// A test input written as its function of time ("a ramp input r(t) = 2t"): the ramp's slope is
// the size of the test input a steady-state error page takes.

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the size and the choice "ramp" where the capability takes both and the question names the
// ramp and no other test input; a ramp asked of another kind of input keeps its number unread.
void bind_written_test_input(Binding& b);

}  // namespace ob::ask
