#include "numerics/certified_roots.h"

#include <algorithm>

#include "numerics/integer_polynomials.h"
#include "numerics/root_clusters.h"

namespace ob::control {
namespace {

constexpr slong kNarrowBoundPrecision = 64;

// Whether every point of the box lies within 2^-kCertifiedRootBits of its modulus of the centre.
bool narrow(const acb_struct* box) {
  Mag radius;
  mag_hypot(radius.get(), arb_radref(acb_realref(box)), arb_radref(acb_imagref(box)));
  mag_mul_2exp_si(radius.get(), radius.get(), kCertifiedRootBits);
  Arf smallest, reach;
  acb_get_abs_lbound_arf(smallest.get(), box, kNarrowBoundPrecision);
  arf_set_mag(reach.get(), radius.get());
  return mag_is_finite(radius.get()) && arf_cmp(reach.get(), smallest.get()) < 0;
}

// How many clusters the mirror image of cluster i meets, and whether it meets cluster i itself.
struct Mirror {
  int meets;
  bool itself;
};

Mirror mirror_of(const std::vector<RootCluster>& clusters, std::size_t i) {
  Acb mirror;
  acb_conj(mirror.get(), clusters[i].box.get());
  Mirror m{0, acb_overlaps(mirror.get(), clusters[i].box.get()) != 0};
  for (const RootCluster& c : clusters) m.meets += acb_overlaps(mirror.get(), c.box.get());
  return m;
}

rt::Result<bool> settled(const std::vector<RootCluster>& clusters, std::size_t i, long /*precision*/) {
  return narrow(clusters[i].box.get()) && mirror_of(clusters, i).meets == 1;
}

// x as an MPFR float of its own bits, rounded as asked (exact where they fit).
rt::Mpf mpfr_of(const arf_struct* x, mpfr_rnd_t rounding) {
  rt::Mpf out(std::max<mpfr_prec_t>(arf_bits(x), kCertifiedRootBits));
  arf_get_mpfr(out.get(), x, rounding);
  return out;
}

}  // namespace

rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q) {
  OB_TRY(std::vector<RootCluster> clusters, root_clusters(integer_polynomial(q).get(), settled));
  std::vector<CertifiedRoot> roots;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    roots.push_back(CertifiedRoot{clusters[i].box, mirror_of(clusters, i).itself, clusters[i].count});
  }
  return roots;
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
  return ModulusBounds{mpfr_of(lower.get(), MPFR_RNDD), mpfr_of(upper.get(), MPFR_RNDU)};
}

}  // namespace ob::control
