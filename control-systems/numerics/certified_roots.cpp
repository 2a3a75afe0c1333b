#include "numerics/certified_roots.h"

#include <algorithm>

#include "numerics/integer_polynomials.h"
#include "numerics/root_clusters.h"

namespace ob::control {
namespace {

constexpr slong kNarrowBoundPrecision = 64;

// Whether every point of the box lies within 2^-kCertifiedRootBits of its modulus of the centre.
bool narrow(const acb_struct* box) {
  mag_t radius;
  mag_init(radius);
  mag_hypot(radius, arb_radref(acb_realref(box)), arb_radref(acb_imagref(box)));
  mag_mul_2exp_si(radius, radius, kCertifiedRootBits);
  arf_t smallest, reach;
  arf_init(smallest);
  arf_init(reach);
  acb_get_abs_lbound_arf(smallest, box, kNarrowBoundPrecision);
  arf_set_mag(reach, radius);
  const bool within = mag_is_finite(radius) && arf_cmp(reach, smallest) < 0;
  arf_clear(smallest);
  arf_clear(reach);
  mag_clear(radius);
  return within;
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

bool settled(const std::vector<RootCluster>& clusters) {
  for (std::size_t i = 0; i < clusters.size(); ++i)
    if (!narrow(clusters[i].box.get()) || mirror_of(clusters, i).meets != 1) return false;
  return true;
}

void set_from_arf(rt::Mpf& out, const arf_struct* x) {
  mpfr_set_prec(out.get(), std::max<mpfr_prec_t>(arf_bits(x), kCertifiedRootBits));
  arf_get_mpfr(out.get(), x, MPFR_RNDN);
}

}  // namespace

rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q) {
  OB_TRY(std::vector<RootCluster> clusters, root_clusters(integer_polynomial(q).get(), settled));
  std::vector<CertifiedRoot> roots;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    CertifiedRoot root{MpComplex(kCertifiedRootBits), mirror_of(clusters, i).itself, clusters[i].count};
    set_from_arf(root.centre.re, arb_midref(acb_realref(clusters[i].box.get())));
    set_from_arf(root.centre.im, arb_midref(acb_imagref(clusters[i].box.get())));
    roots.push_back(std::move(root));
  }
  return roots;
}

}  // namespace ob::control
