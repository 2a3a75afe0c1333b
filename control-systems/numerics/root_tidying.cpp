#include <cstddef>
#include <cstdint>
#include <utility>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/angles.h"
#include "numerics/roots.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The largest modulus among the roots; 0.0 for none.
PyResult largest_modulus(const ValueList& raw) {
  PyValue scale = float_value(0.0);
  for (std::size_t k = 0; k < raw.size(); ++k) {
    OB_TRY(PyValue z, rt::builtin_complex({raw[k]}));
    OB_TRY(PyValue size, rt::builtin_abs(z));
    if (k == 0) {
      scale = std::move(size);
    } else {
      OB_TRY(scale, max_of(scale, size));
    }
  }
  return scale;
}

// The size below which a root is noise and becomes 0: 1e-12 of the largest root, but never
// more than 1e-12 in absolute terms. A root far below the largest one is not noise for that:
// beside a huge root (a tiny leading coefficient) a root such as -1 of [1e-20, 1, 1] is fixed
// by the trailing coefficients as firmly as ever.
PyResult negligible_size(const PyValue& scale) {
  OB_TRY(PyValue capped, rt::builtin_min_max({float_value(1.0), scale}, false));
  return rt::value_mul(float_value(1e-12), capped);
}

// The real roots' real parts, and the other roots by the sign of their imaginary part.
struct Classified {
  ValueList reals;
  ValueList upper;
  ValueList lower;
};

rt::Status classify_root(const PyValue& r, const PyValue& negligible, const PyValue& tol, Classified& into) {
  OB_TRY(PyValue z, rt::builtin_complex({r}));
  OB_TRY(PyValue size, rt::builtin_abs(z));
  OB_TRY(bool noise, rt::value_le(size, negligible));
  if (noise) {
    z = PyValue::from_complex(0.0, 0.0);
    size = float_value(0.0);
  }
  OB_TRY(PyValue real_size, rt::builtin_abs(float_value(z.real())));
  OB_TRY(PyValue real_limit, rt::value_mul(float_value(1e-12), size));
  OB_TRY(bool imaginary, rt::value_le(real_size, real_limit));
  if (imaginary) z = PyValue::from_complex(0.0, z.imag());
  OB_TRY(PyValue imag_size, rt::builtin_abs(float_value(z.imag())));
  OB_TRY(PyValue modulus, rt::builtin_abs(z));
  OB_TRY(PyValue scale, max_of(float_value(1.0), modulus));
  OB_TRY(PyValue imag_limit, rt::value_mul(tol, scale));
  OB_TRY(bool real, rt::value_le(imag_size, imag_limit));
  if (real) {
    into.reals.push_back(float_value(z.real()));
    return rt::Ok{};
  }
  OB_TRY(bool above, rt::value_lt(PyValue::from_int(0), float_value(z.imag())));
  (above ? into.upper : into.lower).push_back(std::move(z));
  return rt::Ok{};
}

// The index of the first root in lower nearest to the conjugate of z.
rt::Result<std::size_t> nearest_partner(const ValueList& lower, const PyValue& z) {
  const PyValue mirror = PyValue::from_complex(z.real(), -z.imag());
  std::size_t best = 0;
  for (std::size_t j = 0; j < lower.size(); ++j) {
    OB_TRY(PyValue offset, rt::value_sub(lower[j], mirror));
    OB_TRY(PyValue distance, rt::builtin_abs(offset));
    OB_TRY(PyValue best_offset, rt::value_sub(lower[best], mirror));
    OB_TRY(PyValue best_distance, rt::builtin_abs(best_offset));
    OB_TRY(bool nearer, rt::value_lt(distance, best_distance));
    if (nearer) best = j;
  }
  return best;
}

// x / 2 rounded to 12 significant digits.
PyResult rounded_half(const PyValue& x) {
  OB_TRY(PyValue half, rt::value_truediv(x, PyValue::from_int(2)));
  return round12(half);
}

// The exact conjugate pair through the mean of z and its partner w, lower member first.
rt::Status append_pair(const PyValue& z, const PyValue& w, ValueList& out) {
  OB_TRY(PyValue real_sum, rt::value_add(float_value(z.real()), float_value(w.real())));
  OB_TRY(PyValue re, rounded_half(real_sum));
  OB_TRY(PyValue imag_spread, rt::value_sub(float_value(z.imag()), float_value(w.imag())));
  OB_TRY(PyValue im, rounded_half(imag_spread));
  OB_TRY(PyValue minus_im, rt::value_neg(im));
  OB_TRY(PyValue below, rt::builtin_complex({re, minus_im}));
  OB_TRY(PyValue above, rt::builtin_complex({re, im}));
  out.push_back(std::move(below));
  out.push_back(std::move(above));
  return rt::Ok{};
}

rt::Status append_unpaired(const PyValue& v, ValueList& out) {
  OB_TRY(PyValue re, round12(float_value(v.real())));
  OB_TRY(PyValue im, round12(float_value(v.imag())));
  OB_TRY(PyValue root, rt::builtin_complex({re, im}));
  out.push_back(std::move(root));
  return rt::Ok{};
}

}  // namespace

PyResult tidy_roots(const PyValue& raw, const PyValue& tol) {
  OB_TRY(ValueList entries, rt::value_to_list(raw));
  OB_TRY(PyValue scale, largest_modulus(entries));
  OB_TRY(PyValue negligible, negligible_size(scale));
  Classified roots;
  for (const PyValue& r : entries) OB_CHECK(classify_root(r, negligible, tol, roots));

  ValueList out;
  for (const PyValue& x : roots.reals) {
    OB_TRY(PyValue rounded, round12(x));
    out.push_back(std::move(rounded));
  }
  OB_TRY(PyValue upper_sorted,
         rt::sorted_by_key(rt::make_list(roots.upper), real_imag_key_function(), false));
  const ValueList& upper = upper_sorted.as_list();
  ValueList& lower = roots.lower;
  std::size_t paired = 0;
  for (; paired < upper.size() && !lower.empty(); ++paired) {
    OB_TRY(std::size_t best, nearest_partner(lower, upper[paired]));
    const PyValue partner = lower[best];
    lower.erase(lower.begin() + static_cast<std::ptrdiff_t>(best));
    OB_CHECK(append_pair(upper[paired], partner, out));
  }
  for (std::size_t k = paired; k < upper.size(); ++k) OB_CHECK(append_unpaired(upper[k], out));
  for (const PyValue& v : lower) OB_CHECK(append_unpaired(v, out));

  PyValue result = rt::make_list(std::move(out));
  OB_CHECK(rt::list_sort(result, complex_parts_key_function()));
  return result;
}

}  // namespace ob::control
