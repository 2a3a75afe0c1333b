#include "numerics/ratio_peak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/formula.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

using namespace formula;

// [0.0] followed by the positive stationary points of f/g, ascending.
PyResult candidate_frequencies(const PyValue& f, const PyValue& g) {
  OB_TRY(PyValue h, stationary_polynomial(f, g));
  ValueList candidates{PyValue::from_float(0.0)};
  if (h.as_list().size() >= 2 && coef_has_nonzero(h)) {
    OB_TRY(PyValue crossings, find_crossing(h, PyValue::from_float(1e-7)));
    for (const PyValue& w : crossings.as_list()) candidates.push_back(w);
  }
  return rt::make_list(std::move(candidates));
}

// p times the power of two that brings its largest coefficient into [1, 2): the stationary
// points of |A| / |B| do not depend on either list's scale, and the squares of coefficients
// near 1e-200 or 1e200 would leave the float range. Multiplying by a power of two is exact.
PyResult near_unit_scale(const PyValue& p) {
  double largest = 0.0;
  for (const PyValue& c : p.as_list()) {
    OB_TRY(double x, rt::value_to_float(c));
    largest = std::max(largest, std::fabs(x));
  }
  if (largest == 0.0 || !std::isfinite(largest)) return p;
  int exponent = 0;
  std::frexp(largest, &exponent);
  const PyValue factor = PyValue::from_float(std::ldexp(1.0, 1 - exponent));
  ValueList scaled;
  for (const PyValue& c : p.as_list()) {
    OB_TRY(PyValue product, rt::value_mul(c, factor));
    scaled.push_back(std::move(product));
  }
  return rt::make_list(std::move(scaled));
}

}  // namespace

PyResult stationary_polynomial(const PyValue& f_raw, const PyValue& g_raw) {
  const auto n = static_cast<std::int64_t>(std::max(f_raw.as_list().size(), g_raw.as_list().size()));
  OB_TRY(PyValue f_padded, coef_pad_left(f_raw, n));
  OB_TRY(PyValue g_padded, coef_pad_left(g_raw, n));
  const ValueList& f = f_padded.as_list();
  const ValueList& g = g_padded.as_list();
  ValueList h(static_cast<std::size_t>(std::max<std::int64_t>(2 * n - 2, 1)), PyValue::from_float(0.0));
  for (std::size_t i = 0; i < f.size(); ++i) {
    for (std::size_t j = i + 1; j < f.size(); ++j) {
      const auto weight = static_cast<std::int64_t>(j - i);
      OB_TRY(h[i + j], eval(h[i + j] + weight * (f[i] * g[j] - f[j] * g[i])));
    }
  }
  return coef_trim(rt::make_list(std::move(h)));
}

rt::Result<RatioPeak> peak_of_ratio(const PyValue& A, const PyValue& B) {
  OB_TRY(PyValue A_near_one, near_unit_scale(A));
  OB_TRY(PyValue B_near_one, near_unit_scale(B));
  OB_TRY(PyValue f, coef_abs2_jw(A_near_one));
  OB_TRY(PyValue g, coef_abs2_jw(B_near_one));
  OB_TRY(PyValue candidates, candidate_frequencies(f, g));
  PyValue best_w = PyValue::from_float(0.0);
  OB_TRY(PyValue best, eval(-PyValue::from_float(1.0)));
  for (const PyValue& w : candidates.as_list()) {
    OB_TRY(PyValue jw, rt::builtin_complex({PyValue::from_float(0.0), w}));
    OB_TRY(PyValue a_jw, coef_eval(A, jw));
    OB_TRY(PyValue b_jw, coef_eval(B, jw));
    OB_TRY(PyValue value, eval(abs(a_jw) / abs(b_jw)));
    OB_TRY(bool higher, holds(best < value));
    if (higher) {
      best = value;
      best_w = w;
    }
  }
  return RatioPeak{std::move(best), std::move(best_w)};
}

}  // namespace ob::control
