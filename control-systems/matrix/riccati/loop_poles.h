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

// Refused with beyond_request_work() where a root's shown digits do not tell its side (a real
// part shown 0.0, a modulus shown 1.0): the loop's poles then lie within 1e-12 of the boundary,
// past what the digits shown can place.
rt::Result<std::vector<ShownRoot>> loop_poles(const RiccatiOperands& o, RiccatiForm form);

}  // namespace ob::control
