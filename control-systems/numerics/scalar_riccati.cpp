#include "numerics/scalar_riccati.h"

#include <arb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

// The first working precision: far more bits than a double's, so that the first pass decides
// all but the values next to a 12-digit tie.
constexpr slong kRiccatiBits = 128;
// The coefficients are formed exactly, so that their sign is right and no sum of them cancels
// digits: a sum of products of three doubles spans at most this many bits.
constexpr slong kRiccatiExactBits = 6400;
constexpr std::uint64_t kRiccatiExactProducts = 6;
constexpr std::uint64_t kRiccatiProducts = 12;

rt::Status charge_riccati_pass(slong bits) {
  return charge_certified_work(kRiccatiExactProducts * product_steps(kRiccatiExactBits) +
                               kRiccatiProducts * product_steps(bits));
}

Arb riccati_ball(double x) {
  Arb b;
  arb_set_d(b.get(), x);
  return b;
}

// The outputs `balls(bits)` encloses, as they show, each a value of its own; the pass is charged
// before it runs.
template <class Balls>
rt::Result<std::vector<double>> shown_outputs(const Balls& balls) {
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(kRiccatiBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
           OB_CHECK(charge_riccati_pass(bits));
           return std::optional(single_balls(balls(bits)));
         }));
  if (!shown) return rt::PyError::value("the Riccati equation could not be solved for these values");
  return single_values(*shown);
}

// P, the gain and P_post of the steady scalar Kalman filter at `bits`.
std::vector<Arb> scalar_kalman_balls(double a, double c, double q, double r, slong bits) {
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
  arb_mul(s.get(), B.get(), B.get(), bits);
  arb_mul(t.get(), c2.get(), Q.get(), bits);
  arb_mul(t.get(), t.get(), R.get(), bits);
  arb_mul_2exp_si(t.get(), t.get(), 2);
  arb_add(s.get(), s.get(), t.get(), bits);
  arb_sqrt(s.get(), s.get(), bits);
  if (arf_sgn(arb_midref(B.get())) > 0) {
    arb_mul(t.get(), Q.get(), R.get(), bits);
    arb_mul_2exp_si(t.get(), t.get(), 1);
    arb_add(P.get(), B.get(), s.get(), bits);
    arb_div(P.get(), t.get(), P.get(), bits);
  } else {
    arb_sub(P.get(), s.get(), B.get(), bits);
    arb_div(P.get(), P.get(), c2.get(), bits);
    arb_mul_2exp_si(P.get(), P.get(), -1);
  }
  // S = c^2 P + r; gain = P c / S; P_post = r P / S.
  arb_mul(S.get(), c2.get(), P.get(), bits);
  arb_add(S.get(), S.get(), R.get(), bits);
  arb_mul(gain.get(), P.get(), C.get(), bits);
  arb_div(gain.get(), gain.get(), S.get(), bits);
  arb_mul(post.get(), R.get(), P.get(), bits);
  arb_div(post.get(), post.get(), S.get(), bits);
  return {P, gain, post};
}

// P, K and the closed-loop pole of the first-order LQR at `bits`.
std::vector<Arb> scalar_lqr_balls(double a, double b, double q, double r, slong bits) {
  Arb A = riccati_ball(a), B = riccati_ball(b), Q = riccati_ball(q), R = riccati_ball(r);
  Arb ar, b2, t, s, P, K, pole;
  // b^2 P^2 - 2 a r P - q r = 0: P = (a r + s) / b^2 = q r / (s - a r), s = sqrt(a^2 r^2 + b^2 q r),
  // in the form that adds terms of one sign.
  arb_mul(ar.get(), A.get(), R.get(), ARF_PREC_EXACT);
  arb_mul(b2.get(), B.get(), B.get(), ARF_PREC_EXACT);
  arb_mul(s.get(), ar.get(), ar.get(), bits);
  arb_mul(t.get(), b2.get(), Q.get(), bits);
  arb_mul(t.get(), t.get(), R.get(), bits);
  arb_add(s.get(), s.get(), t.get(), bits);
  arb_sqrt(s.get(), s.get(), bits);
  if (a > 0) {
    arb_add(P.get(), ar.get(), s.get(), bits);
    arb_div(P.get(), P.get(), b2.get(), bits);
  } else {
    arb_mul(t.get(), Q.get(), R.get(), bits);
    arb_sub(P.get(), s.get(), ar.get(), bits);
    arb_div(P.get(), t.get(), P.get(), bits);
  }
  // K = b P / r; the pole a - b K is -s / r.
  arb_mul(K.get(), B.get(), P.get(), bits);
  arb_div(K.get(), K.get(), R.get(), bits);
  arb_div(pole.get(), s.get(), R.get(), bits);
  arb_neg(pole.get(), pole.get());
  return {P, K, pole};
}

}  // namespace

rt::Result<SteadyScalarKalman> steady_scalar_kalman(double a, double c, double q, double r) {
  OB_TRY(const std::vector<double> shown,
         shown_outputs([&](slong bits) { return scalar_kalman_balls(a, c, q, r, bits); }));
  return SteadyScalarKalman{shown[0], shown[1], shown[2]};
}

rt::Result<ScalarLqr> scalar_lqr_root(double a, double b, double q, double r) {
  OB_TRY(const std::vector<double> shown,
         shown_outputs([&](slong bits) { return scalar_lqr_balls(a, b, q, r, bits); }));
  return ScalarLqr{shown[0], shown[1], shown[2]};
}

}  // namespace ob::control
