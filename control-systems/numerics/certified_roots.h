#pragma once
// The roots of a polynomial with rational coefficients and simple roots, each in a box of
// complex balls proven to hold it, every point of the box within 2^-64 of the root's modulus of
// it: the clusters of root_clusters, the precision doubling until every cluster is that narrow
// and its mirror image across the real axis meets exactly one cluster. A cluster then holds one
// root, or (roots of one factor within 2^-64 of each other, which nothing but a contrived
// polynomial has) several, all in its box.

#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/squarefree_factors.h"
#include "runtime/mpf.h"
#include "runtime/value.h"

namespace ob::control {

// Relative size of the inclusion radius, 2^-64: beyond the 53 bits of a double.
inline constexpr long kCertifiedRootBits = 64;

struct CertifiedRoot {
  Acb box;        // holds the roots; each point within 2^-kCertifiedRootBits of their modulus
  bool real;      // the cluster is its own mirror image: with count 1, the root is real
  int count = 1;  // the roots of q in the box (1 but for a cluster narrower than the above)
};

// Every root of q (degree 1 or more, simple roots, q(0) != 0), in no particular order, counted
// as above. A Value error when certifying them would take more work than a request may.
rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q);

// The midpoint's parts of a root's box rounded to the nearest double (an infinity beyond the
// float range).
double nearest_real_part(const CertifiedRoot& root);
double nearest_imaginary_part(const CertifiedRoot& root);

// Bounds of the modulus of every root in the box, rounded down and up to MPFR floats.
struct ModulusBounds {
  rt::Mpf lower;
  rt::Mpf upper;
};
ModulusBounds modulus_bounds(const CertifiedRoot& root);

}  // namespace ob::control
