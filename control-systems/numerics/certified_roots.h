#pragma once
// The roots of a polynomial with rational coefficients and simple roots, each with a centre
// proven to lie within 2^-64 of the root's modulus of it: the clusters of root_clusters, the
// precision doubling until every cluster is that narrow and its mirror image across the real
// axis meets exactly one cluster. A cluster then holds one root, or (roots of one factor within
// 2^-64 of each other, which nothing but a contrived polynomial has) several, all that close to
// its centre.

#include <vector>

#include "numerics/mp_complex.h"
#include "numerics/squarefree_factors.h"
#include "runtime/value.h"

namespace ob::control {

// Relative size of the inclusion radius, 2^-64: beyond the 53 bits of a double.
inline constexpr long kCertifiedRootBits = 64;

struct CertifiedRoot {
  MpComplex centre;  // within 2^-kCertifiedRootBits of its modulus of each of its roots
  bool real;         // the cluster is its own mirror image: with count 1, the root is real
  int count = 1;     // the roots of q within 2^-kCertifiedRootBits of the centre (1 but for a
                     // cluster narrower than that)
};

// Every root of q (degree 1 or more, simple roots, q(0) != 0), in no particular order, counted
// as above. A Value error when certifying them would take more work than a request may.
rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q);

}  // namespace ob::control
