#include "numerics/second_order_step.h"

#include <arb.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/runtime_values.h"
#include "numerics/arb_handles.h"
#include "numerics/ball_sizes.h"
#include "numerics/certified_work.h"
#include "numerics/exponential_ring.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// Each shown double is proven to this many bits of itself.
constexpr double kStepCertifiedBits = 64.0;
// A double is shown as 0.0 below half the least subnormal, whatever it is exactly.
constexpr double kStepUnderflowLog2 = -1076.0;
// A pass's work: an exponential, a sine and cosine pair (or a second exponential) and a few
// products, priced as this many products at its precision.
constexpr std::uint64_t kStepProductsPerPass = 40;

constexpr const char* kStepValueNotCertified =
    "the second-order step response could not be certified for these inputs";

// 1 - u(t), the distance from the final value, at `bits` bits:
//   zeta < 1: e^(-zeta wn t) (cos(wd t) + zeta / sqrt(1 - zeta^2) sin(wd t)), wd = wn sqrt(1 - zeta^2);
//   zeta = 1: e^(-wn t) (1 + wn t);
//   zeta > 1: (p2 e^(-p1 t) - p1 e^(-p2 t)) / (p2 - p1), p1 = wn / (zeta + s), p2 = wn (zeta + s),
//             s = sqrt(zeta^2 - 1); p1 is formed as a quotient so that a large zeta keeps it.
void remaining_at(double zeta_d, double wn_d, double t_d, slong bits, arb_t out) {
  Arb zeta, wn, t, tau, a, b, c, d;
  arb_set_d(zeta.get(), zeta_d);
  arb_set_d(wn.get(), wn_d);
  arb_set_d(t.get(), t_d);
  arb_mul(tau.get(), wn.get(), t.get(), bits);  // wn t
  if (zeta_d < 1.0) {
    // a = 1 - zeta^2 as (1 - zeta)(1 + zeta); b = sqrt(a).
    arb_sub_si(a.get(), zeta.get(), 1, bits);
    arb_neg(a.get(), a.get());
    arb_add_si(b.get(), zeta.get(), 1, bits);
    arb_mul(a.get(), a.get(), b.get(), bits);
    arb_sqrt(b.get(), a.get(), bits);
    arb_mul(c.get(), tau.get(), b.get(), bits);    // wd t
    arb_sin_cos(c.get(), d.get(), c.get(), bits);  // c = sin, d = cos
    arb_mul(c.get(), c.get(), zeta.get(), bits);
    arb_div(c.get(), c.get(), b.get(), bits);
    arb_add(c.get(), c.get(), d.get(), bits);
    arb_mul(a.get(), zeta.get(), tau.get(), bits);
    arb_neg(a.get(), a.get());
    arb_exp(a.get(), a.get(), bits);
    arb_mul(out, a.get(), c.get(), bits);
  } else if (zeta_d == 1.0) {
    arb_neg(a.get(), tau.get());
    arb_exp(a.get(), a.get(), bits);
    arb_add_si(b.get(), tau.get(), 1, bits);
    arb_mul(out, a.get(), b.get(), bits);
  } else {
    // a = zeta + s; p1 t = tau / a, p2 t = tau a; the result in these units needs no wn.
    arb_sub_si(a.get(), zeta.get(), 1, bits);
    arb_add_si(b.get(), zeta.get(), 1, bits);
    arb_mul(a.get(), a.get(), b.get(), bits);
    arb_sqrt(d.get(), a.get(), bits);  // s
    arb_add(a.get(), zeta.get(), d.get(), bits);
    arb_div(b.get(), tau.get(), a.get(), bits);  // p1 t
    arb_mul(c.get(), tau.get(), a.get(), bits);  // p2 t
    Arb slow, fast;
    arb_neg(slow.get(), b.get());
    arb_exp(slow.get(), slow.get(), bits);
    arb_neg(fast.get(), c.get());
    arb_exp(fast.get(), fast.get(), bits);
    arb_mul(slow.get(), slow.get(), c.get(), bits);  // p2 t e^(-p1 t)
    arb_mul(fast.get(), fast.get(), b.get(), bits);  // p1 t e^(-p2 t)
    arb_sub(slow.get(), slow.get(), fast.get(), bits);
    arb_sub(c.get(), c.get(), b.get(), bits);  // (p2 - p1) t = 2 s wn t
    arb_div(out, slow.get(), c.get(), bits);
  }
}

// The bits a ball still lacks to be shown: 2^-64 of itself, or below half the least subnormal.
double step_missing_bits(arb_srcptr x) {
  const double relative = relative_error_log2(x) + kStepCertifiedBits;
  const double upper = upper_log2(x);
  const double to_zero = std::isnan(upper) ? HUGE_VAL : upper - kStepUnderflowLog2;
  return std::min(relative, to_zero);
}

double shown_step_double(arb_srcptr x) {
  if (relative_error_log2(x) + kStepCertifiedBits > 0.0) return 0.0;  // below the least subnormal
  return arf_get_d(arb_midref(x), ARF_RND_NEAR);
}

