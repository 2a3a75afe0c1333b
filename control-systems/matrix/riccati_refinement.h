#pragma once
// Newton's correction of an approximate stabilising Riccati solution, written on its residual:
// with K the gain of P and Acl = A - B K, the step P + X with Acl^T X + X Acl + E = 0 (or
// Acl^T X Acl - X + E = 0), E the Riccati residual at P, is the Kleinman (Hewer) step from K.
// Solving for the small correction X rather than the whole of P keeps the rounding of the
// Lyapunov solve in the correction's digits, so a Schur solution is brought to a residual at the
// rounding level of the data.

#include "matrix/riccati_doubles.h"

namespace ob::control {

// The P of the smallest residual (largest entry) among o.P and at most 20 corrections from it,
// and its gain, each rounded once from quad precision: a gain formed from the rounded P would
// add the rounding of P times the cancellation in B^T P, and the poles of a closed loop far from
// normal move by a thousand times the gain's error.
struct RefinedRiccati {
  Matrix P;
  Vector K;
};
RefinedRiccati refine_riccati_solution(const RiccatiOperands& o, RiccatiForm form);

}  // namespace ob::control
