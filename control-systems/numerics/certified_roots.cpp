#include "numerics/certified_roots.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "numerics/root_estimates.h"

namespace ob::control {
namespace {

using rt::Mpf;
using Coefficients = std::vector<Mpf>;  // by ascending power, rounded to the working precision

// The first precision, and the steps one precision gets beyond those an unresolved cluster may
// need (iteration_bounds): from the estimates on doubles two steps certify most roots.
constexpr mpfr_prec_t kStartPrecision = 128;
constexpr long kStepsPerPrecision = 50;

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

// The estimates on doubles as MPFR floats. Roots closer together than the doubles' resolution
// may come back as equal estimates, which the Weierstrass step cannot part (it divides by their
// difference): each estimate within 2^-50 of an earlier one is moved off by 2^-50 of its size, at
// an angle of its own.
std::vector<MpComplex> starting_points(const RationalPolynomial& q, mpfr_prec_t precision) {
  std::vector<MpComplex> z;
  const std::vector<std::complex<double>> estimates = root_estimates(q);
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    const double resolution = std::ldexp(std::abs(estimates[i]), -50);
    int coinciding = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (std::abs(estimates[i] - estimates[j]) <= resolution) ++coinciding;
    const std::complex<double> offset = std::polar(resolution, 0.4 + coinciding);
    MpComplex x(precision);
    mpfr_set_d(x.re.get(), estimates[i].real(), MPFR_RNDN);
    mpfr_set_d(x.im.get(), estimates[i].imag(), MPFR_RNDN);
    if (coinciding > 0) {
      mpfr_add_d(x.re.get(), x.re.get(), offset.real(), MPFR_RNDN);
      mpfr_add_d(x.im.get(), x.im.get(), offset.imag(), MPFR_RNDN);
    }
    z.push_back(std::move(x));
  }
  return z;
}

// q(z) by Horner's scheme.
MpComplex value_at(const Coefficients& a, const MpComplex& z) {
  MpComplex v(z.precision()), product(z.precision());
  for (std::size_t k = a.size(); k-- > 0;) {
    multiply_into(product, v, z);
    swap(v, product);
    mpfr_add(v.re.get(), v.re.get(), a[k].get(), MPFR_RNDN);
  }
  return v;
}

// log2 (|x| / |z|) of non-zero x and z, as a double (moves far below 2^-1074 included).
double relative_log2(const Mpf& x, const Mpf& z) {
  long x_exponent = 0, z_exponent = 0;
  const double x_mantissa = mpfr_get_d_2exp(&x_exponent, x.get(), MPFR_RNDN);
  const double z_mantissa = mpfr_get_d_2exp(&z_exponent, z.get(), MPFR_RNDN);
  return std::log2(std::fabs(x_mantissa / z_mantissa)) + static_cast<double>(x_exponent - z_exponent);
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
  MpComplex centre;  // z_i - w_i: the Weierstrass step's new estimate
  Mpf radius;
  Mpf move;  // |w_i|
};

std::optional<Disk> inclusion_disk(const Coefficients& a, const std::vector<MpComplex>& z, std::size_t i) {
  const mpfr_prec_t p = z[i].precision();
  const long d = static_cast<long>(a.size()) - 1;
  MpComplex denominator(p), difference(p), product(p);
  mpfr_set(denominator.re.get(), a.back().get(), MPFR_RNDN);
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j == i) continue;
    subtract_into(difference, z[i], z[j]);
    multiply_into(product, denominator, difference);
    swap(denominator, product);
  }
  const Mpf denominator_size = modulus(denominator, MPFR_RNDD);
  if (mpfr_zero_p(denominator_size.get())) return std::nullopt;
  const MpComplex w = value_at(a, z[i]) / denominator;
  // With two roots or more the radius is at least 2 (d - 1) |w|: a move above 2^-64 of the
  // estimate cannot pass, so its error bound is not formed and its disk is taken as unbounded.
  Mpf w_size = modulus(w, MPFR_RNDU);
  Mpf passing = modulus(z[i], MPFR_RNDD);
  mpfr_mul_2si(passing.get(), passing.get(), -kCertifiedRootBits, MPFR_RNDD);
  if (d >= 2 && mpfr_greater_p(w_size.get(), passing.get())) {
    Disk unbounded{z[i] - w, Mpf(p), w_size};
    mpfr_set_inf(unbounded.radius.get(), 1);
    return unbounded;
  }
  // The evaluation's error: 8 (d + 2) 2^-p sum |a_k| |z|^k covers Horner's complex roundings and
  // the coefficients' own; the corrections' further roundings add 8 (d + 1) 2^-p |w|.
  Mpf error = absolute_value_at(a, modulus(z[i], MPFR_RNDU));
  mpfr_div(error.get(), error.get(), denominator_size.get(), MPFR_RNDU);
  mpfr_mul_ui(error.get(), error.get(), static_cast<unsigned long>(8 * (d + 2)), MPFR_RNDU);
  Mpf w_rounding(p);
  mpfr_mul_ui(w_rounding.get(), w_size.get(), static_cast<unsigned long>(8 * (d + 1)), MPFR_RNDU);
  mpfr_add(error.get(), error.get(), w_rounding.get(), MPFR_RNDU);
  mpfr_mul_2si(error.get(), error.get(), -static_cast<long>(p), MPFR_RNDU);
  Disk disk{z[i] - w, Mpf(p), w_size};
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

