#include "numerics/second_order_step.h"

#include <arb.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// Each shown double is proven to this many bits of itself.
constexpr double kStepCertifiedBits = 64.0;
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

// The first precision: 64 bits past a double and a margin, the bits u loses to its cancellation
// at small times (u is about (wn t)^2 / 2 there) and those the sine's argument reduction spends
// on a large wd t.
slong step_first_bits(double wn, double t) {
  const double tau_log2 = std::log2(wn) + std::log2(t);
  const double bits =
      53.0 + kStepCertifiedBits + 32.0 + 2.0 * std::max(0.0, -tau_log2) + std::max(0.0, tau_log2);
  return static_cast<slong>(std::min(bits, static_cast<double>(kMostBits)));
}

// The shown values `form(u, 1 - u, bits)` makes of the response at t, t finite: the balls formed
// at the first precision and again at higher ones until they decide their digits.
template <class Form>
rt::Result<std::vector<double>> finished_step(double zeta, double wn, double t, const Form& form) {
  constexpr slong kStartBits = 64;  // at t = 0 the balls are exact
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(t == 0.0 ? kStartBits : step_first_bits(wn, t),
                         [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
                           OB_CHECK(charge_certified_work(kStepProductsPerPass * product_steps(bits)));
                           Arb remaining, value;
                           if (t == 0.0)
                             arb_one(remaining.get());
                           else
                             remaining_at(zeta, wn, t, bits, remaining.get());
                           arb_sub_si(value.get(), remaining.get(), 1, bits);
                           arb_neg(value.get(), value.get());
                           return std::optional(single_balls(form(value, remaining, bits)));
                         }));
  if (!shown) return rt::PyError::value(kStepValueNotCertified);
  return single_values(*shown);
}

// The balls x - c and |x| - c for a double c.
Arb minus(const Arb& x, double c, slong bits) {
  Arb out;
  arb_set_d(out.get(), c);
  arb_sub(out.get(), x.get(), out.get(), bits);
  return out;
}

Arb magnitude_minus(const Arb& x, double c, slong bits) {
  Arb size;
  arb_abs(size.get(), x.get());
  return minus(size, c, bits);
}

}  // namespace

rt::Result<SecondOrderStep> second_order_step_balls(double zeta, double wn, double t, double scale) {
  // A time that overflowed upstream (a period of a subnormal wd) has no value; the callers refuse
  // the NaN as out of range.
  if (!std::isfinite(t)) return SecondOrderStep{std::nan(""), std::nan("")};
  OB_TRY(const std::vector<double> shown,
         finished_step(zeta, wn, t, [scale](const Arb& value, const Arb& remaining, slong bits) {
           std::vector<Arb> out(2);
           arb_set_d(out[0].get(), scale);
           arb_mul(out[1].get(), remaining.get(), out[0].get(), bits);
           arb_mul(out[0].get(), value.get(), out[0].get(), bits);
           return out;
         }));
  return SecondOrderStep{shown[0], shown[1]};
}

namespace {

struct StepInputs {
  double zeta, wn, t;
};

rt::Result<StepInputs> step_inputs(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  OB_TRY(double z, rt::value_to_float(zeta));
  OB_TRY(double w, rt::value_to_float(wn));
  OB_TRY(double time, rt::value_to_float(t));
  return StepInputs{z, w, time};
}

// A level or band as the double it is (the procedures pass floats); NaN, which no difference
// decides, for anything that is not a real number.
double number_of(const PyValue& x) {
  const rt::Result<double> value = rt::value_to_float(x);
  return value.ok() ? value.value() : std::nan("");
}

// The time function whose value at t is what form(u, 1 - u, bits) shows: NaN at a time that is
// not finite.
template <class Form>
PyValue time_function(PyValue zeta, PyValue wn, Form form) {
  return unary_function(
      [zeta = std::move(zeta), wn = std::move(wn), form = std::move(form)](const PyValue& t) -> PyResult {
        OB_TRY(const StepInputs in, step_inputs(zeta, wn, t));
        if (!std::isfinite(in.t)) return float_value(std::nan(""));
        OB_TRY(const std::vector<double> shown, finished_step(in.zeta, in.wn, in.t, form));
        return float_value(shown.front());
      },
      "a time function takes one argument");
}

}  // namespace

PyValue step_level_function(PyValue zeta, PyValue wn, PyValue level) {
  const bool final_value = rt::value_eq(level, int_value(1));
  const double c = number_of(level);
  return time_function(std::move(zeta), std::move(wn),
                       [final_value, c](const Arb& value, const Arb& remaining, slong bits) {
                         std::vector<Arb> out(1);
                         if (final_value)
                           arb_neg(out[0].get(), remaining.get());
                         else
                           out[0] = minus(value, c, bits);
                         return out;
                       });
}

PyValue step_band_function(PyValue zeta, PyValue wn, PyValue band) {
  const double c = number_of(band);
  return time_function(std::move(zeta), std::move(wn), [c](const Arb&, const Arb& remaining, slong bits) {
    return std::vector<Arb>{magnitude_minus(remaining, c, bits)};
  });
}

rt::Result<bool> extremum_inside_band(double zeta_d, const PyValue& index, double band_d) {
  Arb zeta, k;
  arb_set_d(zeta.get(), zeta_d);
  {
    Fmpz exact;
    if (index.is_small_int())
      fmpz_set_si(exact.get(), index.as_int());
    else
      fmpz_set_mpz(exact.get(), index.as_bigint().get_mpz_t());
    arb_set_fmpz(k.get(), exact.get());
  }
  // The distance less the band, shown: at most 0 exactly when the distance is within the band.
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(128, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
           OB_CHECK(charge_certified_work(kStepProductsPerPass * product_steps(bits)));
           Arb a, b;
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
           return std::optional(single_balls({minus(b, band_d, bits)}));
         }));
  if (!shown) return rt::PyError::value(kStepValueNotCertified);
  return shown->front().front() <= 0.0;
}

}  // namespace ob::control
