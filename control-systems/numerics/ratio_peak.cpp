#include "numerics/ratio_peak.h"

#include <utility>

#include "framework/formula.h"
#include "numerics/coefficients.h"
#include "numerics/crossings.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// f'g - fg', trimmed: its roots are the stationary points of f/g.
PyResult stationary_polynomial(const PyValue& f, const PyValue& g) {
  OB_TRY(PyValue df, coef_derivative(f));
  OB_TRY(PyValue dg, coef_derivative(g));
  OB_TRY(PyValue left, coef_mul(df, g));
  OB_TRY(PyValue right, coef_mul(f, dg));
  OB_TRY(PyValue difference, coef_sub(left, right));
  return coef_trim(difference);
}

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

PyResult peak_of_ratio(const PyValue& f, const PyValue& g) {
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
  return rt::make_tuple({std::move(best), std::move(best_w)});
}

}  // namespace ob::control
