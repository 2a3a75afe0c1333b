/*
 * Builds polynomial products, sums, powers and scalings from the runtime's own number and list
 * operations, so a failing operation ends the routine and its error goes to the caller. Powers are
 * formed by repeated use of the product, and sums first bring both operands to one length through
 * the shared zero padding. The two routines that strip zeros work from opposite ends: one drops
 * leading terms, the other counts roots at the origin. No state is kept between calls.
 */
#include "numerics/coefficients.h"

#include <utility>

#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// [0.0] * (n - len(p)) + list(p), each step a runtime operation.
PyResult pad_with_float_zeros(const ValueList& p, const PyValue& n) {
  // When p already has n or more entries this is zero or negative, and the repetition below gives
  // an empty list, so p comes back whole.
  OB_TRY(PyValue missing, rt::value_sub(n, length_of(p)));
  OB_TRY(PyValue zeros, rt::value_mul(rt::make_list({PyValue::from_float(0.0)}), missing));
  return rt::value_add(zeros, rt::make_list(p));
}

}  // namespace

PyResult coef_trim(const PyValue& p) {
  OB_TRY(ValueList floats, map_items(p, rt::builtin_float));
  std::size_t start = 0;
  for (;;) {
    OB_TRY(bool more,
           rt::value_lt(int_value(1), int_value(static_cast<std::int64_t>(floats.size() - start))));
    // The length test comes first, so an empty list is never indexed and [0, 0, 0] still leaves
    // [0.0].
    if (!more || !is_zero(floats[start])) break;
    ++start;
  }
  return rt::make_list(ValueList(floats.begin() + static_cast<std::ptrdiff_t>(start), floats.end()));
}

bool coef_has_nonzero(const PyValue& p) {
  for (const PyValue& c : p.as_list()) {
    if (!is_zero(c)) return true;
  }
  return false;
}

// For example, [1, 2, 0, 0] gives rest [1, 2] and count 2, while [0, 0] gives rest [0] and count
// 1.
rt::Result<OriginRoots> coef_split_origin(ValueList p) {
  PyValue count = int_value(0);
  for (;;) {
    OB_TRY(bool longer, rt::value_lt(int_value(1), length_of(p)));
    if (!longer || !is_zero(p.back())) break;
    p.pop_back();
    OB_TRY(count, rt::value_add(count, int_value(1)));
  }
  return OriginRoots{std::move(p), std::move(count)};
}

PyResult coef_pad_left(const PyValue& p, std::int64_t n) {
  OB_TRY(ValueList c, rt::value_to_list(p));
  return pad_with_float_zeros(c, int_value(n));
}

PyResult coef_pow(const PyValue& p, const PyValue& k) {
  OB_TRY(std::int64_t count, rt::value_to_i64(k));
  return coef_pow(p, count);
}

PyResult coef_pow(const PyValue& p, std::int64_t k) {
  PyValue result = rt::make_list({PyValue::from_float(1.0)});
  // A zero or negative k skips the loop and gives [1.0] without reading p.
  for (std::int64_t step = 0; step < k; ++step) {
    OB_TRY(result, coef_mul(result, p));
  }
  return result;
}

PyResult coef_mul(const PyValue& p, const PyValue& q) {
  OB_TRY(ValueList a, rt::value_to_list(p));
  OB_TRY(ValueList b, rt::value_to_list(q));
  OB_TRY(PyValue both, rt::value_add(length_of(a), length_of(b)));
  OB_TRY(PyValue size, rt::value_sub(both, int_value(1)));
  OB_TRY(PyValue out, rt::value_mul(rt::make_list({PyValue::from_float(0.0)}), size));
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      // With the highest power first in both lists, equal i + j means equal power: [1, 2] times
      // [3, 4] gathers 4 + 6 at index 1, giving [3.0, 10.0, 8.0].
      OB_TRY(PyValue index,
             rt::value_add(int_value(static_cast<std::int64_t>(i)), int_value(static_cast<std::int64_t>(j))));
      OB_TRY(PyValue product, rt::value_mul(a[i], b[j]));
      OB_TRY(PyValue current, rt::value_getitem(out, index));
      OB_TRY(PyValue sum, rt::value_iadd(current, product));
      OB_CHECK(rt::value_setitem(out, index, std::move(sum)));
    }
  }
  return out;
}

PyResult coef_scale(const PyValue& p, const PyValue& k) {
  OB_TRY(ValueList scaled, map_items(p, [&](const PyValue& c) { return rt::value_mul(k, c); }));
  return rt::make_list(std::move(scaled));
}

PyResult coef_divide(const PyValue& p, const PyValue& d) {
  OB_TRY(ValueList quotients, map_items(p, [&](const PyValue& c) { return rt::value_truediv(c, d); }));
  return rt::make_list(std::move(quotients));
}

PyResult coef_add(const PyValue& p, const PyValue& q) {
  OB_TRY(ValueList a, rt::value_to_list(p));
  OB_TRY(ValueList b, rt::value_to_list(q));
  // Padding to the longer length keeps right[i] in range below: [1, 2, 3] and [4, 5] add as [1, 2,
  // 3] and [0.0, 4, 5], giving [1.0, 6, 8].
  OB_TRY(PyValue n, rt::builtin_min_max({length_of(a), length_of(b)}, true));
  OB_TRY(PyValue a2, pad_with_float_zeros(a, n));
  OB_TRY(PyValue b2, pad_with_float_zeros(b, n));
  const ValueList& left = a2.as_list();
  const ValueList& right = b2.as_list();
  ValueList out;
  out.reserve(left.size());
  for (std::size_t i = 0; i < left.size(); ++i) {
    OB_TRY(PyValue sum, rt::value_add(left[i], right[i]));
    out.push_back(std::move(sum));
  }
  return rt::make_list(std::move(out));
}

}  // namespace ob::control
