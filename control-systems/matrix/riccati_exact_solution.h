#pragma once
// A proven Riccati solution whose balls never decide what they show, however narrow: an entry
// exactly 0 that no structure keeps 0 (its ball always holds 0), or an entry exactly on a 12-digit
// tie (its ball always straddles it). The simplest rational in each of P's balls is a candidate,
// checked in exact rationals on the equation; where it solves it and Routh's test on balls around
// its gain proves A - B K stable, it is the stabilising solution, which is unique. P and its gains
// are then those exact rationals, each ball narrowed to its own: 0 exactly for 0, and a ball on a
// tie the double of the tie's even neighbour, which shows the same. The exact gain found is the
// closed loop's too: the loop's poles are those of that gain (a double pole, a part exactly 0).
// A solution with an irrational entry is left as the balls have it.

#include <optional>
#include <vector>

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_map.h"
#include "matrix/riccati_proof.h"
#include "runtime/value.h"

namespace ob::control {

// The enclosure proven for the operands' equation (`balls` of `o`, at `prec`) settled to the exact
// solution, and K's exact entries; nothing, and the enclosure as it was, where it is not found.
std::optional<std::vector<rt::Rational>> settle_exact_solution(const RiccatiOperands& o,
                                                               const RiccatiBalls& balls,
                                                               RiccatiEnclosure& enclosure, slong prec);

}  // namespace ob::control
