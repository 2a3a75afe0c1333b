#include "numerics/breakaway_points.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/arb_handles.h"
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

ReducedPlant reduced_plant(const ExactPolynomial& N, const ExactPolynomial& D) {
  const ExactPolynomial common = common_divisor(N, D);
  ReducedPlant plant{exact_quotient(N, common), exact_quotient(D, common), {}};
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
// positive: the balls of the point and the gain at the root's ball tightened as far as the
// finisher asks, up to the precision at which the balls of E and M must exclude zero.
rt::Result<std::optional<BreakawayPoint>> point_at_root(const ReducedPlant& plant, const ExactPolynomial& q,
                                                        const CertifiedRoot& root) {
  const std::string_view refusal = "the gain at a breakaway point could not be decided";
  RootBall x(q, root);
  bool negative_gain = false;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             x.precision(),
             [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               OB_TRY(const bool tightened, x.tighten_to(bits));
               if (!tightened) return rt::PyError::value(std::string(refusal));
               OB_TRY(const Acb e, x.value_of(plant.E));
               OB_TRY(const Acb m, x.value_of(plant.M));
               if (acb_contains_zero(e.get()) || acb_contains_zero(m.get()))
                 return std::optional<std::vector<BallGroup>>();
               Arb K;
               arb_div(K.get(), acb_realref(e.get()), acb_realref(m.get()), x.precision());
               arb_neg(K.get(), K.get());
               // No point: nothing left to show.
               negative_gain = arb_is_negative(K.get());
               if (negative_gain) return std::optional(std::vector<BallGroup>());
               return std::optional(single_balls({x.real_part(), K}));
             },
             deciding_precision(q, plant.E, plant.M)));
  if (!shown) return rt::PyError::value(std::string(refusal));
  if (negative_gain) return std::optional<BreakawayPoint>();
  const std::vector<double> v = single_values(*shown);
  return std::optional(BreakawayPoint{v[0], v[1]});
}

// The listed points among the roots of the factor (none shared with E or M), each counted with
// its multiplicity; a rational root's exactly.
rt::Status append_points_of(const ReducedPlant& plant, const FactorRoots& factor,
                            std::vector<BreakawayPoint>& out) {
  const int times = factor.multiplicity;
  if (factor.q.degree() == 1) {
    const rt::Rational root = -factor.q.coefficient(0) / factor.q.coefficient(1);
    if (auto point = point_at_rational(plant, root)) append_point(out, *point, times);
    return rt::Ok{};
  }
  for (const CertifiedRoot& root : factor.roots) {
    if (!root.real) continue;
    OB_TRY(std::optional<BreakawayPoint> point, point_at_root(plant, factor.q, root));
    if (point) append_point(out, *point, times);
  }
  return rt::Ok{};
}

}  // namespace

rt::Result<std::vector<BreakawayPoint>> breakaway_points(const ExactPolynomial& N, const ExactPolynomial& D) {
  const ReducedPlant plant = reduced_plant(N, D);
  std::vector<BreakawayPoint> points;
  if (plant.P.degree() < 1) return points;
  // The candidates: the roots of P but those of E (K = 0) and of M (a zero of G).
  OB_TRY(const PolynomialRoots roots,
         certified_roots(without_roots_of(without_roots_of(plant.P, plant.E), plant.M)));
  if (roots.zero_roots > 0) {
    if (auto point = point_at_rational(plant, rt::Rational(0)))
      append_point(points, *point, static_cast<int>(roots.zero_roots));
  }
  for (const FactorRoots& factor : roots.factors) OB_CHECK(append_points_of(plant, factor, points));
  std::ranges::sort(points, [](const BreakawayPoint& a, const BreakawayPoint& b) {
    return a.point != b.point ? a.point < b.point : a.gain < b.gain;
  });
  return points;
}

}  // namespace ob::control
