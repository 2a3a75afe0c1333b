#pragma once
// The closed loop's poles of a regulator's stabilising solution, as shown: the roots of the
// return-difference polynomial (return_difference.h) in the open left half-plane, or in the open
// unit disc, each with its multiplicity, shown as shown_roots shows an exact polynomial's roots.
// They are the poles of the exact gain, not of the gain's shown digits: a repeated pole is shown
// repeated, a part exactly 0 as 0.0.

#include <vector>

#include "matrix/riccati/operands.h"
#include "numerics/shown_roots.h"

namespace ob::control {

// Each root's side is decided on its certified box, refined until it tells; the work meter's
// refusal where that outruns a request's work.
rt::Result<std::vector<ShownRoot>> loop_poles(const RiccatiOperands& o, RiccatiForm form);

}  // namespace ob::control