// The disks of one Weierstrass step, or nothing when two estimates coincide.
std::optional<std::vector<Disk>> weierstrass_step(const Coefficients& a, const std::vector<MpComplex>& z) {
  std::vector<Disk> disks;
  for (std::size_t i = 0; i < z.size(); ++i) {
    std::optional<Disk> disk = inclusion_disk(a, z, i);
    if (!disk) return std::nullopt;
    disks.push_back(std::move(*disk));
  }
  return disks;
}

// log2 of the largest move of the step against its estimate (-infinity when nothing moved).
double largest_move(const std::vector<Disk>& disks, const std::vector<MpComplex>& z) {
  double largest = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < disks.size(); ++i)
    if (!mpfr_zero_p(disks[i].move.get()))
      largest = std::max(largest, relative_log2(disks[i].move, modulus(z[i], MPFR_RNDN)));
  return largest;
}

// The certified roots when every disk is below 2^-kCertifiedRootBits of its centre, no two
// disks meet and each disk's mirror image meets exactly one disk (then a root is real when the
// mirror meets its own disk, and a conjugate pair's members have a disk each); nothing otherwise.
std::optional<std::vector<CertifiedRoot>> certified(const std::vector<Disk>& disks) {
  for (const Disk& disk : disks) {
    Mpf limit = modulus(disk.centre, MPFR_RNDD);
    mpfr_mul_2si(limit.get(), limit.get(), -kCertifiedRootBits, MPFR_RNDD);
    if (!mpfr_less_p(disk.radius.get(), limit.get())) return std::nullopt;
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

// Where the iteration gives up, from the root separation bound: for q scaled to integer
// coefficients of norm N and degree d, distinct roots lie at least sqrt(3) d^(-(d + 2) / 2)
// N^(1 - d) apart (Mahler) and a root's modulus lies between 1 / (1 + N) and 1 + N. An error of
// 2^-p in the coefficients moves a root by at most about 2^-p N (2 + N)^d / sep^(d - 1): the
// precision stops at twice what that asks for. Within an unresolved cluster of m roots the
// Weierstrass moves shrink at least by m / (m - 1) a step: one precision's steps stop where that
// rate, from an estimate's own size down to the separation, would have arrived.
struct IterationBounds {
  mpfr_prec_t precision;
  long steps_per_precision;
};

IterationBounds iteration_bounds(const RationalPolynomial& q) {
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
  const double rate = std::log2(d / std::max(d - 1.0, 0.5));
  return {static_cast<mpfr_prec_t>(std::min(2.0 * bits, static_cast<double>(rt::kMaxMpfPrecision))),
          static_cast<long>(std::ceil((separation_bits + norm_bits) / rate)) + kStepsPerPrecision};
}

std::vector<MpComplex> raised(const std::vector<MpComplex>& z, mpfr_prec_t precision) {
  std::vector<MpComplex> out;
  for (const MpComplex& x : z) out.emplace_back(x, precision);
  return out;
}

}  // namespace

rt::Result<std::vector<CertifiedRoot>> certified_roots(const RationalPolynomial& q) {
  const IterationBounds bounds = iteration_bounds(q);
  const mpfr_prec_t bound = std::max(bounds.precision, kStartPrecision);
  mpfr_prec_t precision = kStartPrecision;
  Coefficients a = rounded_coefficients(q, precision);
  std::vector<MpComplex> z = starting_points(q, precision);
  for (;;) {
    // Steps until the moves fall below half the precision's digits, or stop shrinking below
    // the rounding noise of a root of multiplicity d (2^(-p / d) of its size, where a cluster
    // of d roots not yet resolved leaves them): only more precision lets the estimates go on.
    const double noise = -static_cast<double>(precision) / static_cast<double>(q.size() - 1);
    double previous = std::numeric_limits<double>::infinity();
    for (long step = 0; step < bounds.steps_per_precision; ++step) {
      std::optional<std::vector<Disk>> disks = weierstrass_step(a, z);
      if (!disks) break;
      if (std::optional<std::vector<CertifiedRoot>> roots = certified(*disks)) return std::move(*roots);
      const double move = largest_move(*disks, z);
      for (std::size_t i = 0; i < z.size(); ++i) swap(z[i], (*disks)[i].centre);
      if (move <= -static_cast<double>(precision / 2) || (move >= previous && move <= noise)) break;
      previous = move;
    }
    if (precision >= bound) return rt::PyError::value("the eigenvalues could not be told apart");
    precision = std::min(2 * precision, bound);
    a = rounded_coefficients(q, precision);
    z = raised(z, precision);
  }
}

}  // namespace ob::control
