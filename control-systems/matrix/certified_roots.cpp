#include "matrix/certified_roots.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <optional>
#include <utility>

#include "matrix/root_estimates.h"

namespace ob::control {
namespace {

using rt::Mpf;
using Coefficients = std::vector<Mpf>;  // by ascending power, rounded to the working precision

// The first precision, and how many Aberth sweeps one precision gets before it doubles: from the
// estimates on doubles one or two sweeps certify the roots; a sweep that settles them (below
// half the precision's digits) without certifying them ends the round earlier.
constexpr mpfr_prec_t kStartPrecision = 128;
constexpr int kSweepsPerPrecision = 50;

Mpf mpf_zero(mpfr_prec_t precision) {
  Mpf x(precision);
  mpfr_set_zero(x.get(), 1);
  return x;
}

Coefficients rounded_coefficients(const RationalPolynomial& q, mpfr_prec_t precision) {
  Coefficients a;
  for (const rt::Rational& c : q) {
    Mpf x(precision);
    mpfr_set_q(x.get(), c.get_mpq_t(), MPFR_RNDN);
    a.push_back(std::move(x));
  }
  return a;
}

std::vector<MpComplex> starting_points(const RationalPolynomial& q, mpfr_prec_t precision) {
  std::vector<MpComplex> z;
  for (const std::complex<double>& estimate : root_estimates(q)) {
    MpComplex x(precision);
    mpfr_set_d(x.re.get(), estimate.real(), MPFR_RNDN);
    mpfr_set_d(x.im.get(), estimate.imag(), MPFR_RNDN);
    z.push_back(std::move(x));
  }
  return z;
}

// q(z) by Horner's scheme.
MpComplex value_at(const Coefficients& a, const MpComplex& z) {
  MpComplex v(z.precision());
  for (std::size_t k = a.size(); k-- > 0;) {
    v = v * z;
    mpfr_add(v.re.get(), v.re.get(), a[k].get(), MPFR_RNDN);
  }
  return v;
}

// q(z) / q'(z), both by Horner's scheme.
MpComplex newton_correction(const Coefficients& a, const MpComplex& z) {
  MpComplex v(z.precision()), d(z.precision());
  for (std::size_t k = a.size(); k-- > 0;) {
    d = d * z + v;
    v = v * z;
    mpfr_add(v.re.get(), v.re.get(), a[k].get(), MPFR_RNDN);
  }
  return v / d;
}

// One Aberth sweep, each estimate moved by N / (1 - N sum_j 1 / (z_i - z_j)), N the Newton
// correction, and the moved estimates used at once. True when every move was below
// 2^-(precision / 2) of its estimate: the estimates then hold as many digits as this
// precision lets the iteration settle, and only more precision can separate them further.
bool aberth_sweep(const Coefficients& a, std::vector<MpComplex>& z) {
  const mpfr_prec_t p = z.front().precision();
  bool settled = true;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const MpComplex newton = newton_correction(a, z[i]);
    MpComplex repulsion(p);
    for (std::size_t j = 0; j < z.size(); ++j) {
      if (j == i) continue;
      MpComplex one(p);
      mpfr_set_ui(one.re.get(), 1, MPFR_RNDN);
      repulsion = repulsion + one / (z[i] - z[j]);
    }
    MpComplex one(p);
    mpfr_set_ui(one.re.get(), 1, MPFR_RNDN);
    const MpComplex move = newton / (one - newton * repulsion);
    if (!is_finite(move)) continue;
    Mpf limit = modulus(z[i], MPFR_RNDN);
    mpfr_mul_2si(limit.get(), limit.get(), -static_cast<long>(p / 2), MPFR_RNDN);
    if (mpfr_greater_p(modulus(move, MPFR_RNDN).get(), limit.get())) settled = false;
    z[i] = z[i] - move;
  }
  return settled;
}

// sum |a_k| r^k, rounded up: the scale of the rounding errors of q's evaluation at |z| = r.
Mpf absolute_value_at(const Coefficients& a, const Mpf& r) {
  Mpf v = mpf_zero(mpfr_get_prec(r.get()));
  Mpf term(mpfr_get_prec(r.get()));
  for (std::size_t k = a.size(); k-- > 0;) {
    mpfr_mul(v.get(), v.get(), r.get(), MPFR_RNDU);
    mpfr_abs(term.get(), a[k].get(), MPFR_RNDU);
    mpfr_add(v.get(), v.get(), term.get(), MPFR_RNDU);
  }
  return v;
}

// The Gerschgorin disk of estimate i: centre z_i - w_i, radius (d - 1) |w_i| with the bound e on
// the error of w_i added to |w_i| and to the centre, and 2^-p of the centre for its own
// rounding; then doubled, which covers the rounding of these few operations and of the tests
// below, so the tests decide on disks that hold the roots.
struct Disk {
  MpComplex centre;
  Mpf radius;
};

std::optional<Disk> inclusion_disk(const Coefficients& a, const std::vector<MpComplex>& z, std::size_t i) {
  const mpfr_prec_t p = z[i].precision();
  const long d = static_cast<long>(a.size()) - 1;
  MpComplex denominator(p);
  mpfr_set(denominator.re.get(), a.back().get(), MPFR_RNDN);
  for (std::size_t j = 0; j < z.size(); ++j)
    if (j != i) denominator = denominator * (z[i] - z[j]);
  const Mpf denominator_size = modulus(denominator, MPFR_RNDD);
  if (mpfr_zero_p(denominator_size.get())) return std::nullopt;
  const MpComplex w = value_at(a, z[i]) / denominator;
  // The evaluation's error: 8 (d + 2) 2^-p sum |a_k| |z|^k covers Horner's complex roundings and
  // the coefficients' own; the corrections' further roundings add 8 (d + 1) 2^-p |w|.
  Mpf error = absolute_value_at(a, modulus(z[i], MPFR_RNDU));
  mpfr_div(error.get(), error.get(), denominator_size.get(), MPFR_RNDU);
  Mpf w_size = modulus(w, MPFR_RNDU);
  mpfr_mul_ui(error.get(), error.get(), static_cast<unsigned long>(8 * (d + 2)), MPFR_RNDU);
  Mpf w_rounding(p);
  mpfr_mul_ui(w_rounding.get(), w_size.get(), static_cast<unsigned long>(8 * (d + 1)), MPFR_RNDU);
  mpfr_add(error.get(), error.get(), w_rounding.get(), MPFR_RNDU);
  mpfr_mul_2si(error.get(), error.get(), -static_cast<long>(p), MPFR_RNDU);
  Disk disk{z[i] - w, Mpf(p)};
  // radius = (d - 1) (|w| + e) + e + 2^-p |centre|, doubled.
  mpfr_add(w_size.get(), w_size.get(), error.get(), MPFR_RNDU);
  mpfr_mul_ui(disk.radius.get(), w_size.get(), static_cast<unsigned long>(d - 1), MPFR_RNDU);
  mpfr_add(disk.radius.get(), disk.radius.get(), error.get(), MPFR_RNDU);
  Mpf centre_rounding = modulus(disk.centre, MPFR_RNDU);
  mpfr_mul_2si(centre_rounding.get(), centre_rounding.get(), -static_cast<long>(p), MPFR_RNDU);
  mpfr_add(disk.radius.get(), disk.radius.get(), centre_rounding.get(), MPFR_RNDU);
  mpfr_mul_2si(disk.radius.get(), disk.radius.get(), 1, MPFR_RNDU);
  return disk;
}

// Whether the disks around x and y (radii rx, ry) meet.
bool disks_meet(const MpComplex& x, const Mpf& rx, const MpComplex& y, const Mpf& ry) {
  Mpf reach(mpfr_get_prec(rx.get()));
  mpfr_add(reach.get(), rx.get(), ry.get(), MPFR_RNDU);
  return !mpfr_greater_p(modulus(x - y, MPFR_RNDD).get(), reach.get());
}

// The certified roots when every disk is below 2^-kCertifiedRootBits of its centre, no two
// disks meet and each disk's mirror image meets exactly one disk (then a root is real when the
// mirror meets its own disk, and a conjugate pair's members have a disk each); nothing otherwise.
std::optional<std::vector<CertifiedRoot>> certify(const Coefficients& a, const std::vector<MpComplex>& z) {
  std::vector<Disk> disks;
  for (std::size_t i = 0; i < z.size(); ++i) {
    std::optional<Disk> disk = inclusion_disk(a, z, i);
    if (!disk) return std::nullopt;
    Mpf limit = modulus(disk->centre, MPFR_RNDD);
    mpfr_mul_2si(limit.get(), limit.get(), -kCertifiedRootBits, MPFR_RNDD);
    if (!mpfr_less_p(disk->radius.get(), limit.get())) return std::nullopt;
    disks.push_back(std::move(*disk));
  }
  std::vector<CertifiedRoot> roots;
  for (std::size_t i = 0; i < disks.size(); ++i) {
    const MpComplex mirror = conjugate(disks[i].centre);
    int mirror_meets = 0;
    for (std::size_t j = 0; j < disks.size(); ++j) {
      if (j != i && disks_meet(disks[i].centre, disks[i].radius, disks[j].centre, disks[j].radius))
        return std::nullopt;
      if (disks_meet(mirror, disks[i].radius, disks[j].centre, disks[j].radius)) ++mirror_meets;
    }
    if (mirror_meets != 1) return std::nullopt;
    const bool real = disks_meet(mirror, disks[i].radius, disks[i].centre, disks[i].radius);
    roots.push_back({disks[i].centre, real});
  }
  return roots;
}

// Twice the precision at which the root separation bound leaves no doubt: for q scaled to
// integer coefficients of norm N and degree d, distinct roots lie at least
// sqrt(3) d^(-(d + 2) / 2) N^(1 - d) apart (Mahler), a root's modulus lies between 1 / (1 + N)
// and 1 + N, and an error of 2^-p in the coefficients moves a root by at most about
// 2^-p N (2 + N)^d / sep^(d - 1).
mpfr_prec_t precision_bound(const RationalPolynomial& q) {
  mpz_class scale = 1;
  for (const rt::Rational& c : q) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), c.get_den().get_mpz_t());
  double norm_bits = 0.0;
  for (const rt::Rational& c : q) {
    const mpz_class integer = mpz_class(c.get_num() * (scale / c.get_den()));
    norm_bits = std::max(norm_bits, static_cast<double>(mpz_sizeinbase(integer.get_mpz_t(), 2)));
  }
  const double d = static_cast<double>(q.size() - 1);
  norm_bits += std::log2(d + 1.0) / 2.0 + 1.0;
  const double separation_bits = (d - 1.0) * norm_bits + (d + 2.0) / 2.0 * std::log2(d);
  const double bits = static_cast<double>(kCertifiedRootBits) + norm_bits + (d + 1.0) * norm_bits +
                      (d - 1.0) * separation_bits + separation_bits;
  return static_cast<mpfr_prec_t>(std::min(2.0 * bits, static_cast<double>(rt::kMaxMpfPrecision)));
}

std::vector<MpComplex> raised(const std::vector<MpComplex>& z, mpfr_prec_t precision) {
  std::vector<MpComplex> out;
  for (const MpComplex& x : z) out.emplace_back(x, precision);
  return out;
}

}  // namespace

rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q) {
  const mpfr_prec_t bound = std::max(precision_bound(q), kStartPrecision);
  mpfr_prec_t precision = kStartPrecision;
  Coefficients a = rounded_coefficients(q, precision);
  std::vector<MpComplex> z = starting_points(q, precision);
  for (;;) {
    bool settled = false;
    for (int sweep = 0; sweep < kSweepsPerPrecision && !settled; ++sweep) {
      settled = aberth_sweep(a, z);
      if (std::optional<std::vector<CertifiedRoot>> roots = certify(a, z)) return std::move(*roots);
    }
    if (precision >= bound) return rt::PyError::value("the eigenvalues could not be told apart");
    precision = std::min(2 * precision, bound);
    a = rounded_coefficients(q, precision);
    z = raised(z, precision);
  }
}

}  // namespace ob::control
