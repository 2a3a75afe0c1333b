#include "numerics/scalar_riccati.h"

#include <arb.h>

#include <cstdint>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// Far more bits than a double's: the midpoint's nearest double is the exact value's, short of an
// exact value within 2^-120 of itself from a tie between two doubles.
constexpr slong kRiccatiBits = 128;
// The coefficients are formed exactly, so that their sign is right and no sum of them cancels
// digits: a sum of products of three doubles spans at most this many bits.
constexpr slong kRiccatiExactBits = 6400;
constexpr std::uint64_t kRiccatiExactProducts = 6;
constexpr std::uint64_t kRiccatiProducts = 12;

rt::Status charge_riccati_work() {
  return charge_certified_work(kRiccatiExactProducts * product_steps(kRiccatiExactBits) +
                               kRiccatiProducts * product_steps(kRiccatiBits));
}

Arb riccati_ball(double x) {
  Arb b;
  arb_set_d(b.get(), x);
  return b;
}

}  // namespace

rt::Result<SteadyScalarKalman> steady_scalar_kalman(double a, double c, double q, double r) {
  OB_CHECK(charge_riccati_work());
  Arb A = riccati_ball(a), C = riccati_ball(c), Q = riccati_ball(q), R = riccati_ball(r);
  Arb c2, B, t, s, P, S, gain, post;
  // B = r - a^2 r - q c^2, exactly.
  arb_mul(c2.get(), C.get(), C.get(), ARF_PREC_EXACT);
  arb_mul(t.get(), A.get(), A.get(), ARF_PREC_EXACT);
  arb_mul(t.get(), t.get(), R.get(), ARF_PREC_EXACT);
  arb_sub(B.get(), R.get(), t.get(), ARF_PREC_EXACT);
  arb_mul(t.get(), Q.get(), c2.get(), ARF_PREC_EXACT);
  arb_sub(B.get(), B.get(), t.get(), ARF_PREC_EXACT);
  // s = sqrt(B^2 + 4 c^2 q r); the root in the form that adds terms of one sign.
  arb_mul(s.get(), B.get(), B.get(), kRiccatiBits);
  arb_mul(t.get(), c2.get(), Q.get(), kRiccatiBits);
  arb_mul(t.get(), t.get(), R.get(), kRiccatiBits);
  arb_mul_2exp_si(t.get(), t.get(), 2);
  arb_add(s.get(), s.get(), t.get(), kRiccatiBits);
  arb_sqrt(s.get(), s.get(), kRiccatiBits);
  if (arf_sgn(arb_midref(B.get())) > 0) {
    arb_mul(t.get(), Q.get(), R.get(), kRiccatiBits);
    arb_mul_2exp_si(t.get(), t.get(), 1);
    arb_add(P.get(), B.get(), s.get(), kRiccatiBits);
    arb_div(P.get(), t.get(), P.get(), kRiccatiBits);
  } else {
    arb_sub(P.get(), s.get(), B.get(), kRiccatiBits);
    arb_div(P.get(), P.get(), c2.get(), kRiccatiBits);
    arb_mul_2exp_si(P.get(), P.get(), -1);
  }
  // S = c^2 P + r; gain = P c / S; P_post = r P / S.
  arb_mul(S.get(), c2.get(), P.get(), kRiccatiBits);
  arb_add(S.get(), S.get(), R.get(), kRiccatiBits);
  arb_mul(gain.get(), P.get(), C.get(), kRiccatiBits);
  arb_div(gain.get(), gain.get(), S.get(), kRiccatiBits);
  arb_mul(post.get(), R.get(), P.get(), kRiccatiBits);
  arb_div(post.get(), post.get(), S.get(), kRiccatiBits);
  return SteadyScalarKalman{nearest_double(P), nearest_double(gain), nearest_double(post)};
}

rt::Result<ScalarLqr> scalar_lqr_root(double a, double b, double q, double r) {
  OB_CHECK(charge_riccati_work());
  Arb A = riccati_ball(a), B = riccati_ball(b), Q = riccati_ball(q), R = riccati_ball(r);
  Arb ar, b2, t, s, P, K, pole;
  // b^2 P^2 - 2 a r P - q r = 0: P = (a r + s) / b^2 = q r / (s - a r), s = sqrt(a^2 r^2 + b^2 q r),
  // in the form that adds terms of one sign.
  arb_mul(ar.get(), A.get(), R.get(), ARF_PREC_EXACT);
  arb_mul(b2.get(), B.get(), B.get(), ARF_PREC_EXACT);
  arb_mul(s.get(), ar.get(), ar.get(), kRiccatiBits);
  arb_mul(t.get(), b2.get(), Q.get(), kRiccatiBits);
  arb_mul(t.get(), t.get(), R.get(), kRiccatiBits);
  arb_add(s.get(), s.get(), t.get(), kRiccatiBits);
  arb_sqrt(s.get(), s.get(), kRiccatiBits);
  if (a > 0) {
    arb_add(P.get(), ar.get(), s.get(), kRiccatiBits);
    arb_div(P.get(), P.get(), b2.get(), kRiccatiBits);
  } else {
    arb_mul(t.get(), Q.get(), R.get(), kRiccatiBits);
    arb_sub(P.get(), s.get(), ar.get(), kRiccatiBits);
    arb_div(P.get(), t.get(), P.get(), kRiccatiBits);
  }
  // K = b P / r; the pole a - b K is -s / r.
  arb_mul(K.get(), B.get(), P.get(), kRiccatiBits);
  arb_div(K.get(), K.get(), R.get(), kRiccatiBits);
  arb_div(pole.get(), s.get(), R.get(), kRiccatiBits);
  arb_neg(pole.get(), pole.get());
  return ScalarLqr{nearest_double(P), nearest_double(K), nearest_double(pole)};
}

}  // namespace ob::control
