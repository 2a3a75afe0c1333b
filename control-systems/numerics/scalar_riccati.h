#pragma once
// The positive roots of the scalar Riccati equations, the steady Kalman filter's and the
// first-order LQR's, with the outputs built on them, formed on Arb's balls: their coefficients
// are products of the inputs that overflow, fall below the normal doubles or cancel where the
// outputs themselves are ordinary numbers.

#include "runtime/error.h"

namespace ob::control {

// Each output as its exact value shows (numerics/shown_balls: its 12 digits; an infinity past the
// range, 0.0 or a subnormal below it). The work is charged to the work meter.
struct SteadyScalarKalman {
  double P_prior;
  double gain;
  double P_post;
};
// The positive root P of c^2 P^2 + (r - a^2 r - q c^2) P - q r = 0, the gain P c / (c^2 P + r)
// and r P / (c^2 P + r), for finite a, c != 0 and q, r > 0.
rt::Result<SteadyScalarKalman> steady_scalar_kalman(double a, double c, double q, double r);

struct ScalarLqr {
  double P;
  double K;
  double pole;
};
// The positive root P of 2 a P - b^2 P^2 / r + q = 0, K = b P / r and the pole a - b K, for
// finite a, b != 0 and q, r > 0.
rt::Result<ScalarLqr> scalar_lqr_root(double a, double b, double q, double r);

}  // namespace ob::control
