/*
 * Turns a quotient held as balls into balls of the requested outputs, one per request in the same
 * order. Each is computed from the parts or the squared modulus, not from another output's ball.
 * After a ball has been rounded to a double, a separate step folds the lower end of the angle
 * range.
 */
#include "numerics/quotient_balls.h"

namespace ob::control {
namespace {

// The angle of x + j y in degrees, exact on the axes.
Arb angle_degrees(const Arb& x, const Arb& y, slong bits) {
  Arb angle;
  // Only an exact zero takes an axis branch; a ball merely containing zero goes on to atan2. With
  // y tested first, q = 0 gets angle 0.
  if (arb_is_zero(y.get())) {
    arb_set_si(angle.get(), arb_is_negative(x.get()) ? 180 : 0);
  } else if (arb_is_zero(x.get())) {
    arb_set_si(angle.get(), arb_is_positive(y.get()) ? 90 : -90);
  } else {
    Arb half_turn;
    arb_atan2(angle.get(), y.get(), x.get(), bits);
    arb_const_pi(half_turn.get(), bits);
    arb_div(angle.get(), angle.get(), half_turn.get(), bits);
    arb_mul_si(angle.get(), angle.get(), 180, bits);
  }
  return angle;
}

// 20 log10 |q| = 10 log10 |q|^2, exactly 0 for |q|^2 exactly 1.
Arb modulus_db(const QuotientBalls& q, slong bits) {
  Arb db;
  if (arb_is_one(q.modulus_squared.get())) return db;
  // No square root is needed: |q|^2 = 100 gives 2, then 20 dB.
  arb_log_base_ui(db.get(), q.modulus_squared.get(), 10, bits);
  arb_mul_si(db.get(), db.get(), 10, bits);
  return db;
}

Arb output_ball(const QuotientBalls& q, QuotientOutput output, slong bits) {
  Arb x;
  switch (output) {
    case QuotientOutput::Re: arb_set(x.get(), q.re.get()); break;
    case QuotientOutput::Im: arb_set(x.get(), q.im.get()); break;
    case QuotientOutput::Modulus: arb_sqrt(x.get(), q.modulus_squared.get(), bits); break;
    case QuotientOutput::ModulusDb: x = modulus_db(q, bits); break;
    case QuotientOutput::InverseModulus: arb_rsqrt(x.get(), q.modulus_squared.get(), bits); break;
    case QuotientOutput::InverseModulusDb: arb_neg(x.get(), modulus_db(q, bits).get()); break;
    case QuotientOutput::AngleDeg: x = angle_degrees(q.re, q.im, bits); break;
    case QuotientOutput::AngleErrorDeg:
      // The distance from a half turn: -170 becomes 170, then -10, then 10.
      arb_abs(x.get(), angle_degrees(q.re, q.im, bits).get());
      arb_sub_si(x.get(), x.get(), 180, bits);
      arb_neg(x.get(), x.get());
      break;
    case QuotientOutput::OppositeAngleDeg: {
      Arb re, im;
      // Negation keeps an exact zero exact, so q = 1 still takes the axis branch and gives 180.
      arb_neg(re.get(), q.re.get());
      arb_neg(im.get(), q.im.get());
      x = angle_degrees(re, im, bits);
      break;
    }
  }
  return x;
}

}  // namespace

std::vector<Arb> quotient_output_balls(const QuotientBalls& q, std::span<const QuotientOutput> outputs,
                                       slong bits) {
  std::vector<Arb> balls;
  for (QuotientOutput output : outputs) balls.push_back(output_ball(q, output, bits));
  return balls;
}

double in_range(QuotientOutput output, double shown) {
  // Other outputs, decibels for instance, can truly be -180.0 and pass unchanged.
  const bool angle = output == QuotientOutput::AngleDeg || output == QuotientOutput::OppositeAngleDeg;
  return angle && shown == -180.0 ? 180.0 : shown;
}

}  // namespace ob::control
