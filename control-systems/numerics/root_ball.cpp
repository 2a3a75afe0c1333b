#include "numerics/root_ball.h"

#include <acb_poly.h>

#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// p(x) as a complex ball at the given precision.
Acb value_at(const ExactPolynomial& p, const Acb& x, long precision) {
  AcbPoly balls;
  acb_poly_set_fmpq_poly(balls.get(), p.get(), precision);
  Acb out;
  acb_poly_evaluate(out.get(), balls.get(), x.get(), precision);
  return out;
}

}  // namespace

RootBall::RootBall(const ExactPolynomial& q, const CertifiedRoot& root)
    : q_(q), dq_(derivative(q)), precision_(kCertifiedRootBits) {
  acb_set(x_.get(), root.box.get());
  if (root.real) arb_zero(acb_imagref(x_.get()));  // the box holds the real root
}

Arb RootBall::real_part() const {
  Arb out;
  arb_set(out.get(), acb_realref(x_.get()));
  return out;
}

rt::Result<Acb> RootBall::value_of(const ExactPolynomial& p) const {
  OB_CHECK(charge_certified_work(evaluation_products(p) * product_steps(precision_)));
  return value_at(p, x_, precision_);
}

rt::Result<bool> RootBall::tighten() {
  OB_CHECK(charge_certified_work((evaluation_products(q_) + evaluation_products(dq_)) *
                                 product_steps(2 * precision_)));
  precision_ *= 2;
  const Acb slope = value_at(dq_, x_, precision_);
  if (acb_contains_zero(slope.get())) return false;
  Acb mid;
  acb_get_mid(mid.get(), x_.get());
  Acb newton = value_at(q_, mid, precision_);
  acb_div(newton.get(), newton.get(), slope.get(), precision_);
  acb_sub(newton.get(), mid.get(), newton.get(), precision_);
  // The root lies in both, so they meet; the intersection keeps the narrower enclosure.
  return arb_intersection(acb_realref(x_.get()), acb_realref(x_.get()), acb_realref(newton.get()),
                          precision_) &&
         arb_intersection(acb_imagref(x_.get()), acb_imagref(x_.get()), acb_imagref(newton.get()),
                          precision_);
}

}  // namespace ob::control
