/*
 * Holds a real root of an exact polynomial as an Arb ball: values_of() evaluates other polynomials
 * on it, and tighten() replaces the ball and precision that later calls use.
 */
#include "numerics/real_root_ball.h"

#include <arb_poly.h>

#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// p(x) as a ball at the given precision.
Arb value_at(const ExactPolynomial& p, const Arb& x, long precision) {
  ArbPoly balls;
  arb_poly_set_fmpq_poly(balls.get(), p.get(), precision);
  Arb out;
  arb_poly_evaluate(out.get(), balls.get(), x.get(), precision);
  return out;
}

}  // namespace

// q is kept by reference, so it must outlive this object; the derivative is owned.
RealRootBall::RealRootBall(const ExactPolynomial& q, const CertifiedRoot& root)
    : q_(q), dq_(derivative(q)), precision_(kCertifiedRootBits) {
  arb_set(x_.get(), acb_realref(root.box.get()));  // the box holds the real root
}

rt::Result<RealRootBall::Values> RealRootBall::values_of(const ExactPolynomial& a,
                                                         const ExactPolynomial& b) const {
  OB_CHECK(
      charge_certified_work((evaluation_products(a) + evaluation_products(b)) * product_steps(precision_)));
  return Values{value_at(a, x_, precision_), value_at(b, x_, precision_)};
}

rt::Result<bool> RealRootBall::tighten() {
  // Priced at the doubled precision before anything changes, so a refused charge leaves ball and
  // precision as they were.
  OB_CHECK(charge_certified_work((evaluation_products(q_) + evaluation_products(dq_)) *
                                 product_steps(2 * precision_)));
  precision_ *= 2;
  const Arb slope = value_at(dq_, x_, precision_);
  if (arb_contains_zero(slope.get())) return false;
  // At the exact midpoint q's ball carries only rounding width. For x^2 - 2 on [1.4, 1.5]: 1.45 -
  // 0.1025 / [2.8, 3.0] gives about [1.4134, 1.4158].
  Arb mid;
  arb_get_mid_arb(mid.get(), x_.get());
  const Arb at_mid = value_at(q_, mid, precision_);
  Arb step;
  arb_div(step.get(), at_mid.get(), slope.get(), precision_);
  Arb newton;
  arb_sub(newton.get(), mid.get(), step.get(), precision_);
  // The root lies in both, so they meet; the intersection keeps the narrower enclosure.
  return arb_intersection(x_.get(), x_.get(), newton.get(), precision_) != 0;
}

}  // namespace ob::control
