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

// log2 of the largest |value| in the ball, -infinity for an exact zero.
double upper_log2(arb_srcptr x);

// log2 of the smallest |value| in the ball, -infinity where the ball holds 0.
double lower_log2(arb_srcptr x);

// log2 of the radius relative to |mid|: -infinity for an exact ball, +infinity for a zero
// midpoint with a radius.
double relative_error_log2(arb_srcptr x);

}  // namespace ob::control
