#include "numerics/crossings.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "numerics/coefficients.h"
#include "numerics/conjugate_product.h"
#include "numerics/shown_roots.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

// A root below this, at the scale of the roots, is a root at w = 0 blurred by the rounding of q's
// coefficients.
constexpr double kZeroFloor = 1e-12;
// Within 2^kUnitScaleBand of 1 the roots are taken to lie at the unit scale already.
constexpr double kUnitScaleBand = 2.0;

// list[i] = list[i] + a (add) or list[i] - a, read and stored back.
rt::Status update_entry(const PyValue& list, const PyValue& i, const PyValue& a, bool add) {
  OB_TRY(PyValue current, rt::value_getitem(list, i));
  OB_TRY(PyValue updated, add ? rt::value_iadd(current, a) : rt::value_sub(current, a));
  return rt::value_setitem(list, i, std::move(updated));
}

// The exponent m of 2^m, the scale of q's roots read from its coefficients c (highest power
// first): the nearest integer to log2 of max |c[k] / c[0]|^(1 / k), which is within a factor of
// the degree of the largest root's size; 0 when that lies within kUnitScaleBand of 1 or c has no
// non-zero entry after the first.
int frequency_scale_exponent(const std::vector<double>& c) {
  const double lead = std::log2(std::fabs(c[0]));
  std::optional<double> largest;
  for (std::size_t k = 1; k < c.size(); ++k) {
    if (c[k] == 0.0) continue;
    const double size = (std::log2(std::fabs(c[k])) - lead) / static_cast<double>(k);
    largest = largest ? std::max(*largest, size) : size;
  }
  if (!largest || std::fabs(*largest) <= kUnitScaleBand) return 0;
  return static_cast<int>(std::lround(*largest));
}

// Every root of q but those at 0, counted with multiplicity: the certified roots of the exact
// polynomial of q's floats, each part rounded once to the nearest double. The Overflow error when
// a root lies beyond the float range.
rt::Result<std::vector<std::complex<double>>> nonzero_roots(const PyValue& q) {
  OB_TRY(RationalPolynomial p, exact_polynomial(q));
  std::size_t zero_roots = 0;
  while (p[zero_roots] == 0) ++zero_roots;
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(zero_roots));
  std::vector<std::complex<double>> found;
  if (p.size() < 2) return found;
  for (const SquarefreeFactor& factor : squarefree_factors(p)) {
    OB_TRY(std::vector<CertifiedRoot> roots, certified_roots(factor.q));
    for (const CertifiedRoot& root : roots) {
      const double re = nearest_real_part(root);
      const double im = root.real ? 0.0 : nearest_imaginary_part(root);
      if (!std::isfinite(std::hypot(re, im))) return rt::PyError::overflow();
      found.insert(found.end(), static_cast<std::size_t>(factor.multiplicity * root.count), {re, im});
    }
  }
  return found;
}

// The crossings among the roots by the rules at the frequency `unit`: a root is real when
// |Im r| <= tol max(unit, |r|), a crossing when its real part exceeds `floor`; ascending, and
// refused when two lie within 1e-7 max(unit, w) of each other.
PyResult crossings_at_unit(const std::vector<std::complex<double>>& roots, double tol, double unit,
                           double floor) {
  std::vector<double> crossings;
  for (const std::complex<double>& r : roots) {
    if (std::fabs(r.imag()) <= tol * std::max(unit, std::abs(r)) && floor < r.real())
      crossings.push_back(r.real());
  }
  std::ranges::sort(crossings);
  ValueList res;
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const bool repeated = k > 0 && crossings[k] - crossings[k - 1] <= 1e-7 * std::max(unit, crossings[k]);
    OB_CHECK(require(!repeated, "a repeated (tangential) crossing: the result is not well defined"));
    res.push_back(float_value(crossings[k]));
  }
  return rt::make_list(std::move(res));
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

PyResult find_crossing(const PyValue& q_raw, const PyValue& tol_value) {
  OB_TRY(PyValue q, coef_trim(q_raw));
  if (q.as_list().size() < 2) return rt::make_list({});
  OB_TRY(std::vector<double> c, map_items(q, rt::value_to_float));
  if (!std::ranges::all_of(c, [](double x) { return std::isfinite(x); })) return rt::PyError::overflow();
  OB_TRY(double tol, rt::value_to_float(tol_value));
  OB_TRY(std::vector<std::complex<double>> roots, nonzero_roots(q));
  const int m = frequency_scale_exponent(c);
  // The floor below which a root counts as w = 0 is taken at the roots' own scale, so a loop
  // and its frequency-scaled copies keep the same crossings however slow they are.
  const double floor = std::ldexp(kZeroFloor, m);
  PyResult crossings = crossings_at_unit(roots, tol, 1.0, floor);
  if (crossings.ok() || m >= 0) return crossings;
  // Below 1 rad/s the rules' floor of 1 is an absolute distance that every root of a loop slow
  // enough lies within: they decide again at the roots' own scale.
  PyResult slow = crossings_at_unit(roots, tol, std::ldexp(1.0, m), floor);
  return slow.ok() ? slow : crossings;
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
