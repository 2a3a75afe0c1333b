#pragma once
// A proven Riccati solution whose balls never decide what they show, however narrow: an entry
// exactly 0 that no structure keeps 0 (its ball always holds 0), or an entry exactly on a 12-digit
// tie (its ball always straddles it). Where the solution is rational, the simplest rational in
// each of P's balls is a candidate, checked in exact rationals on the equation; where it solves it
// and Routh's test on balls around its gain proves A - B K stable, it is the stabilising solution,
// which is unique. P and its gains are then those exact rationals, each ball narrowed to its own:
// 0 exactly for 0, and a ball on a tie the double of the tie's even neighbour, which shows the
// same. A solution with an irrational entry is left to its conjugates (conjugate_entries.h).

#include "matrix/riccati/map.h"
#include "matrix/riccati/operands.h"
#include "matrix/riccati/proof.h"

namespace ob::control {

// Whether the enclosure proven for the operands' equation (`balls` of `o`, at `prec`) was settled
// to the exact rational solution; where not, it is left as it was.
bool settle_rational_solution(const RiccatiOperands& o, const RiccatiBalls& balls,
                              RiccatiEnclosure& enclosure, slong prec);

}  // namespace ob::control
