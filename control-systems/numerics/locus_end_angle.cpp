#include "numerics/locus_end_angle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_roots.h"
#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/root_ball.h"
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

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
    if (!tightened) return rt::PyError::value("the angle at the root could not be decided");
  }
}

// The angle of -z as shown: 0.0 or 180.0 when z lies within 1e-12 of |z| of the real axis (past
// the angle's twelfth digit), else the argument's 12 digits in (-180, 180]; nothing while the
// ball leaves it open.
std::optional<double> shown_angle(const Acb& z, long precision) {
  Arb modulus;
  acb_abs(modulus.get(), z.get(), precision);
  Arb imaginary;
  arb_abs(imaginary.get(), acb_imagref(z.get()));
  Arb bound;
  arb_div_ui(bound.get(), modulus.get(), 1000000000000, precision);
  if (arb_le(imaginary.get(), bound.get())) {
    if (arb_is_positive(acb_realref(z.get()))) return 180.0;
    if (arb_is_negative(acb_realref(z.get()))) return 0.0;
  }
  Acb negated;
  acb_neg(negated.get(), z.get());
  if (arb_contains_zero(acb_imagref(negated.get())) && !arb_is_positive(acb_realref(negated.get())))
    return std::nullopt;
  Arb degrees;
  acb_arg(degrees.get(), negated.get(), precision);
  Arb pi;
  arb_const_pi(pi.get(), precision);
  arb_div(degrees.get(), degrees.get(), pi.get(), precision);
  arb_mul_ui(degrees.get(), degrees.get(), 180, precision);
  const std::optional<double> shown = decided_twelve_digits(degrees.get());
  if (shown && *shown == -180.0) return 180.0;  // the same angle, in the range
  return shown;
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
  if (nearest == nullptr) return rt::PyError::value("the angle at the root could not be decided");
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
  for (;;) {
    OB_TRY(const Acb at_A, r.value_of(A));
    OB_TRY(const Acb at_slope, r.value_of(slope));
    Acb z;
    acb_div(z.get(), at_A.get(), at_slope.get(), r.precision());
    if (acb_is_finite(z.get())) {
      if (const std::optional<double> angle = shown_angle(z, r.precision())) return *angle;
    }
    OB_TRY(bool tightened, r.precision() < limit ? r.tighten() : rt::Result<bool>(false));
    if (!tightened) return rt::PyError::value("the angle at the root could not be decided");
  }
}

}  // namespace ob::control
