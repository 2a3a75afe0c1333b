#include "numerics/root_estimates.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace ob::control {
namespace {

using Point = std::complex<double>;

// The iteration's limits: a step within what doubles can tell of the root, or at most this
// relative size, has converged; it gives up (keeping Bini's points) after this many sweeps.
constexpr double kConvergedStep = 0x1p-48;
constexpr int kSweeps = 60;
// Estimates whose reach, times the degree, is within this fraction of their size are about as
// fine as the 12 digits shown need (a twelfth digit is at least 1e-12 of the value).
constexpr double kFineReach = 0x1p-42;
// Exponents a double holds with room for the products of an evaluation.
constexpr long kDoubleExponents = 900;
// Newton's steps polishing a real estimate, at most: until one is below 2^-53 of the point (half
// the bits of a double-double) and one more, which about squares it.
constexpr int kPolishSteps = 4;
constexpr double kPolishedStep = 0x1p-53;

// log2 |c| of a nonzero integer.
double log2_size(const fmpz* c) {
  slong exponent = 0;
  const double mantissa = fmpz_get_d_2exp(&exponent, c);
  return std::log2(std::fabs(mantissa)) + static_cast<double>(exponent);
}

// Bini's points, on the circles of the Newton polygon of log2 |q_k| (the upper hull), as many on
// each circle as its edge is long, so that roots of any size are reached in a few steps rather
// than walked to from the unit circle; each circle's radius as log2.
struct CirclePoints {
  std::vector<double> angle;
  std::vector<long> radius_log2;
};

CirclePoints newton_polygon_points(const fmpz_poly_struct* q) {
  const slong d = fmpz_poly_degree(q);
  std::vector<slong> hull;
  std::vector<double> height(static_cast<std::size_t>(d + 1));
  for (slong k = 0; k <= d; ++k) {
    if (fmpz_is_zero(q->coeffs + k)) continue;
    height[k] = log2_size(q->coeffs + k);
    while (hull.size() >= 2) {
      const slong a = hull[hull.size() - 2], b = hull.back();
      if ((height[b] - height[a]) * static_cast<double>(k - a) >
          (height[k] - height[a]) * static_cast<double>(b - a))
        break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  CirclePoints points;
  for (std::size_t e = 1; e < hull.size(); ++e) {
    const slong width = hull[e] - hull[e - 1];
    const double radius_log2 = (height[hull[e - 1]] - height[hull[e]]) / static_cast<double>(width);
    for (slong j = 0; j < width; ++j) {
      points.angle.push_back(2.0 * M_PI * static_cast<double>(j) / static_cast<double>(width) + 0.4 +
                             0.7 * static_cast<double>(e));
      points.radius_log2.push_back(std::lround(radius_log2));
    }
  }
  return points;
}

// q's coefficients divided by a power of two that makes the largest about 1, or nothing when
// one would leave the doubles' exponents.
std::optional<std::vector<double>> scaled_coefficients(const fmpz_poly_struct* q) {
  const slong d = fmpz_poly_degree(q);
  const long top = std::labs(fmpz_poly_max_bits(q));
  std::vector<double> c(static_cast<std::size_t>(d + 1));
  for (slong k = 0; k <= d; ++k) {
    if (fmpz_is_zero(q->coeffs + k)) continue;
    slong exponent = 0;
    const double mantissa = fmpz_get_d_2exp(&exponent, q->coeffs + k);
    if (exponent - top < -kDoubleExponents) return std::nullopt;
    c[k] = std::ldexp(mantissa, static_cast<int>(exponent - top));
  }
  return c;
}

// 1 / z, without the care for infinities and overflow of the library's complex division: the
// points and values here are finite and far inside the doubles' range.
Point reciprocal(Point z) {
  return std::conj(z) / std::norm(z);
}

// |z|: the square root of its norm where that is a normal double, as it is but for points near
// the ends of the doubles' range, whose modulus the library finds without overflow.
double magnitude(Point z) {
  const double norm = std::norm(z);
  return std::isnormal(norm) ? std::sqrt(norm) : std::abs(z);
}

// Newton's step at z, p(z) / p'(z) for the scaled coefficients c, and how far rounding may have
// moved it: the rounding of p(z) over |p'(z)|. Horner's scheme runs in z
// inside the unit circle and in w = 1 / z outside it (p(z) = z^d r(w), r(w) = sum c_k w^(d - k),
// p / p' = z r / (d r - w r')), so that no power of z overflows.
struct NewtonStep {
  Point ratio;
  double noise;
};

NewtonStep newton_step(const std::vector<double>& c, Point z) {
  const std::size_t d = c.size() - 1;
  const bool inside = magnitude(z) <= 1.0;
  const Point x = inside ? z : reciprocal(z);
  const double size = magnitude(x);
  // p (or r), its derivative, and the sum of its terms' sizes.
  Point value = inside ? c[d] : c[0], slope = 0.0;
  double terms = std::fabs(value.real());
  for (std::size_t k = 1; k <= d; ++k) {
    const double next = inside ? c[d - k] : c[k];
    slope = slope * x + value;
    value = value * x + next;
    terms = terms * size + std::fabs(next);
  }
  const double rounding = 4.0 * static_cast<double>(d + 1) * std::numeric_limits<double>::epsilon() * terms;
  if (inside) return {value * reciprocal(slope), rounding / magnitude(slope)};
  const Point denominator = static_cast<double>(d) * value - x * slope;
  return {z * value * reciprocal(denominator), magnitude(z) * rounding / magnitude(denominator)};
}

struct Estimates {
  std::vector<Point> z;
  bool fine;
  bool real;
};

bool finite(Point z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// What a point's last step told of it: its reach (the Newton step and its rounding), whether that
// is about as fine as the 12 digits shown need, and whether doubles tell it from the real axis.
struct ConvergedPoint {
  double reach;
  bool fine;
  bool real;
};

// The converged points as estimates, or nothing where a root may lie, as far as doubles can tell,
// a sixteenth of the way to another point.
std::optional<Estimates> resolved(std::vector<Point> z,
                                  const std::vector<std::optional<ConvergedPoint>>& converged) {
  Estimates out{{}, true, true};
  for (std::size_t i = 0; i < z.size(); ++i) {
    double nearest = std::numeric_limits<double>::infinity();  // squared
    for (std::size_t j = 0; j < z.size(); ++j)
      if (j != i) nearest = std::min(nearest, std::norm(z[i] - z[j]));
    const ConvergedPoint& point = *converged[i];
    if (!(256.0 * point.reach * point.reach < nearest)) return std::nullopt;
    out.fine = out.fine && point.fine;
    out.real = out.real && point.real;
  }
  out.z = std::move(z);
  return out;
}

// Aberth and Ehrlich's iteration from the given points (updated in place, each with its
// neighbours' newest values) until every step is within the rounding of its Newton step (a point
// that gets there keeps its place from then on, its neighbours still feeling it), or nothing when
// it does not get there, a value is not finite, or the points are not resolved. Near a cluster of
// roots rounding hides where each root is and the iteration may end anywhere in it (even with
// every point on one line, which the search from there never leaves).
std::optional<Estimates> aberth(const std::vector<double>& c, std::vector<Point> z) {
  std::vector<std::optional<ConvergedPoint>> converged(z.size());
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    bool all = true;
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (converged[i]) continue;
      const NewtonStep newton = newton_step(c, z[i]);
      Point repulsion = 0.0;
      for (std::size_t j = 0; j < z.size(); ++j)
        if (j != i) repulsion += reciprocal(z[i] - z[j]);
      const Point step = newton.ratio * reciprocal(1.0 - newton.ratio * repulsion);
      if (!finite(step) || !std::isfinite(newton.noise)) return std::nullopt;
      const double size = magnitude(z[i]);
      const double reach = magnitude(newton.ratio) + newton.noise;
      if (magnitude(step) <= std::max(2.0 * newton.noise, kConvergedStep * size)) {
        converged[i] = ConvergedPoint{reach, static_cast<double>(z.size()) * reach <= kFineReach * size,
                                      std::fabs(z[i].imag() - step.imag()) <= reach};
      } else {
        all = false;
      }
      z[i] -= step;
    }
    if (all) return resolved(std::move(z), converged);
  }
  return std::nullopt;
}

std::optional<Estimates> double_estimates(const fmpz_poly_struct* q, const CirclePoints& start) {
  const std::optional<std::vector<double>> c = scaled_coefficients(q);
  if (!c) return std::nullopt;
  std::vector<Point> z;
  for (std::size_t i = 0; i < start.angle.size(); ++i) {
    if (std::labs(start.radius_log2[i]) > kDoubleExponents) return std::nullopt;
    z.push_back(std::polar(std::ldexp(1.0, static_cast<int>(start.radius_log2[i])), start.angle[i]));
  }
  return aberth(*c, std::move(z));
}

// A double-double: hi + lo with |lo| at most half a unit of hi's last place, about 106 bits.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

// a + b exactly, as the rounded sum and its error.
DoubleDouble two_sum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

DoubleDouble normalized(double hi, double lo) {
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}

DoubleDouble operator+(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble s = two_sum(x.hi, y.hi);
  return normalized(s.hi, s.lo + x.lo + y.lo);
}

DoubleDouble operator*(DoubleDouble x, DoubleDouble y) {
  const double p = x.hi * y.hi;
  return normalized(p, std::fma(x.hi, y.hi, -p) + x.hi * y.lo + x.lo * y.hi);  // fma: p's error, exactly
}

DoubleDouble reciprocal(DoubleDouble x) {
  const double q = 1.0 / x.hi;
  const DoubleDouble r = DoubleDouble{1.0, 0.0} + DoubleDouble{-q, 0.0} * x;  // 1 - q x
  return normalized(q, r.hi / x.hi);
}

// The integer c times 2^-shift as a double-double (rounded where c has more than 106 bits).
DoubleDouble scaled_double_double(const fmpz* c, long shift) {
  if (fmpz_bits(c) <= 53 && shift < kDoubleExponents)  // a double, exactly
    return {std::ldexp(fmpz_get_d(c), static_cast<int>(-shift)), 0.0};
  Arf exact, rest;
  arf_set_fmpz(exact.get(), c);
  arf_mul_2exp_si(exact.get(), exact.get(), -shift);
  const double hi = arf_get_d(exact.get(), ARF_RND_NEAR);
  arf_set_d(rest.get(), hi);
  arf_sub(rest.get(), exact.get(), rest.get(), ARF_PREC_EXACT, ARF_RND_NEAR);
  return {hi, arf_get_d(rest.get(), ARF_RND_NEAR)};
}

// Newton's step at the real point x for the coefficients c (as scaled_coefficients scales them),
// p(x) / p'(x) in doubles from p's value in double-doubles, where the roots' digits cancel.
// Horner's scheme runs in x inside the unit circle and in w = 1 / x outside it (p / p' =
// x r / (d r - w r'), as in newton_step); nothing where the step is not finite.
std::optional<double> polishing_step(const std::vector<DoubleDouble>& c, DoubleDouble x) {
  const std::size_t d = c.size() - 1;
  const bool inside = std::fabs(x.hi) <= 1.0;
  const DoubleDouble t = inside ? x : reciprocal(x);
  // The value in double-doubles, the slope (a divisor only) in doubles.
  DoubleDouble value = inside ? c[d] : c[0];
  double slope = 0.0;
  for (std::size_t k = 1; k <= d; ++k) {
    slope = slope * t.hi + value.hi;
    value = value * t + (inside ? c[d - k] : c[k]);
  }
  const double step =
      inside ? value.hi / slope : x.hi * value.hi / (static_cast<double>(d) * value.hi - t.hi * slope);
  if (!std::isfinite(step)) return std::nullopt;
  return step;
}

// The real estimate x polished by Newton's steps in double-doubles (kPolishSteps), and the size
// of its last step; nothing where a step is not finite.
std::optional<std::pair<DoubleDouble, double>> polished(const std::vector<DoubleDouble>& c, double estimate) {
  DoubleDouble x{estimate, 0.0};
  double last = 0.0;
  for (int k = 0, more = -1; k < kPolishSteps && more != 0; ++k, --more) {
    const std::optional<double> step = polishing_step(c, x);
    if (!step) return std::nullopt;
    last = std::fabs(*step);
    x = x + DoubleDouble{-*step, 0.0};
    if (more < 0 && last < kPolishedStep * std::fabs(x.hi)) more = 2;
  }
  return std::pair{x, last};
}

// The real parts of the estimates polished (polished), or nothing where a step is not finite.
std::optional<std::vector<PolishedRoot>> polished_real_parts(const fmpz_poly_struct* q,
                                                             const AcbVector& points) {
  const slong d = fmpz_poly_degree(q);
  const long top = std::labs(fmpz_poly_max_bits(q));
  std::vector<DoubleDouble> c(static_cast<std::size_t>(d + 1));
  for (slong k = 0; k <= d; ++k) c[static_cast<std::size_t>(k)] = scaled_double_double(q->coeffs + k, top);
  std::vector<PolishedRoot> out(static_cast<std::size_t>(d));
  for (slong i = 0; i < d; ++i) {
    const std::optional<std::pair<DoubleDouble, double>> point =
        polished(c, arf_get_d(arb_midref(acb_realref(points[i])), ARF_RND_NEAR));
    if (!point) return std::nullopt;
    PolishedRoot& root = out[static_cast<std::size_t>(i)];
    Arf low;
    arf_set_d(root.x.get(), point->first.hi);
    arf_set_d(low.get(), point->first.lo);
    arf_add(root.x.get(), root.x.get(), low.get(), ARF_PREC_EXACT, ARF_RND_NEAR);
    root.last_step = point->second;
  }
  return out;
}

}  // namespace

RootEstimates root_estimates(const fmpz_poly_struct* q) {
  const CirclePoints start = newton_polygon_points(q);
  RootEstimates out{AcbVector(static_cast<slong>(start.angle.size())), false, false, {}};
  if (const std::optional<Estimates> estimates = double_estimates(q, start)) {
    for (std::size_t i = 0; i < estimates->z.size(); ++i)
      acb_set_d_d(out.points[static_cast<slong>(i)], estimates->z[i].real(), estimates->z[i].imag());
    out.fine = estimates->fine;
    if (estimates->real) {
      if (std::optional<std::vector<PolishedRoot>> real = polished_real_parts(q, out.points)) {
        out.real = true;
        out.polished = std::move(*real);
      }
    }
    return out;
  }
  for (std::size_t i = 0; i < start.angle.size(); ++i) {
    acb_set_d_d(out.points[static_cast<slong>(i)], std::cos(start.angle[i]), std::sin(start.angle[i]));
    acb_mul_2exp_si(out.points[static_cast<slong>(i)], out.points[static_cast<slong>(i)],
                    start.radius_log2[i]);
  }
  return out;
}

}  // namespace ob::control
