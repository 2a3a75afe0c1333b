/*
 * Places a polynomial's roots relative to the unit circle by comparing its end coefficients in
 * exact fractions and lowering the degree by one until a verdict falls or a constant remains.
 */
#include "numerics/schur_cohn.h"

#include <utility>

#include "framework/formula.h"
#include "framework/runtime_values.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

PyResult exact_coefficients(const PyValue& a) {
  ValueList exact;
  for (const PyValue& x : a.as_list()) {
    OB_TRY(PyValue fraction, rt::builtin_fraction({x}));
    exact.push_back(std::move(fraction));
  }
  return rt::make_list(std::move(exact));
}

// One step: q - (an / a0) q reversed, its vanished last entry dropped.
PyResult schur_cohn_step(const ValueList& q) {
  // The caller has established |an| < |a0|, so a0 is nonzero here and so is the new lead a0 - an^2
  // / a0.
  OB_TRY(PyValue k, eval(q.back() / q.front()));
  ValueList next;
  for (std::size_t i = 0; i + 1 < q.size(); ++i) {
    OB_TRY(PyValue entry, eval(q[i] - k * q[q.size() - 1 - i]));
    next.push_back(std::move(entry));
  }
  return rt::make_list(std::move(next));
}

}  // namespace

rt::Result<UnitCircleVerdict> schur_cohn_verdict(const PyValue& a) {
  OB_TRY(PyValue q, exact_coefficients(a));
  while (q.as_list().size() >= 2) {
    const PyValue& a0 = q.as_list().front();
    const PyValue& an = q.as_list().back();
    OB_TRY(PyValue size0, eval(abs(a0)));
    OB_TRY(PyValue size_n, eval(abs(an)));
    // Exact equality needs no tolerance: [2, 3, 1] steps with k = 1/2 to [3/2, 3/2] and stops
    // here, its root -1 on the circle.
    if (rt::value_eq(size_n, size0)) return UnitCircleVerdict::Singular;
    OB_TRY(bool outside, holds(size0 < size_n));
    // |an / a0| is the product of the roots' moduli, so above 1 some root lies outside.
    if (outside) return UnitCircleVerdict::RootOutside;
    OB_TRY(q, schur_cohn_step(q.as_list()));
  }
  return UnitCircleVerdict::Inside;
}

}  // namespace ob::control
