#include "numerics/second_order_step.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/math_module.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// math.<name>(a * b).
PyResult math_of_product(std::string_view name, const PyValue& a, const PyValue& b) {
  OB_TRY(PyValue product, rt::value_mul(a, b));
  return rt::math_call(name, product);
}

// sqrt(1 - zeta * zeta).
PyResult damped_share(const PyValue& zeta) {
  OB_TRY(PyValue zeta_squared, rt::value_mul(zeta, zeta));
  OB_TRY(PyValue complement, rt::value_sub(int_value(1), zeta_squared));
  return rt::math_call("sqrt", complement);
}

// 1 - e * (cos(wd t) + k sin(wd t)) with wd = wn sqrt(1 - zeta^2), e = exp(-zeta wn t) and
// k = zeta / sqrt(1 - zeta^2), the root formed anew for k as the formula reads.
PyResult underdamped(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  OB_TRY(PyValue share, damped_share(zeta));
  OB_TRY(PyValue wd, rt::value_mul(wn, share));
  OB_TRY(PyValue minus_zeta, rt::value_neg(zeta));
  OB_TRY(PyValue rate, rt::value_mul(minus_zeta, wn));
  OB_TRY(PyValue e, math_of_product("exp", rate, t));
  OB_TRY(PyValue share_for_k, damped_share(zeta));
  OB_TRY(PyValue k, rt::value_truediv(zeta, share_for_k));
  OB_TRY(PyValue cosine, math_of_product("cos", wd, t));
  OB_TRY(PyValue sine, math_of_product("sin", wd, t));
  OB_TRY(PyValue weighted_sine, rt::value_mul(k, sine));
  OB_TRY(PyValue oscillation, rt::value_add(cosine, weighted_sine));
  OB_TRY(PyValue decay, rt::value_mul(e, oscillation));
  return rt::value_sub(int_value(1), decay);
}

// 1 - exp(-wn t) (1 + wn t).
PyResult critically_damped(const PyValue& wn, const PyValue& t) {
  OB_TRY(PyValue minus_wn, rt::value_neg(wn));
  OB_TRY(PyValue e, math_of_product("exp", minus_wn, t));
  OB_TRY(PyValue wn_t, rt::value_mul(wn, t));
  OB_TRY(PyValue ramp, rt::value_add(int_value(1), wn_t));
  OB_TRY(PyValue decay, rt::value_mul(e, ramp));
  return rt::value_sub(int_value(1), decay);
}

// p * exp(-q t) for one of the two real modes.
PyResult weighted_mode(const PyValue& p, const PyValue& q, const PyValue& t) {
  OB_TRY(PyValue minus_q, rt::value_neg(q));
  OB_TRY(PyValue e, math_of_product("exp", minus_q, t));
  return rt::value_mul(p, e);
}

// 1 - (p2 exp(-p1 t) - p1 exp(-p2 t)) / (p2 - p1) with the pole magnitudes
// p1, p2 = wn (zeta -+ sqrt(zeta^2 - 1)).
PyResult overdamped(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  OB_TRY(PyValue zeta_squared, rt::value_mul(zeta, zeta));
  OB_TRY(PyValue excess, rt::value_sub(zeta_squared, int_value(1)));
  OB_TRY(PyValue s, rt::math_call("sqrt", excess));
  OB_TRY(PyValue slow, rt::value_sub(zeta, s));
  OB_TRY(PyValue p1, rt::value_mul(wn, slow));
  OB_TRY(PyValue fast, rt::value_add(zeta, s));
  OB_TRY(PyValue p2, rt::value_mul(wn, fast));
  OB_TRY(PyValue first, weighted_mode(p2, p1, t));
  OB_TRY(PyValue second, weighted_mode(p1, p2, t));
  OB_TRY(PyValue modes, rt::value_sub(first, second));
  OB_TRY(PyValue spread, rt::value_sub(p2, p1));
  OB_TRY(PyValue decay, rt::value_truediv(modes, spread));
  return rt::value_sub(int_value(1), decay);
}

PyValue time_function(UnaryBody body) {
  return unary_function(std::move(body), "a time function takes one argument");
}

}  // namespace

PyResult second_order_step_value(const PyValue& zeta, const PyValue& wn, const PyValue& t) {
  if (is_zero(t)) return float_value(0.0);
  OB_TRY(bool below_one, rt::value_lt(zeta, int_value(1)));
  if (below_one) return underdamped(zeta, wn, t);
  if (rt::value_eq(zeta, int_value(1))) return critically_damped(wn, t);
  return overdamped(zeta, wn, t);
}

PyValue step_level_function(PyValue zeta, PyValue wn, PyValue level) {
  return time_function(
      [zeta = std::move(zeta), wn = std::move(wn), level = std::move(level)](const PyValue& t) -> PyResult {
        OB_TRY(PyValue y, second_order_step_value(zeta, wn, t));
        return rt::value_sub(y, level);
      });
}

PyValue step_band_function(PyValue zeta, PyValue wn, PyValue band) {
  return time_function(
      [zeta = std::move(zeta), wn = std::move(wn), band = std::move(band)](const PyValue& t) -> PyResult {
        OB_TRY(PyValue y, second_order_step_value(zeta, wn, t));
        OB_TRY(PyValue error, rt::value_sub(y, float_value(1.0)));
        OB_TRY(PyValue distance, rt::builtin_abs(error));
        return rt::value_sub(distance, band);
      });
}

}  // namespace ob::control
