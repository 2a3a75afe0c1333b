/*
 * Splits a polynomial into its roots at 0 and square-free factors, then isolates each factor's
 * roots in complex boxes. The caller's test is run through a callback from root_clusters and
 * decides when the boxes are fine enough; the default test combines a size check with a mirror
 * check. Accepted boxes are then marked real or not and moved into the result, from which the last
 * functions read doubles and modulus bounds.
 */
#include "numerics/certified_roots.h"

#include <algorithm>
#include <utility>

#include "numerics/squarefree_factors.h"

namespace ob::control {
namespace {

constexpr slong kNarrowBoundPrecision = 64;

// Whether every point of the box lies within 2^-kCertifiedRootBits of its modulus of the centre.
bool narrow(const acb_struct* box) {
  // The hypotenuse of the two radii, rounded up, bounds the distance from centre to corner. With
  // centre 1 and both radii 2^-66 it is about 2^-65.5, scaled to about 0.35, which is below 1 and
  // passes; radii of 2^-64 scale to about 1.41 and fail. A box containing 0 has lower bound 0 and
  // can't pass.
  Mag radius;
  mag_hypot(radius.get(), arb_radref(acb_realref(box)), arb_radref(acb_imagref(box)));
  mag_mul_2exp_si(radius.get(), radius.get(), kCertifiedRootBits);
  Arf smallest, reach;
  acb_get_abs_lbound_arf(smallest.get(), box, kNarrowBoundPrecision);
  arf_set_mag(reach.get(), radius.get());
  return mag_is_finite(radius.get()) && arf_cmp(reach.get(), smallest.get()) < 0;
}

// How many clusters the mirror image of cluster i meets.
int mirror_meets(const std::vector<RootCluster>& clusters, std::size_t i) {
  Acb mirror;
  acb_conj(mirror.get(), clusters[i].box.get());
  int meets = 0;
  // The cluster itself is counted too, so a box across the real axis scores at least 1.
  for (const RootCluster& c : clusters) meets += acb_overlaps(mirror.get(), c.box.get());
  return meets;
}

// Whether the mirror image of the box meets the box itself.
bool own_mirror(const acb_struct* box) {
  Acb mirror;
  acb_conj(mirror.get(), box);
  return acb_overlaps(mirror.get(), box) != 0;
}

// x as an MPFR float of its own bits, rounded as asked (exact where they fit).
rt::Mpf mpfr_of(const arf_struct* x, mpfr_rnd_t rounding) {
  // The floor also covers zero, whose arf_bits is 0, a precision MPFR does not accept.
  rt::Mpf out(std::max<mpfr_prec_t>(arf_bits(x), kCertifiedRootBits));
  arf_get_mpfr(out.get(), x, rounding);
  return out;
}

}  // namespace

rt::Result<bool> certified_narrow(const FactorCluster& cluster) {
  return narrow(cluster.clusters[cluster.i].box.get()) && mirror_meets(cluster.clusters, cluster.i) == 1;
}

rt::Result<PolynomialRoots> certified_roots(const ExactPolynomial& p, const FactorSettled& settled) {
  PolynomialRoots out{p.zero_roots(), {}};
  const ExactPolynomial rest = without_zero_roots(p);
  // For s^3 the rest is constant: three zero roots, no factors.
  if (rest.degree() < 1) return out;
  OB_TRY(const std::vector<SquarefreeFactor> factors, squarefree_factors(rest));
  for (std::size_t f = 0; f < factors.size(); ++f) {
    const SquarefreeFactor& factor = factors[f];
    FactorRoots found{ExactPolynomial(factor.q.get()), factor.multiplicity, {}};
    OB_TRY(
        std::vector<RootCluster> clusters,
        root_clusters(factor.q.get(), [&](const std::vector<RootCluster>& c, std::size_t i, long precision) {
          return settled(FactorCluster{f, found.q, c, i, precision});
        }));
    for (RootCluster& c : clusters) {
      // Read before the box is moved from below.
      const bool real = own_mirror(c.box.get());
      found.roots.push_back(CertifiedRoot{std::move(c.box), real, c.count});
    }
    out.factors.push_back(std::move(found));
  }
  return out;
}

double nearest_real_part(const CertifiedRoot& root) {
  return arf_get_d(arb_midref(acb_realref(root.box.get())), ARF_RND_NEAR);
}

double nearest_imaginary_part(const CertifiedRoot& root) {
  return arf_get_d(arb_midref(acb_imagref(root.box.get())), ARF_RND_NEAR);
}

ModulusBounds modulus_bounds(const CertifiedRoot& root) {
  Arb modulus;
  acb_abs(modulus.get(), root.box.get(), kNarrowBoundPrecision + kCertifiedRootBits);
  Arf lower, upper;
  arb_get_lbound_arf(lower.get(), modulus.get(), kNarrowBoundPrecision + kCertifiedRootBits);
  arb_get_ubound_arf(upper.get(), modulus.get(), kNarrowBoundPrecision + kCertifiedRootBits);
  // Rounding outwards keeps the enclosure.
  return ModulusBounds{mpfr_of(lower.get(), MPFR_RNDD), mpfr_of(upper.get(), MPFR_RNDU)};
}

}  // namespace ob::control
