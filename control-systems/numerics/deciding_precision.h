#pragma once
// How far a root's ball must be tightened before the signs of two polynomials' values there are
// decided: past this precision a ball that still holds zero holds a true zero.

#include "numerics/exact_polynomial.h"

namespace ob::control {

// A precision past which the balls of a and b at a root of q, tightened to it, must exclude zero
// wherever a and b do not vanish there. For F = q a b of degree n with coefficients of B bits,
// the roots of F lie apart by at least 2^-(n (B + 2 log2 n)) or so (Mahler's bound), and a
// value a(x) != 0 is the leading coefficient times at most n such distances; the precision
// allows 2 n^2 (B + 2 n) bits, beyond either with room.
long deciding_precision(const ExactPolynomial& q, const ExactPolynomial& a, const ExactPolynomial& b);

}  // namespace ob::control
