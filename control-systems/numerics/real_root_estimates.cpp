#include "numerics/real_root_estimates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "numerics/compensated_taylor.h"

namespace ob::control {
namespace {

constexpr double kAxisBand = 1e-7;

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
  double largest = 0.0;
  for (const std::complex<double>& z : estimates) largest = std::max(largest, std::abs(z));
  const double band = kAxisBand * largest;
  const std::size_t count = estimates.size();
  // open: a candidate not yet taken into a cluster.
  std::vector<bool> open(count);
  for (std::size_t k = 0; k < count; ++k) open[k] = std::fabs(estimates[k].imag()) <= band;
  std::vector<RealRoot> roots;
  for (std::size_t k = 0; k < count; ++k) {
    if (!open[k]) continue;
    open[k] = false;
    const std::optional<std::size_t> partner = partner_of(estimates, open, k, band);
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
