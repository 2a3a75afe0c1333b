#include "numerics/crossings.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/conjugate_product.h"
#include "numerics/roots.h"
#include "numerics/scaled_roots.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

// A root below this, at a scale where the roots lie near 1, is a root at w = 0 blurred by rounding.
constexpr double kZeroFloor = 1e-12;

constexpr int kMaxPolishSteps = 4;

// list[i] = list[i] + a (add) or list[i] - a, read and stored back.
rt::Status update_entry(const PyValue& list, const PyValue& i, const PyValue& a, bool add) {
  OB_TRY(PyValue current, rt::value_getitem(list, i));
  OB_TRY(PyValue updated, add ? rt::value_iadd(current, a) : rt::value_sub(current, a));
  return rt::value_setitem(list, i, std::move(updated));
}

// Whether the root r lies close enough to the positive real axis to be a crossing.
rt::Result<bool> near_positive_axis(const PyValue& r, const PyValue& tol) {
  OB_TRY(PyValue modulus, rt::builtin_abs(r));
  OB_TRY(PyValue limit, scaled_tolerance(tol, modulus));
  OB_TRY(PyValue off_axis, rt::builtin_abs(float_value(r.imag())));
  OB_TRY(bool too_far, rt::value_lt(limit, off_axis));
  if (too_far) return false;
  OB_TRY(bool not_positive, rt::value_le(float_value(r.real()), int_value(0)));
  return !not_positive;
}

// At most four Newton steps on q from x; a step that vanishes in the derivative or that is
// larger than 1e-6 * max(1, |x|) ends the polishing unapplied.
PyResult polished(const PyValue& q, const PyValue& dq, PyValue x) {
  for (int step_count = 0; step_count < kMaxPolishSteps; ++step_count) {
    OB_TRY(std::optional<PyValue> step, coef_newton_step(q, dq, x));
    if (!step) break;
    OB_TRY(PyValue size, rt::builtin_abs(x));
    OB_TRY(PyValue limit, scaled_tolerance(float_value(1e-6), size));
    OB_TRY(PyValue step_size, rt::builtin_abs(*step));
    OB_TRY(bool too_large, rt::value_lt(limit, step_size));
    if (too_large) break;
    OB_TRY(x, rt::value_sub(x, *step));
  }
  return x;
}

// The roots of q near the positive real axis, Newton-polished, kept above `floor`, ascending.
rt::Result<ValueList> positive_real_roots(const PyValue& q, const PyValue& roots, const PyValue& tol,
                                          const PyValue& floor) {
  OB_TRY(PyValue dq, coef_derivative(q));
  ValueList out;
  for (const PyValue& root : roots.as_list()) {
    OB_TRY(PyValue r, rt::builtin_complex({root}));
    OB_TRY(bool crossing, near_positive_axis(r, tol));
    if (!crossing) continue;
    OB_TRY(PyValue x, polished(q, dq, float_value(r.real())));
    // A value that left the float range is a breakdown of the search, not a missing root.
    if (!std::isfinite(x.as_float())) return rt::PyError::overflow();
    OB_TRY(bool positive, rt::value_lt(floor, x));
    if (positive) out.push_back(std::move(x));
  }
  PyValue sorted = rt::make_list(std::move(out));
  OB_CHECK(rt::list_sort(sorted, std::nullopt));
  return sorted.as_list();
}

// The sorted crossings, refused when two of them coincide within 1e-7 * max(1, w).
PyResult distinct_crossings(const ValueList& sorted) {
  ValueList res;
  for (const PyValue& w : sorted) {
    if (!res.empty()) {
      OB_TRY(PyValue difference, rt::value_sub(w, res.back()));
      OB_TRY(PyValue distance, rt::builtin_abs(difference));
      OB_TRY(PyValue limit, scaled_tolerance(float_value(1e-7), w));
      OB_TRY(bool repeated, rt::value_le(distance, limit));
      OB_CHECK(require(!repeated, "a repeated (tangential) crossing: the result is not well defined"));
    }
    res.push_back(w);
  }
  return rt::make_list(std::move(res));
}

// Below 1 rad/s the tolerances' floor of 1 is an absolute distance: every root of a loop slow
// enough lies within it, so distinct roots read as one and complex ones as real. The crossings
// as the same rules read them on the copy scaled near 1, multiplied back (or their refusal);
// nothing when q's roots are not below 1.
rt::Result<std::optional<PyValue>> slow_loop_crossings(const PyValue& q, const PyValue& tol) {
  OB_TRY(std::optional<ScaledCopy> copy, scaled_copy(q));
  if (!copy || copy->exponent > 0) return std::optional<PyValue>();
  OB_TRY(PyValue roots, poly_roots(copy->coefficients));
  OB_TRY(ValueList crossings, positive_real_roots(copy->coefficients, roots, tol, float_value(kZeroFloor)));
  OB_CHECK(distinct_crossings(crossings));
  for (PyValue& x : crossings) x = float_value(std::ldexp(x.as_float(), copy->exponent));
  return std::optional<PyValue>(rt::make_list(std::move(crossings)));
}

}  // namespace

