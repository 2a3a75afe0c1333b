#include "numerics/axis_sides.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "numerics/certified_roots.h"
#include "numerics/roots_on_line.h"
#include "numerics/routh.h"
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

// Where a cluster's roots lie against the axis, and the 12 digits of their real part where asked.
struct ClusterSide {
  int sign = 0;  // -1 left, 0 exactly on the axis, 1 right
  double shown = 0.0;
};

// The real part of cluster i to its own 12 digits: decided by its box, or a tie every root of
// the cluster lies on exactly.
rt::Result<std::optional<double>> own_digits(const FactorCluster& c) {
  const arb_struct* re = acb_realref(c.clusters[c.i].box.get());
  if (const std::optional<double> digits = decided_twelve_digits(re)) return digits;
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(re);
  if (!tie) return std::optional<double>();
  OB_TRY(const bool on_tie, cluster_on_line(c.q, c.clusters, c.i, FixedPart::real, tie->first));
  if (!on_tie) return std::optional<double>();
  return std::optional<double>(tie->second);
}

// The side of every cluster of each factor, in the factors' order, kept from the round whose
// clusters the search accepts; with the digits of each real part when `digits` is set.
class ClusterSides {
 public:
  explicit ClusterSides(bool digits) : digits_(digits) {}

  rt::Result<bool> settled(const FactorCluster& c) {
    if (sides_.size() <= c.factor) sides_.resize(c.factor + 1);
    std::vector<ClusterSide>& sides = sides_[c.factor];
    sides.resize(c.clusters.size());
    const arb_struct* re = acb_realref(c.clusters[c.i].box.get());
    if (arb_contains_zero(re)) {
      OB_TRY(const bool on_axis, cluster_on_line(c.q, c.clusters, c.i, FixedPart::real, rt::Rational(0)));
      if (on_axis) sides[c.i] = ClusterSide{0, 0.0};
      return on_axis;
    }
    ClusterSide side{arb_is_positive(re) ? 1 : -1, 0.0};
    if (digits_) {
      OB_TRY(const std::optional<double> shown, own_digits(c));
      if (!shown) return false;
      side.shown = *shown;
    }
    sides[c.i] = side;
    return true;
  }
  const std::vector<ClusterSide>& of_factor(std::size_t f) const { return sides_[f]; }

 private:
  bool digits_;
  std::vector<std::vector<ClusterSide>> sides_;
};

// Every root of p, each cluster's side beside its certified root and factor.
struct SidedRoots {
  PolynomialRoots roots;
  ClusterSides sides;
};

rt::Result<SidedRoots> sided_roots(const ExactPolynomial& p, bool digits) {
  ClusterSides sides(digits);
  OB_TRY(PolynomialRoots roots,
         certified_roots(p, [&sides](const FactorCluster& cluster) { return sides.settled(cluster); }));
  return SidedRoots{std::move(roots), std::move(sides)};
}

}  // namespace

rt::Result<AxisSides> axis_sides(const ExactPolynomial& p) {
  OB_TRY(const SidedRoots found, sided_roots(p, false));
  AxisSides out;
  out.on_axis = found.roots.zero_roots;
  out.axis_roots_simple = found.roots.zero_roots <= 1;
  for (std::size_t f = 0; f < found.roots.factors.size(); ++f) {
    const FactorRoots& factor = found.roots.factors[f];
    for (std::size_t i = 0; i < factor.roots.size(); ++i) {
      const long roots = static_cast<long>(factor.roots[i].count) * factor.multiplicity;
      const int sign = found.sides.of_factor(f)[i].sign;
      (sign < 0 ? out.left : sign > 0 ? out.right : out.on_axis) += roots;
      if (sign == 0 && factor.multiplicity > 1) out.axis_roots_simple = false;
    }
  }
  return out;
}

rt::Result<AxisVerdict> axis_verdict(const ExactPolynomial& p) {
  OB_TRY(const bool stable, routh_stable_polynomial(p));
  if (stable) return AxisVerdict::Stable;
  OB_TRY(const AxisSides sides, axis_sides(p));
  return sides.right == 0 && sides.axis_roots_simple ? AxisVerdict::Marginal : AxisVerdict::Unstable;
}

rt::Result<double> shown_largest_real_part(const ExactPolynomial& p) {
  OB_TRY(const SidedRoots found, sided_roots(p, true));
  std::optional<double> largest;
  if (found.roots.zero_roots > 0) largest = 0.0;
  for (std::size_t f = 0; f < found.roots.factors.size(); ++f) {
    for (const ClusterSide& side : found.sides.of_factor(f))
      largest = largest ? std::max(*largest, side.shown) : side.shown;
  }
  return *largest;
}

}  // namespace ob::control
