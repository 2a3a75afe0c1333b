#pragma once
// The sizes of an Arb ball as base-2 logarithms in doubles, for deciding how many bits a result
// still lacks: close estimates (a few ulps of the logarithm), never the proof itself, which
// keeps margins far wider than their errors.

#include <arb.h>

namespace ob::control {

// The largest |value| in the ball as a double rounded up (+infinity beyond the double range): a
// bound, not an estimate.
double upper_magnitude(arb_srcptr x);

// log2 |mid|, -infinity for a zero midpoint.
double midpoint_log2(arb_srcptr x);

// log2 of the radius, -infinity for an exact ball.
double radius_log2(arb_srcptr x);

}  // namespace ob::control
