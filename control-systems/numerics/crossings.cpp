#include "numerics/crossings.h"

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
#include "numerics/exact_polynomial_balls.h"
#include "numerics/point_value.h"
#include "numerics/shown_roots.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The tolerance of every loop's crossing search.
constexpr double kCrossingTolerance = 1e-7;

// Every root of p (by ascending powers, the last coefficient not zero) but those at 0, counted
// with multiplicity: the certified roots of each square-free factor, each part rounded once to
// the nearest double. The Overflow error when a root lies beyond the float range.
rt::Result<std::vector<std::complex<double>>> nonzero_roots(RationalPolynomial p) {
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
// |Im r| <= tol max(unit, |r|), a crossing when its real part is positive; ascending, and
// refused when two lie within 1e-7 max(unit, w) of each other.
PyResult crossings_at_unit(const std::vector<std::complex<double>>& roots, double tol, double unit) {
  std::vector<double> crossings;
  for (const std::complex<double>& r : roots) {
    if (std::fabs(r.imag()) <= tol * std::max(unit, std::abs(r)) && 0.0 < r.real())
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

// The crossings of p (by ascending powers, of degree 1 or more), exactly as it is: a root at
// w = 0 is an exact root, so none is blurred into a small crossing at any frequency scale.
PyResult exact_crossings(const RationalPolynomial& p, double tol) {
  OB_TRY(std::vector<std::complex<double>> roots, nonzero_roots(p));
  PyResult crossings = crossings_at_unit(roots, tol, 1.0);
  if (crossings.ok()) return crossings;
  // Below 1 rad/s the rules' floor of 1 is an absolute distance that crossings of a slow loop,
  // or the slow crossings of a loop whose poles spread over many decades, lie within: they
  // decide again at each root's own scale.
  PyResult scale_free = crossings_at_unit(roots, tol, 0.0);
  return scale_free.ok() ? scale_free : crossings;
}

// p(jw) = R(w) + j I(w) exactly, for p by ascending powers: the power k goes to R when k is
// even and to I when it is odd, with the sign of j^k.
struct ExactJwParts {
  ExactPolynomial real;
  ExactPolynomial imaginary;
};

ExactJwParts exact_jw_parts(const RationalPolynomial& p) {
  RationalPolynomial real(p.size());
  RationalPolynomial imaginary(p.size());
  for (std::size_t k = 0; k < p.size(); ++k)
    (k % 2 == 0 ? real : imaginary)[k] = (k / 2) % 2 == 0 ? p[k] : rt::Rational(-p[k]);
  return ExactJwParts{ExactPolynomial(real), ExactPolynomial(imaginary)};
}

// The crossings of an exact polynomial in w: none when it is a constant.
PyResult crossings_of(const ExactPolynomial& q) {
  if (q.degree() < 1) return rt::make_list({});
  return exact_crossings(q.coefficients(), kCrossingTolerance);
}

}  // namespace

PyResult level_crossings(const PyValue& a, const PyValue& b, const PyValue& weight) {
  OB_TRY(RationalPolynomial exact_a, exact_polynomial(a));
  OB_TRY(RationalPolynomial exact_b, exact_polynomial(b));
  OB_TRY(PyValue exact_weight, rt::builtin_fraction({weight}));
  const ExactJwParts a_jw = exact_jw_parts(exact_a);
  const ExactJwParts b_jw = exact_jw_parts(exact_b);
  const ExactPolynomial a2 = a_jw.real * a_jw.real + a_jw.imaginary * a_jw.imaginary;
  const ExactPolynomial b2 = b_jw.real * b_jw.real + b_jw.imaginary * b_jw.imaginary;
  return crossings_of(a2 - ExactPolynomial(RationalPolynomial{rt::to_rational(exact_weight)}) * b2);
}

PyResult aligned_crossings(const PyValue& a, const PyValue& b) {
  OB_TRY(RationalPolynomial exact_a, exact_polynomial(a));
  OB_TRY(RationalPolynomial exact_b, exact_polynomial(b));
  const ExactJwParts a_jw = exact_jw_parts(exact_a);
  const ExactJwParts b_jw = exact_jw_parts(exact_b);
  return crossings_of(a_jw.imaginary * b_jw.real - a_jw.real * b_jw.imaginary);
}

PyResult tf_eval(const PyValue& num, const PyValue& den, const PyValue& s) {
  OB_TRY(RationalPolynomial n, exact_polynomial(num));
  OB_TRY(RationalPolynomial d, exact_polynomial(den));
  OB_TRY(PyValue point, rt::builtin_complex({s}));
  OB_TRY(ExactComplex exact_s, exact_point(point.real(), point.imag()));
  const ExactComplex d_at_s = exact_value_at(d, exact_s);
  OB_CHECK(require(!d_at_s.is_zero(), "the transfer function has a pole at this point"));
  const QuotientParts value = quotient_parts(exact_value_at(n, exact_s), d_at_s);
  // A real point gives a real value, as the quotient of two real numbers does.
  if (!s.is(rt::Kind::Complex)) return float_value(value.re);
  return PyValue::from_complex(value.re, value.im);
}

// The side of the crossing is decided on the exact values, Re(N / D) < 0 exactly when
// Re(N conj D) < 0: the rounded quotient of a loop far below 1 underflows to 0 and has no sign.
PyResult phase_crossings(const PyValue& num, const PyValue& den) {
  OB_TRY(PyValue crossings, aligned_crossings(num, den));
  OB_TRY(RationalPolynomial n, exact_polynomial(num));
  OB_TRY(RationalPolynomial d, exact_polynomial(den));
  ValueList result;
  for (const PyValue& w : crossings.as_list()) {
    OB_TRY(ExactComplex point, exact_point(0.0, w.as_float()));
    const ExactComplex d_at_w = exact_value_at(d, point);
    OB_CHECK(require(!d_at_w.is_zero(), "the transfer function has a pole at this point"));
    const ExactComplex n_at_w = exact_value_at(n, point);
    if (n_at_w.re * d_at_w.re + n_at_w.im * d_at_w.im < 0) result.push_back(w);
  }
  return rt::make_list(std::move(result));
}

PyResult stability_margins_core(const PyValue& num, const PyValue& den) {
  return phase_crossings(num, den);
}

}  // namespace ob::control
