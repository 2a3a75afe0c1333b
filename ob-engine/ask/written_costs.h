#pragma once
// A quadratic cost written with numbers ("J = ∫(4x² + 2u²) dt", "J = ∫(x^2 + 0.1 u^2)dt") gives the
// state and input weights of a capability that takes them as numbers (the scalar LQR's q and r).

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the two weights and takes the cost's tokens; a cost the capability takes no scalar weights
// for is left to the other readers.
void bind_written_costs(Binding& b);

}  // namespace ob::ask
