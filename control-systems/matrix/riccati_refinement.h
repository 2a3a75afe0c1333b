#pragma once
// Newton's correction of an approximate stabilising Riccati solution, written on its residual:
// with K the gain of P and Acl = A - B K, the step P + X with Acl^T X + X Acl + E = 0 (or
// Acl^T X Acl - X + E = 0), E the Riccati residual at P, is the Kleinman (Hewer) step from K.
// Solving for the small correction X rather than the whole of P keeps the rounding of the
// Lyapunov solve in the correction's digits, so a Schur solution is brought to a residual at the
// rounding level of the data. The Kronecker system of each correction goes to LAPACK.

#include "matrix/riccati_doubles.h"

namespace ob::control {

// o.P after at most a few corrections, each kept only while it makes the largest entry of the
// residual smaller.
Matrix refine_riccati_solution(const RiccatiOperands& o, RiccatiForm form);

}  // namespace ob::control
