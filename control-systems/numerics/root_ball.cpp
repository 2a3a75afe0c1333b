#include "numerics/root_ball.h"

#include <acb_poly.h>

#include <algorithm>
#include <cstdint>

#include "numerics/certified_work.h"
#include "numerics/interval_newton.h"
#include "numerics/sturm_sequence.h"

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

rt::Result<bool> RootBall::is_root_of(const ExactPolynomial& p) const {
  // The gcd and Sturm's sequence at the ball's ends: about d^2 products of the coefficients' size
  // and d powers of the ends.
  const auto d = static_cast<std::uint64_t>(std::max(p.degree(), 0L));
  OB_CHECK(charge_certified_work(2 * (d + 1) * (d + 1) * product_steps(coefficient_bits(p) + precision_)));
  const auto [lo, hi] = exact_ends(acb_realref(x_.get()));
  return common_roots_between(p, q_, lo, hi) == 1;
}

rt::Result<bool> RootBall::tighten() {
  OB_CHECK(charge_certified_work((evaluation_products(q_) + evaluation_products(dq_)) *
                                 product_steps(2 * precision_)));
  precision_ *= 2;
  AcbPoly q, dq;
  acb_poly_set_fmpq_poly(q.get(), q_.get(), precision_);
  acb_poly_set_fmpq_poly(dq.get(), dq_.get(), precision_);
  return interval_newton_step(q.get(), dq.get(), x_, precision_);
}

rt::Result<bool> RootBall::tighten_to(long bits) {
  while (precision_ < bits) {
    OB_TRY(const bool tightened, tighten());
    if (!tightened) return false;
  }
  return true;
}

}  // namespace ob::control
