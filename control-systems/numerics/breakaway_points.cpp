#include "numerics/breakaway_points.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "numerics/certified_roots.h"
#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/root_ball.h"
#include "numerics/shown_balls.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// The cancelled plant M / E and its breakaway polynomial M E' - M' E.
struct ReducedPlant {
  ExactPolynomial M;
  ExactPolynomial E;
  ExactPolynomial P;
};

ReducedPlant reduced_plant(const RationalPolynomial& N, const RationalPolynomial& D) {
  const ExactPolynomial n(N);
  const ExactPolynomial d(D);
  const ExactPolynomial common = common_divisor(n, d);
  ReducedPlant plant{exact_quotient(n, common), exact_quotient(d, common), {}};
  plant.P = plant.M * derivative(plant.E) - derivative(plant.M) * plant.E;
  return plant;
}

void append_point(std::vector<BreakawayPoint>& out, const BreakawayPoint& point, int times) {
  for (int k = 0; k < times; ++k) out.push_back(point);
}

// The point at a rational root x, where E and M do not vanish, when its gain is positive.
std::optional<BreakawayPoint> point_at_rational(const ReducedPlant& plant, const rt::Rational& x) {
  const ExactComplex at{x, 0};
  const rt::Rational K = -value_at(plant.E, at).re / value_at(plant.M, at).re;
  if (K <= 0) return std::nullopt;
  return BreakawayPoint{rt::rational_to_double_nearest(x), rt::rational_to_double_nearest(K)};
}

// The point at a certified real root of q, where E and M do not vanish, when its gain is
// positive: the root's ball is tightened until the balls of E and M there exclude zero and the
// balls of the gain and the point decide the digits they show.
rt::Result<std::optional<BreakawayPoint>> point_at_root(const ReducedPlant& plant, const ExactPolynomial& q,
                                                        const CertifiedRoot& root) {
  RootBall x(q, root);
  const long deciding = deciding_precision(q, plant.E, plant.M);
  for (;;) {
    const long precision = x.precision();
    OB_TRY(const Acb e, x.value_of(plant.E));
    OB_TRY(const Acb m, x.value_of(plant.M));
    if (!acb_contains_zero(e.get()) && !acb_contains_zero(m.get())) {
      Arb K;
      arb_div(K.get(), acb_realref(e.get()), acb_realref(m.get()), precision);
      arb_neg(K.get(), K.get());
      if (arb_is_negative(K.get())) return std::optional<BreakawayPoint>();
      const ShownGroups shown = shown_groups(single_balls({x.real_part(), K}));
      if (shown.missing_bits <= 0.0) {
        const std::vector<double> v = single_values(shown.shown);
        return std::optional(BreakawayPoint{v[0], v[1]});
      }
    }
    bool tightened = false;
    if (precision < deciding) {
      OB_TRY(tightened, x.tighten());
    }
    if (!tightened) return rt::PyError::value("the gain at a breakaway point could not be decided");
  }
}

// The listed points among the roots of q (simple roots, none shared with E or M).
rt::Status append_points_of(const ReducedPlant& plant, ExactPolynomial q, int times,
                            std::vector<BreakawayPoint>& out) {
  RationalPolynomial c = q.coefficients();
  if (c.front() == 0) {
    if (auto point = point_at_rational(plant, rt::Rational(0))) append_point(out, *point, times);
    c.erase(c.begin());
    q = ExactPolynomial(c);
  }
  if (c.size() == 2) {
    if (auto point = point_at_rational(plant, -c[0] / c[1])) append_point(out, *point, times);
    return rt::Ok{};
  }
  if (c.size() < 2) return rt::Ok{};
  OB_TRY(std::vector<CertifiedRoot> roots, certified_roots(c));
  for (const CertifiedRoot& root : roots) {
    if (!root.real) continue;
    OB_TRY(std::optional<BreakawayPoint> point, point_at_root(plant, q, root));
    if (point) append_point(out, *point, times);
  }
  return rt::Ok{};
}

}  // namespace

rt::Result<std::vector<BreakawayPoint>> breakaway_points(const RationalPolynomial& N,
                                                         const RationalPolynomial& D) {
  const ReducedPlant plant = reduced_plant(N, D);
  std::vector<BreakawayPoint> points;
  if (plant.P.degree() < 1) return points;
  OB_TRY(const std::vector<SquarefreeFactor> factors, squarefree_factors(plant.P.coefficients()));
  for (const SquarefreeFactor& factor : factors) {
    const ExactPolynomial q = without_roots_of(without_roots_of(ExactPolynomial(factor.q), plant.E), plant.M);
    OB_CHECK(append_points_of(plant, q, factor.multiplicity, points));
  }
  std::ranges::sort(points, [](const BreakawayPoint& a, const BreakawayPoint& b) {
    return a.point != b.point ? a.point < b.point : a.gain < b.gain;
  });
  return points;
}

}  // namespace ob::control
