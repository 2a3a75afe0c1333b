#pragma once
// The return-difference polynomial of a single-input regulator, in exact rationals: a polynomial
// of the inputs alone whose roots are the closed loop's poles and their mirror images. With
// a(z) = det(zI - A), n(z) = adj(zI - A) B and chi the characteristic polynomial of A - B K for
// the stabilising solution's gain,
//   continuous: rd(s) = R a(s) a(-s) + n(-s)^T Q n(s)                   = R chi(s) chi(-s),
//   discrete:   rd(z) = R a(z) z^n a(1/z) + z (z^(n-1) n(1/z))^T Q n(z) = s chi(z) z^n chi(1/z),
// s = R + B^T P B > 0. A pole p is mirrored at -p, or at 1/p for p != 0 (a discrete pole at 0 has
// no mirror: z^n chi(1/z) is 1 there). So the poles are exactly the roots in the open left
// half-plane, or in the open unit disc, with their multiplicities: decided on this polynomial, a
// repeated or tied pole is as exact as any other, however the gain's balls would cluster it.

#include <optional>

#include "matrix/riccati/operands.h"
#include "numerics/exact_polynomial.h"

namespace ob::control {

ExactPolynomial return_difference(const RiccatiOperands& o, RiccatiForm form);

// Whether every root in the box is a pole (in the open left half-plane, or the open unit disc),
// or every one a mirror (outside it); nothing while the box meets the boundary.
std::optional<bool> stable_side(const acb_struct* box, long precision, RiccatiForm form);

// Whether every root in the box lies so near the boundary that its shown digits cannot tell the
// side: a real part within 5e-13 of the modulus (shown 0.0), or a modulus within 5e-13 of 1
// (shown 1.0).
bool within_boundary_band(const acb_struct* box, long precision, RiccatiForm form);

}  // namespace ob::control
