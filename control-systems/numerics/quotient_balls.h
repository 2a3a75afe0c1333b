#pragma once
// The numbers a complex quotient shows, as balls: its parts, its modulus and the modulus's
// inverse with their decibels, its angle and the root locus's angle error. The value at a point
// (exact parts) and the loop's value at a crossing (balls at a certified root) both end here and
// in the finisher (numerics/shown_balls), so no output is derived from another's rounded digits.

#include <span>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/point_value.h"

namespace ob::control {

// The quotient q: its parts and |q|^2, each exact where it is known exactly (an exact zero part
// gives an exact angle, an exact |q|^2 of 1 exact decibels of 0, so that no exact value is left
// for the balls to decide, which they never would).
struct QuotientBalls {
  Arb re, im, modulus_squared;
};

// The balls of `outputs` in order, at `bits` bits; q not zero where a modulus's inverse or a
// decibel value is asked for.
std::vector<Arb> quotient_output_balls(const QuotientBalls& q, std::span<const QuotientOutput> outputs,
                                       slong bits);

// What an output shows once its ball is decided: an angle in (-180, 180] rounded to -180.0 is the
// same angle, 180.0, in the range.
double in_range(QuotientOutput output, double shown);

}  // namespace ob::control
