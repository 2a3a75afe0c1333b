#pragma once
// The system a question asks about where it is not the transfer function the question writes: the
// closed loop around a written open loop, or the step response of a written G. A page answers only
// about the system it computes on.

#include "ask/binding_state.h"

namespace ob::ask {

// A loop page takes an open loop or a plant and closes the loop itself: its name or an input's
// meaning writes "loop" or "feedback" ("numerator of the open-loop G(s)").
bool closes_the_loop(const core::ProcedureSpec& procedure);

// Doubts a reading whose page would compute on the written transfer function while the question
// asks about another system, or whose loop page does not give the closed-loop result asked for.
void check_asked_system(Binding& b);

}  // namespace ob::ask