// The first precision: 64 bits past a double and a margin, the bits u loses to its cancellation
// at small times (u is about (wn t)^2 / 2 there) and those the sine's argument reduction spends
// on a large wd t.
slong step_first_bits(double wn, double t) {
  const double tau_log2 = std::log2(wn) + std::log2(t);
  const double bits =
      53.0 + kStepCertifiedBits + 32.0 + 2.0 * std::max(0.0, -tau_log2) + std::max(0.0, tau_log2);
  return static_cast<slong>(std::min(bits, static_cast<double>(kMostBits)));
}

}  // namespace

rt::Result<SecondOrderStep> second_order_step_balls(double zeta, double wn, double t, double scale) {
  if (t == 0.0) return SecondOrderStep{0.0, scale};
  // A time that overflowed upstream (a period of a subnormal wd) has no value; the callers refuse
  // the NaN as out of range.
  if (!std::isfinite(t)) return SecondOrderStep{std::nan(""), std::nan("")};
  Arb remaining, value, scaled_remaining, scale_ball;
  arb_set_d(scale_ball.get(), scale);
  slong bits = step_first_bits(wn, t);
  for (;;) {
    OB_CHECK(charge_certified_work(kStepProductsPerPass * product_steps(bits)));
    remaining_at(zeta, wn, t, bits, remaining.get());
    arb_sub_si(value.get(), remaining.get(), 1, bits);
    arb_neg(value.get(), value.get());
    arb_mul(value.get(), value.get(), scale_ball.get(), bits);
    arb_mul(scaled_remaining.get(), remaining.get(), scale_ball.get(), bits);
    const double lacking =
        std::max(step_missing_bits(value.get()), step_missing_bits(scaled_remaining.get()));
    if (lacking <= 0.0)
      return SecondOrderStep{shown_step_double(value.get()), shown_step_double(scaled_remaining.get())};
    if (bits >= kMostBits) return rt::PyError::value(kStepValueNotCertified);
    const double raised = std::isfinite(lacking) ? static_cast<double>(bits) + lacking + 32.0 : 2.0 * bits;
    bits = static_cast<slong>(std::min(raised, static_cast<double>(kMostBits)));
  }
}

namespace {

rt::Result<SecondOrderStep> unit_step_of(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  OB_TRY(double z, rt::value_to_float(zeta));
  OB_TRY(double w, rt::value_to_float(wn));
  OB_TRY(double time, rt::value_to_float(t));
  return second_order_step_balls(z, w, time, 1.0);
}

PyValue time_function(UnaryBody body) {
  return unary_function(std::move(body), "a time function takes one argument");
}

}  // namespace

PyResult second_order_step_value(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  OB_TRY(SecondOrderStep step, unit_step_of(zeta, wn, t));
  return float_value(step.value);
}

PyValue step_level_function(PyValue zeta, PyValue wn, PyValue level) {
  return time_function(
      [zeta = std::move(zeta), wn = std::move(wn), level = std::move(level)](const PyValue& t) -> PyResult {
        OB_TRY(SecondOrderStep step, unit_step_of(zeta, wn, t));
        if (rt::value_eq(level, int_value(1))) return float_value(-step.remaining);
        return rt::value_sub(float_value(step.value), level);
      });
}

PyValue step_band_function(PyValue zeta, PyValue wn, PyValue band) {
  return time_function(
      [zeta = std::move(zeta), wn = std::move(wn), band = std::move(band)](const PyValue& t) -> PyResult {
        OB_TRY(SecondOrderStep step, unit_step_of(zeta, wn, t));
        return rt::value_sub(float_value(std::fabs(step.remaining)), band);
      });
}

rt::Result<bool> extremum_inside_band(double zeta_d, const PyValue& index, double band_d) {
  Arb zeta, k, band, a, b;
  arb_set_d(zeta.get(), zeta_d);
  {
    fmpz_t exact;
    fmpz_init(exact);
    if (index.is_small_int())
      fmpz_set_si(exact, index.as_int());
    else
      fmpz_set_mpz(exact, index.as_bigint().get_mpz_t());
    arb_set_fmpz(k.get(), exact);
    fmpz_clear(exact);
  }
  arb_set_d(band.get(), band_d);
  for (slong bits = 128;; bits *= 2) {
    OB_CHECK(charge_certified_work(kStepProductsPerPass * product_steps(bits)));
    arb_sub_si(a.get(), zeta.get(), 1, bits);
    arb_neg(a.get(), a.get());
    arb_add_si(b.get(), zeta.get(), 1, bits);
    arb_mul(a.get(), a.get(), b.get(), bits);
    arb_sqrt(a.get(), a.get(), bits);  // sqrt(1 - zeta^2)
    arb_const_pi(b.get(), bits);
    arb_mul(b.get(), b.get(), zeta.get(), bits);
    arb_mul(b.get(), b.get(), k.get(), bits);
    arb_div(b.get(), b.get(), a.get(), bits);
    arb_neg(b.get(), b.get());
    arb_exp(b.get(), b.get(), bits);
    if (arb_le(b.get(), band.get())) return true;
    if (arb_gt(b.get(), band.get())) return false;
    if (bits >= kMostBits) return rt::PyError::value(kStepValueNotCertified);
  }
}

}  // namespace ob::control
