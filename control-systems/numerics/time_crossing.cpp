/*
 * Halves a time bracket around a sign change, keeping the half whose ends differ in sign, and
 * returns the middle of what is left.
 */
#include "numerics/time_crossing.h"

#include <utility>

#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/iteration_builtins.h"

namespace ob::control {
namespace {

constexpr int kMaxHalvings = 300;

rt::Result<bool> is_negative(const PyValue& x) {
  return rt::value_lt(x, int_value(0));
}

}  // namespace

PyResult find_time_crossing(const PyValue& f, const PyValue& lo_start, const PyValue& hi_start) {
  if (!f.is(rt::Kind::Function)) return rt::PyError::type("object is not callable");
  PyValue lo = lo_start;
  PyValue hi = hi_start;
  OB_TRY(PyValue f_lo, rt::call_function(f, {lo}));
  for (int halving = 0; halving < kMaxHalvings; ++halving) {
    OB_TRY(PyValue sum, rt::value_add(lo, hi));
    OB_TRY(PyValue mid, rt::value_mul(float_value(0.5), sum));
    // A midpoint that rounds to one of the ends leaves no float between them, so further halving
    // could not narrow the bracket.
    if (rt::value_eq(mid, lo) || rt::value_eq(mid, hi)) break;
    OB_TRY(PyValue f_mid, rt::call_function(f, {mid}));
    OB_TRY(bool mid_negative, is_negative(f_mid));
    OB_TRY(bool lo_negative, is_negative(f_lo));
    // f_lo moves along with lo, which keeps it to one call of f per halving. The sign at hi is
    // taken to be the opposite one: if f never changes sign, the bracket closes in on hi.
    if (mid_negative == lo_negative) {
      lo = std::move(mid);
      f_lo = std::move(f_mid);
    } else {
      hi = std::move(mid);
    }
  }
  OB_TRY(PyValue sum, rt::value_add(lo, hi));
  return rt::value_mul(float_value(0.5), sum);
}

}  // namespace ob::control
