#pragma once
// A shown entry whose exact value is known: its ball set to that value, so that what the finisher
// shows is what the exact value shows.

#include "numerics/arb_handles.h"
#include "runtime/value.h"

namespace ob::control {

// The ball of `exact` at the working precision: exact where it is a number of the precision (0
// exactly for 0), else as narrow as the precision allows.
void set_exact(arb_ptr ball, const rt::Rational& exact, slong prec);

// The ball at `exact`, or, where that still straddles the 12-digit tie `exact` is, the double of
// the tie's even neighbour, which shows what the tie shows.
void settle_entry(arb_ptr ball, const rt::Rational& exact, slong prec);

}  // namespace ob::control
