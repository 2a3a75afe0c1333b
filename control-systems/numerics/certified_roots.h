#pragma once
// The roots of a polynomial with rational coefficients and simple roots, each with a disk that
// is proven to hold it and no other root. From the estimates on doubles (root_estimates), the
// Weierstrass (Durand-Kerner) iteration runs on MPFR floats, whose precision doubles until the
// inclusion disks of the estimates are disjoint and small. The disks are Gerschgorin's for the
// matrix diag(z) - w 1^T, whose characteristic polynomial is the monic polynomial when w holds
// the Weierstrass corrections w_i = q(z_i) / (lead prod_(j != i) (z_i - z_j)) that the step
// itself takes; the rounding of the evaluation is bounded and added to the radii. So the digits
// drawn from a centre are the root's own, however close the roots lie together or however far
// their sizes spread, and whichever library computes anything else.

#include <vector>

#include "numerics/mp_complex.h"
#include "numerics/squarefree_factors.h"
#include "runtime/value.h"

namespace ob::control {

// Relative size of the inclusion radius, 2^-64: beyond the 53 bits of a double.
inline constexpr long kCertifiedRootBits = 64;

struct CertifiedRoot {
  MpComplex centre;  // within 2^-kCertifiedRootBits of its modulus of the root
  bool real;         // the root is real (its disk's mirror image meets no other disk)
};

// Every root of q (degree 1 or more, simple roots, q(0) != 0), in no particular order. A Value
// error when the precision that the roots' separation bound asks for did not separate them
// (which that bound rules out but for an iteration that did not converge).
rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q);

}  // namespace ob::control
