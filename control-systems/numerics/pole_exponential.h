#pragma once
// z = e^(s T) of a continuous pole s = s_re + j s_im sampled at T, on Arb's balls: the products
// s_re T and s_im T taken exactly, so a part of z near a quarter or a half turn, where the cosine
// or the sine is small, keeps the digits the rounding of s_im T would take from it.

#include "runtime/error.h"

namespace ob::control {

// Each as its exact value shows (numerics/shown_balls: its 12 digits; an infinity past the range,
// 0.0 or a subnormal below it), for finite doubles. The work is charged to the work meter.
struct PoleExponential {
  double z_re;
  double z_im;
  double z_mag;
  double z_angle;
};
rt::Result<PoleExponential> pole_exponential(double s_re, double s_im, double T);

}  // namespace ob::control
