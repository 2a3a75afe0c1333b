#pragma once
// The roots of an exact polynomial, the one entry of every search that needs them: its roots at 0
// set aside and counted, the rest split exactly into square-free factors (squarefree_factors, so
// a repeated root is one simple root counted m times, not a cluster), and each factor's roots
// certified as the clusters of root_clusters. By default the precision doubles until every
// cluster is within 2^-64 of its modulus of each of its points and its mirror image across the
// real axis meets exactly one cluster. A cluster then holds one root, or (roots of one factor
// within 2^-64 of each other, which nothing but a contrived polynomial has) several, all in its
// box. A caller that needs the roots only as far as its own test (the shown roots) gives that
// test instead. The factorisation and every round of the search are charged to the work meter.

#include <cstddef>
#include <functional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/exact_polynomial.h"
#include "numerics/root_clusters.h"
#include "runtime/mpf.h"
#include "runtime/value.h"

namespace ob::control {

// Relative size of the inclusion radius, 2^-64: beyond the 53 bits of a double.
inline constexpr long kCertifiedRootBits = 64;

struct CertifiedRoot {
  Acb box;        // holds the roots; by default each point within 2^-kCertifiedRootBits of their modulus
  bool real;      // the cluster is its own mirror image: with count 1, the root is real
  int count = 1;  // the roots of its factor in the box (1 but for a cluster narrower than the above)
};

// One square-free factor of a polynomial and its roots, in no particular order.
struct FactorRoots {
  ExactPolynomial q;  // primitive with integer coefficients, of degree 1 or more, simple roots, q(0) != 0
  int multiplicity;   // of each of its roots in the polynomial
  std::vector<CertifiedRoot> roots;
};

struct PolynomialRoots {
  long zero_roots = 0;               // the multiplicity of the root 0
  std::vector<FactorRoots> factors;  // by ascending multiplicity
};

// Cluster i of the clusters of the factor q (the factor-th, in the order of the result) found at
// the given precision.
struct FactorCluster {
  std::size_t factor;
  const ExactPolynomial& q;
  const std::vector<RootCluster>& clusters;
  std::size_t i;
  long precision;
};

// Whether a cluster is fine enough, asked as root_clusters asks (ClusterSettled); the search of q
// ends at the first round whose clusters it accepts, and those clusters are q's roots.
using FactorSettled = std::function<rt::Result<bool>(const FactorCluster&)>;

// The default test: the cluster within 2^-kCertifiedRootBits of its modulus, its mirror meeting
// exactly one cluster.
rt::Result<bool> certified_narrow(const FactorCluster& cluster);

// Every root of p (not zero) counted as above: the root 0 by its multiplicity, the others in
// their square-free factors, each factor's clusters as `settled` accepts them. A Value error when
// the factorisation or the search would take more work than a request may.
rt::Result<PolynomialRoots> certified_roots(const ExactPolynomial& p,
                                            const FactorSettled& settled = certified_narrow);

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
