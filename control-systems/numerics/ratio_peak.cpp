#include "numerics/ratio_peak.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/formula.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"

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

rt::Result<RatioPeak> peak_of_ratio(const PyValue& f, const PyValue& g) {
  OB_TRY(PyValue candidates, candidate_frequencies(f, g));
  PyValue best_w = PyValue::from_float(0.0);
  OB_TRY(PyValue best, eval(-PyValue::from_float(1.0)));
  for (const PyValue& w : candidates.as_list()) {
    OB_TRY(PyValue fw, coef_eval(f, w));
    OB_TRY(PyValue gw, coef_eval(g, w));
    OB_TRY(PyValue value, eval(sqrt(fw / gw)));
    OB_TRY(bool higher, holds(best < value));
    if (higher) {
      best = value;
      best_w = w;
    }
  }
  return RatioPeak{std::move(best), std::move(best_w)};
}

}  // namespace ob::control
