#pragma once
// The root-locus angle criterion at a simple complex root r of one polynomial of the loop (a
// pole for the angle of departure, a zero for the angle of arrival), at the exact root: 180 plus
// the angles from the roots of the other polynomial to r, minus those from the studied one's
// other roots. Summed from rounded roots, the angles from roots close to r would carry the
// rounding of r divided by their distance; here the sum is the argument of -A(r) / S'(r), with S
// the studied polynomial and A the other one (differentiated as often as r is its root: such a
// root adds the angle 0), on balls around the certified root, tightened until the angle shows
// its digits.

#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

// S(r) = 0 with r simple and not real, A not zero, their leading
// coefficients of the same sign; the root nearest (r_re, r_im) in the upper half plane is taken.
// The angle in degrees in (-180, 180], as its 12 significant digits; 0.0 or 180.0 when -A(r) /
// S'(r) lies within 1e-12 of its modulus of the real axis. A Value error when the work a request
// may take does not decide it.
rt::Result<double> locus_end_angle(const ExactPolynomial& studied, const ExactPolynomial& other, double r_re,
                                   double r_im);

}  // namespace ob::control
