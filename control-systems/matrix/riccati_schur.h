#pragma once
// The stabilising solution of a Riccati equation from the ordered generalized Schur (QZ) form of
// its 2n x 2n pencil, by LAPACK on doubles: the continuous equation's Hamiltonian
// [[A, -G], [-Q, -A^T]] against I, the discrete equation's symplectic pencil [[A, 0], [-Q, I]]
// against [[I, G], [0, A^T]], G = B B^T / R. The n eigenvalues in the open left half-plane (the
// open unit disc) are ordered first; the first n Schur vectors [U1; U2] then span the graph of
// P = U2 U1^-1. It needs no stabilising start, and is backward stable: the start of the Newton
// iteration (riccati_newton.h), which brings it to the digits the equation's conditioning allows.

#include <optional>

#include "matrix/riccati_doubles.h"

namespace ob::control {

// P, symmetrised, or nothing when the pencil does not split n stable eigenvalues from n unstable
// ones (an eigenvalue on the boundary) or U1 is singular.
std::optional<Matrix> schur_riccati_solution(const RiccatiOperands& o, RiccatiForm form);

}  // namespace ob::control
