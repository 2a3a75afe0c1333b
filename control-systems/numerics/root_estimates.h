#pragma once
// First estimates of the roots of a polynomial with rational coefficients, on doubles: Bini's
// starting points on the circles of the Newton polygon, then Aberth sweeps until the estimates
// hold about the doubles' digits. Each evaluation is scaled by its largest term, so coefficients
// beyond the double range (those of eigenvalues near 1e300) neither overflow nor vanish. The
// estimates only start the certified iteration on MPFR floats (certified_roots), which needs
// then a sweep or two where it would need many from the circles.

#include <complex>
#include <vector>

#include "numerics/squarefree_factors.h"

namespace ob::control {

// One estimate per root of q (degree 1 or more, q(0) != 0), each finite.
std::vector<std::complex<double>> root_estimates(const RationalPolynomial& q);

}  // namespace ob::control
