#include "numerics/locus_end_angle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_roots.h"
#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/root_ball.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

constexpr std::string_view kUndecided = "the angle at the root could not be decided";

// Whether the root r of q in the ball is a root of p: with g = gcd(p, q), r is a root of exactly
// one of g and q / g, and the other is bounded away from zero once the ball is narrow enough.
rt::Result<bool> is_root_of(const ExactPolynomial& p, const ExactPolynomial& q, RootBall& r, long limit) {
  const ExactPolynomial g = common_divisor(p, q);
  if (g.degree() < 1) return false;
  const ExactPolynomial rest = exact_quotient(q, g);
  for (;;) {
    OB_TRY(const Acb at_g, r.value_of(g));
    if (!acb_contains_zero(at_g.get())) return false;
    OB_TRY(const Acb at_rest, r.value_of(rest));
    if (!acb_contains_zero(at_rest.get())) return true;
    OB_TRY(bool tightened, r.precision() < limit ? r.tighten() : rt::Result<bool>(false));
    if (!tightened) return rt::PyError::value(std::string(kUndecided));
  }
}

// Within this many radians of the real axis (1e-12 of |z|, past the angle's twelfth digit) the
// angle is exactly 0 or 180: the finisher's zero rule, in degrees against a radian.
constexpr double kAxisTolerance = 1e-12;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// x radians in degrees.
Arb in_degrees(const Arb& x, slong precision) {
  Arb pi, degrees;
  arb_const_pi(pi.get(), precision);
  arb_div(degrees.get(), x.get(), pi.get(), precision);
  arb_mul_ui(degrees.get(), degrees.get(), 180, precision);
  return degrees;
}

// The angle of -z in (-180, 180] as balls for the finisher. Where -z points to the right, its
// argument is both the angle and its distance from the axis; where it points to the left, the
// argument of z is that distance, and the angle is 180 less or more than it (the argument of -z
// itself would cross its cut there). The first group is the distance, under the axis' zero rule.
struct AngleBalls {
  bool left = false;
  std::vector<BallGroup> groups;
};

AngleBalls angle_balls(const Acb& z, slong precision) {
  Acb negated;
  acb_neg(negated.get(), z.get());
  AngleBalls out;
  out.left = arf_sgn(arb_midref(acb_realref(negated.get()))) < 0;
  Arb off_axis;
  acb_arg(off_axis.get(), (out.left ? z : negated).get(), precision);
  Arb degrees = in_degrees(off_axis, precision);
  BallGroup& distance = out.groups.emplace_back(BallGroup{ArbVector(1), kAxisTolerance, kDegreesPerRadian});
  arb_set(distance.balls[0], degrees.get());
  if (out.left) {
    const bool above = arf_sgn(arb_midref(degrees.get())) >= 0;
    arb_add_si(degrees.get(), degrees.get(), above ? -180 : 180, precision);
    BallGroup& angle = out.groups.emplace_back(BallGroup{ArbVector(1)});
    arb_set(angle.balls[0], degrees.get());
  }
  return out;
}

// The angle shown from the finisher's entries.
double shown_angle(const AngleBalls& balls, const std::vector<std::vector<double>>& shown) {
  const double off_axis = shown[0][0];
  if (!balls.left) return off_axis;
  if (off_axis == 0.0) return 180.0;
  const double angle = shown[1][0];
  return angle == -180.0 ? 180.0 : angle;  // the same angle, in the range
}

}  // namespace

rt::Result<double> locus_end_angle(const ExactPolynomial& studied, const ExactPolynomial& other, double r_re,
                                   double r_im) {
  OB_TRY(const PolynomialRoots roots, certified_roots(studied));
  const FactorRoots* factor = nullptr;
  const CertifiedRoot* nearest = nullptr;
  double nearest_distance = INFINITY;
  for (const FactorRoots& f : roots.factors) {
    for (const CertifiedRoot& root : f.roots) {
      if (root.real || nearest_imaginary_part(root) <= 0) continue;
      const double distance = std::hypot(nearest_real_part(root) - r_re, nearest_imaginary_part(root) - r_im);
      if (distance < nearest_distance) {
        factor = &f;
        nearest = &root;
        nearest_distance = distance;
      }
    }
  }
  if (nearest == nullptr) return rt::PyError::value(std::string(kUndecided));
  const ExactPolynomial& q = factor->q;
  RootBall r(q, *nearest);
  ExactPolynomial A = other;
  const ExactPolynomial slope = derivative(studied);
  const long limit = deciding_precision(q, A, slope);
  for (;;) {
    OB_TRY(bool root_of_A, is_root_of(A, q, r, limit));
    if (!root_of_A) break;
    A = derivative(A);
  }
  AngleBalls last;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             r.precision(),
             [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               OB_TRY(const bool tightened, r.tighten_to(bits));
               if (!tightened) return rt::PyError::value(std::string(kUndecided));
               OB_TRY(const Acb at_A, r.value_of(A));
               OB_TRY(const Acb at_slope, r.value_of(slope));
               Acb z;
               acb_div(z.get(), at_A.get(), at_slope.get(), r.precision());
               if (!acb_is_finite(z.get()) || acb_contains_zero(z.get()))
                 return std::optional<std::vector<BallGroup>>();
               last = angle_balls(z, r.precision());
               return std::optional(last.groups);
             },
             limit));
  if (!shown) return rt::PyError::value(std::string(kUndecided));
  return shown_angle(last, *shown);
}

}  // namespace ob::control
