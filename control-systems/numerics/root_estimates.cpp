#include "numerics/root_estimates.h"

#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "runtime/mpf.h"

namespace ob::control {
namespace {

// How many sweeps the estimates get: enough to settle from the circles; the certified iteration
// goes on from wherever they stop.
constexpr int kEstimateSweeps = 100;
// A sweep settles the estimates when no move exceeds this part of its estimate, half the
// doubles' digits: the next sweep reaches their rounding (or, for close roots, stalls above it).
const double kSettledMove = std::ldexp(1.0, -26);

// a_k = mantissa 2^exponent, mantissa 0 for a zero coefficient.
struct ScaledCoefficient {
  double mantissa;
  double exponent;
};

std::vector<ScaledCoefficient> scaled_coefficients(const RationalPolynomial& q) {
  std::vector<ScaledCoefficient> a;
  rt::Mpf x(64);
  for (const rt::Rational& c : q) {
    mpfr_set_q(x.get(), c.get_mpq_t(), MPFR_RNDN);
    long exponent = 0;
    const double mantissa = mpfr_zero_p(x.get()) ? 0.0 : mpfr_get_d_2exp(&exponent, x.get(), MPFR_RNDN);
    a.push_back({mantissa, static_cast<double>(exponent)});
  }
  return a;
}

double log2_size(const ScaledCoefficient& c) {
  return std::log2(std::fabs(c.mantissa)) + c.exponent;
}

// Bini's starting points: for each edge of the upper convex hull of the points (k, log2 |a_k|),
// as many points as the edge is long, on the circle whose radius the edge's slope gives (kept
// within the doubles' range). The angles are turned off the real axis.
std::vector<std::complex<double>> starting_points(const std::vector<ScaledCoefficient>& a) {
  std::vector<std::size_t> hull;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].mantissa == 0.0) continue;
    while (hull.size() >= 2) {
      const std::size_t i = hull[hull.size() - 2], j = hull.back();
      const double cross = (log2_size(a[j]) - log2_size(a[i])) * static_cast<double>(k - i) -
                           (log2_size(a[k]) - log2_size(a[i])) * static_cast<double>(j - i);
      if (cross > 0.0) break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  const double degree = static_cast<double>(a.size() - 1);
  std::vector<std::complex<double>> z;
  for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
    const std::size_t i = hull[e], j = hull[e + 1];
    const double length = static_cast<double>(j - i);
    const double radius =
        std::exp2(std::clamp((log2_size(a[i]) - log2_size(a[j])) / length, -1000.0, 1000.0));
    for (std::size_t m = 0; m < j - i; ++m) {
      const double turn = static_cast<double>(m) / length + static_cast<double>(i) / degree;
      z.push_back(std::polar(radius, 2.0 * std::numbers::pi * turn + 0.4));
    }
  }
  return z;
}

// q(z) / q'(z) as z sum a_k z^k / sum k a_k z^k, every term scaled by the power of two of the
// largest one.
std::complex<double> newton_correction(const std::vector<ScaledCoefficient>& a, std::complex<double> z) {
  const double size = std::log2(std::abs(z));
  double top = -std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].mantissa != 0.0) top = std::max(top, a[k].exponent + static_cast<double>(k) * size);
  const std::complex<double> unit = z / std::abs(z);
  std::complex<double> value = 0.0, slope = 0.0, power = 1.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const std::complex<double> term =
        a[k].mantissa * std::exp2(a[k].exponent + static_cast<double>(k) * size - top) * power;
    value += term;
    slope += static_cast<double>(k) * term;
    power *= unit;
  }
  return z * value / slope;
}

// One Aberth sweep on doubles (each moved estimate used at once); a move that is not finite is
// not made. True when no move exceeded kSettledMove of its estimate.
bool aberth_sweep(const std::vector<ScaledCoefficient>& a, std::vector<std::complex<double>>& z) {
  bool settled = true;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const std::complex<double> newton = newton_correction(a, z[i]);
    std::complex<double> repulsion = 0.0;
    for (std::size_t j = 0; j < z.size(); ++j)
      if (j != i) repulsion += 1.0 / (z[i] - z[j]);
    const std::complex<double> move = newton / (1.0 - newton * repulsion);
    const std::complex<double> moved = z[i] - move;
    if (!std::isfinite(moved.real()) || !std::isfinite(moved.imag()) || moved == 0.0) continue;
    if (!(std::abs(move) <= kSettledMove * std::abs(z[i]))) settled = false;
    z[i] = moved;
  }
  return settled;
}

}  // namespace

std::vector<std::complex<double>> root_estimates(const RationalPolynomial& q) {
  const std::vector<ScaledCoefficient> a = scaled_coefficients(q);
  std::vector<std::complex<double>> z = starting_points(a);
  for (int sweep = 0; sweep < kEstimateSweeps && !aberth_sweep(a, z); ++sweep) {
  }
  // Settled estimates hold half the doubles' digits; one more sweep takes them to the rest.
  aberth_sweep(a, z);
  return z;
}

}  // namespace ob::control
