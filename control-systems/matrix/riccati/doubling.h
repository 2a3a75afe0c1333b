#pragma once
// The stabilising solution of a Riccati equation by the structure-preserving doubling algorithm,
// at a working precision of the proof's (solve.h). The discrete equation P = H + E^T P (I + G P)^-1 E
// with E = A, G = B B^T / R, H = Q is doubled as it stands:
//   W = I + G_k H_k,  E_k+1 = E_k W^-1 E_k,  G_k+1 = G_k + E_k W^-1 G_k E_k^T,
//   H_k+1 = H_k + E_k^T H_k W^-1 E_k,
// and H_k tends to P with an error of order rho^(2^k), rho the spectral radius of the optimal
// closed loop. The continuous equation is first taken to that form by the Cayley transform with
// g = |A|_inf + sqrt(|G|_inf |Q|_inf), about the fastest pole and past A's spectrum (so A - g I
// is invertible): with Ag = A - g I and W = Ag^T + Q Ag^-1 G,
//   E = I + 2 g (Ag + G Ag^-T Q)^-1,  G = 2 g Ag^-1 G W^-1,  H = 2 g W^-1 Q Ag^-1,
// which maps the closed loop's poles s to (s + g) / (s - g), inside the unit circle. Every matrix
// inverted is I plus a product of two positive semidefinite matrices (or Ag, whose eigenvalues
// lie left of 0), so none is singular in exact arithmetic. The algorithm needs no stabilising
// start and no eigenvalues, only solves of n x n systems (Arb's, on midpoints): the answer is the
// same on every machine, and poles a million times slower than the rest (rho near 1) cost only a
// few more doublings.

#include <optional>

#include "matrix/riccati/ball_products.h"
#include "matrix/riccati/map.h"
#include "runtime/error.h"

namespace ob::control {

// The limit of H_k, symmetrised, on the midpoints of Arb's balls at `prec` bits: the doubling
// stops when a step moves H by at most 2^(8 - prec) of its size, or after prec + 16 doublings. A step
// it cannot take (I + G H singular to working precision, or H no longer finite) ends it with the
// last H formed: with Q tiny against R (or R against Q) I + G H has a condition of about the
// ratio, and may become singular to the working precision only once H is near the solution,
// where Newton's steps on balls finish. Nothing when not even the first step can be taken. Each
// step is charged to the work meter before it runs (work.h), and a refused charge is the
// result.
rt::Result<std::optional<ArbMatrix>> doubling_riccati_solution(const RiccatiBalls& o, slong prec);

}  // namespace ob::control
