#pragma once
// A proven Riccati solution that is exactly a 12-digit tie: no ball around a tie ever decides its
// digits, however narrow. Where a ball of P, K or the update gain straddles one, the simplest
// rational in each of P's balls is a candidate, checked in exact rationals: where it solves the
// equation, it is the solution the balls enclose (the proof's box holds one solution only), P and
// its gains are those exact rationals, and each straddling ball whose exact value is its tie gives
// way to the double of the tie's even neighbour, which shows the same. A solution with an
// irrational entry is left as it is. The exact gain found is the closed loop's too: the centres of
// K's balls lie a hair either side of a tie that the loop's poles may show.

#include <optional>
#include <vector>

#include "matrix/riccati_doubles.h"
#include "numerics/arb_handles.h"
#include "runtime/value.h"

namespace ob::control {

// P (n x n), K and the update gain (n x 1) as proven for the operands' equation `form`, settled;
// and K's exact entries where the solution was found exactly.
std::optional<std::vector<rt::Rational>> settle_exact_ties(const RiccatiOperands& o, RiccatiForm form,
                                                           ArbMatrix& P, ArbMatrix& K, ArbMatrix& update);

}  // namespace ob::control