rt::Result<JwParts> coef_jw_parts(const PyValue& p) {
  OB_TRY(ValueList coefficients, rt::value_to_list(p));
  OB_TRY(PyValue n, rt::value_sub(int_value(static_cast<std::int64_t>(coefficients.size())), int_value(1)));
  OB_TRY(PyValue size, rt::value_add(n, int_value(1)));
  OB_TRY(PyValue real, rt::value_mul(rt::make_list({float_value(0.0)}), size));
  OB_TRY(PyValue imaginary, rt::value_mul(rt::make_list({float_value(0.0)}), size));
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    const PyValue index = int_value(static_cast<std::int64_t>(i));
    OB_TRY(PyValue k, rt::value_sub(n, index));
    OB_TRY(PyValue power_of_j, rt::value_mod(k, int_value(4)));
    // j^k is 1, j, -1 or -j.
    switch (power_of_j.as_int()) {
      case 0: OB_CHECK(update_entry(real, index, coefficients[i], true)); break;
      case 1: OB_CHECK(update_entry(imaginary, index, coefficients[i], true)); break;
      case 2: OB_CHECK(update_entry(real, index, coefficients[i], false)); break;
      default: OB_CHECK(update_entry(imaginary, index, coefficients[i], false)); break;
    }
  }
  OB_TRY(PyValue real_trimmed, coef_trim(real));
  OB_TRY(PyValue imaginary_trimmed, coef_trim(imaginary));
  return JwParts{std::move(real_trimmed), std::move(imaginary_trimmed)};
}

PyResult coef_abs2_jw(const PyValue& p) {
  OB_TRY(JwParts parts, coef_jw_parts(p));
  OB_TRY(PyValue real_squared, coef_mul(parts.real, parts.real));
  OB_TRY(PyValue imaginary_squared, coef_mul(parts.imaginary, parts.imaginary));
  return coef_add(real_squared, imaginary_squared);
}

PyResult coef_sub(const PyValue& a, const PyValue& b) {
  OB_TRY(ValueList negated, map_items(b, rt::value_neg));
  return coef_add(a, rt::make_list(std::move(negated)));
}

PyResult find_crossing(const PyValue& q_raw, const PyValue& tol) {
  OB_TRY(PyValue q, coef_trim(q_raw));
  OB_TRY(bool constant, rt::value_lt(int_value(static_cast<std::int64_t>(q.as_list().size())), int_value(2)));
  if (constant) return rt::make_list({});
  OB_TRY(std::optional<ScaledCopy> copy, scaled_copy(q));
  OB_TRY(PyValue found, roots_near_unit_scale(q));
  // The floor below which a root counts as w = 0 is taken at the roots' own scale, so a loop
  // and its frequency-scaled copies keep the same crossings however slow they are.
  const PyValue floor = float_value(std::ldexp(kZeroFloor, copy ? copy->exponent : 0));
  OB_TRY(ValueList crossings, positive_real_roots(q, found, tol, floor));
  PyResult distinct = distinct_crossings(crossings);
  if (distinct.ok()) return distinct;
  const rt::Result<std::optional<PyValue>> slow = slow_loop_crossings(q, tol);
  if (!slow.ok() || !slow.value()) return distinct;
  return *slow.value();
}

PyResult tf_eval(const PyValue& num, const PyValue& den, const PyValue& s) {
  OB_TRY(PyValue d, coef_eval(den, s));
  OB_TRY(PyValue size, rt::builtin_abs(d));
  OB_TRY(bool away_from_pole, rt::value_lt(float_value(1e-300), size));
  OB_CHECK(require(away_from_pole, "the transfer function has a pole at this point"));
  OB_TRY(PyValue n, coef_eval(num, s));
  return rt::value_truediv(n, d);
}

PyResult phase_crossings(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue p, im_conj_product(num, den));
  OB_TRY(bool constant, rt::value_lt(length_of(p.as_list()), int_value(2)));
  if (constant || !coef_has_nonzero(p)) return rt::make_list({});
  OB_TRY(PyValue crossings, find_crossing(p, float_value(1e-7)));
  ValueList result;
  for (const PyValue& w : crossings.as_list()) {
    OB_TRY(PyValue point, rt::builtin_complex({float_value(0.0), w}));
    OB_TRY(PyValue value, tf_eval(num, den, point));
    OB_TRY(PyValue re, rt::value_real(value));
    OB_TRY(bool negative, rt::value_lt(re, int_value(0)));
    if (negative) result.push_back(w);
  }
  return rt::make_list(std::move(result));
}

PyResult stability_margins_core(const PyValue& num, const PyValue& den) {
  return phase_crossings(num, den);
}

}  // namespace ob::control
