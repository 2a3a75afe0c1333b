#pragma once
// Whether every gain in a vector of balls stabilises the single-input closed loop A - B K: the
// characteristic polynomial on balls, then Routh's test with every first-column entry proven
// positive (continuous), or the same test after z = (1 + s) / (1 - s) takes the unit disc to the
// left half-plane (discrete). A pole on the boundary, or within the balls' width of it, is not
// proven stable.

#include "matrix/riccati/ball_products.h"
#include "matrix/riccati/map.h"

namespace ob::control {

bool gains_stabilise(const RiccatiBalls& o, const ArbMatrix& K, slong prec);

}  // namespace ob::control
