#pragma once
// The unit-step response of wn^2 / (s^2 + 2 zeta wn s + wn^2) for each damping case, and the
// callables whose sign changes mark the rise and settling times. The value u(t) and its distance
// from the final value, 1 - u(t), are both formed on Arb balls and each shown as its ball decides
// (numerics/shown_balls): u cancels to (wn t)^2 / 2 at small times and 1 - u to e^(-zeta wn t) at
// late ones, and a double formula keeps neither.

#include "runtime/value.h"

namespace ob::control {

// scale u(t) and scale (1 - u(t)), each as its exact value shows (0.0 below half the least
// subnormal, an infinity beyond the range), for zeta >= 0, wn > 0, t >= 0 and a finite scale; a
// Value error where the most bits do not decide them.
struct SecondOrderStep {
  double value;
  double remaining;
};
rt::Result<SecondOrderStep> second_order_step_balls(double zeta, double wn, double t, double scale);

// The function value t -> u(t) - level (the 10 % and 90 % levels 0.1 and 0.9; for the final
// value 1.0 it is -(1 - u(t))), as its exact value shows, so that its sign is proven however close
// u is to the level.
rt::PyValue step_level_function(rt::PyValue zeta, rt::PyValue wn, rt::PyValue level);
// The function value t -> |1 - u(t)| - band.
rt::PyValue step_band_function(rt::PyValue zeta, rt::PyValue wn, rt::PyValue band);

// Whether the k-th extremum of the underdamped response (0 < zeta < 1, k >= 1), whose distance
// from the final value is e^(-k pi zeta / sqrt(1 - zeta^2)), lies inside the band: that distance
// at most `band`, decided on balls (it is transcendental, so never equal to a double band), so
// that the index agrees with the distance the settling search then meets.
rt::Result<bool> extremum_inside_band(double zeta, const rt::PyValue& k, double band);

}  // namespace ob::control
