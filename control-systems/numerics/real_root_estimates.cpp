#include "numerics/real_root_estimates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "numerics/compensated_taylor.h"

namespace ob::control {
namespace {

// The relative rounding of one evaluation of a coefficient list of n terms: n roundings of a
// Horner step, each at most the unit roundoff.
double evaluation_rounding(std::size_t terms) {
  return static_cast<double>(terms) * std::numeric_limits<double>::epsilon();
}

// How far rounding of c can move a root at x: the smallest radius r at which a Taylor term
// |t_k| r^k of c about x outweighs the rounding of c's value there, min over k >= 1 of
// (e / |t_k|)^(1/k) with e the rounding of sum |c_i| |x|^i. A simple root gets the usual
// e / |c'(x)|; two estimates of a double root lie within the k = 2 radius sqrt(e / |t_2|) of
// each other. The radius scales with the root, so a frequency-scaled copy gets the same answer.
double rounding_radius(const std::vector<double>& c, double x) {
  double magnitude = 0.0;
  for (const double coefficient : c) magnitude = magnitude * std::fabs(x) + std::fabs(coefficient);
  const double rounding = evaluation_rounding(c.size()) * magnitude;
  const std::vector<std::complex<double>> t = compensated_taylor(c, x, c.size());
  double radius = std::numeric_limits<double>::infinity();
  for (std::size_t k = 1; k < t.size(); ++k) {
    const double size = std::abs(t[k]);
    if (size > 0.0) radius = std::min(radius, std::pow(rounding / size, 1.0 / static_cast<double>(k)));
  }
  return radius;
}

// The open candidate nearest to candidate k along the axis within `reach`, if any.
std::optional<std::size_t> partner_of(const std::vector<std::complex<double>>& z,
                                      const std::vector<bool>& open, std::size_t k, double reach) {
  std::optional<std::size_t> best;
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j == k || !open[j]) continue;
    const double distance = std::fabs(z[j].real() - z[k].real());
    if (distance <= reach && (!best || distance < std::fabs(z[*best].real() - z[k].real()))) best = j;
  }
  return best;
}

// The real roots of a cluster of two about `centre`, from c's quadratic Taylor form there. A
// vanishing quadratic coefficient (a root of higher multiplicity) or a form beyond the float
// range leaves the estimates as they are.
std::vector<RealRoot> cluster_roots(const std::vector<double>& c, double first, double second) {
  const double centre = (first + second) / 2.0;
  if (c.size() < 3) return {{first, false}, {second, false}};
  const std::vector<std::complex<double>> t = compensated_taylor(c, centre, 3);
  const double t0 = t[0].real(), t1 = t[1].real(), t2 = t[2].real();
  const double discriminant = t1 * t1 - 4.0 * t0 * t2;
  if (t2 == 0.0 || !std::isfinite(discriminant)) return {{first, false}, {second, false}};
  if (discriminant < 0.0) return {};
  // The two offsets without cancellation: q = -(t1 + sign(t1) sqrt(D)) / 2, u = q / t2, t0 / q.
  const double q = -(t1 + std::copysign(std::sqrt(discriminant), t1)) / 2.0;
  const double far = q / t2;
  const double near = q == 0.0 ? far : t0 / q;
  return {{centre + std::min(far, near), true}, {centre + std::max(far, near), true}};
}

}  // namespace

std::vector<RealRoot> real_root_estimates(const std::vector<double>& c,
                                          const std::vector<std::complex<double>>& estimates) {
  const std::size_t count = estimates.size();
  std::vector<double> reach(count);
  // open: a candidate not yet taken into a cluster.
  std::vector<bool> open(count);
  for (std::size_t k = 0; k < count; ++k) {
    reach[k] = rounding_radius(c, estimates[k].real());
    open[k] = std::fabs(estimates[k].imag()) <= reach[k];
  }
  std::vector<RealRoot> roots;
  for (std::size_t k = 0; k < count; ++k) {
    if (!open[k]) continue;
    open[k] = false;
    const std::optional<std::size_t> partner = partner_of(estimates, open, k, reach[k]);
    if (!partner) {
      roots.push_back({estimates[k].real(), false});
      continue;
    }
    open[*partner] = false;
    for (const RealRoot& r : cluster_roots(c, estimates[k].real(), estimates[*partner].real()))
      roots.push_back(r);
  }
  return roots;
}

}  // namespace ob::control
