#pragma once
// A model written with numbers in the standard form a capability takes by its parameters: a
// first-order lag "K/(tau s + 1)" ("2/(5s + 1)"), with a dead time "K e^{-theta s}/(tau s + 1)"
// ("2e^{-3s}/(10s+1)"), a dead time alone "e^{-theta s}" ("e^(-2s)", "exp(-0.5s)"), a lead or a
// lag "(s + z)/(s + p)" ("(s + 0.5)/(s + 4)").

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the numbers of each form written whole to the inputs of the capability that take them,
// and takes its tokens; a form written in those inputs' symbols ("K/(tau s + 1)") is taken as
// notation. A form whose inputs the capability lacks, whose numbers do not fit it ("2/(s + 3)" is
// no "K/(tau s + 1)"), or that mixes numbers and symbols is left to the other readers.
void take_written_model_forms(Binding& b);

}  // namespace ob::ask
