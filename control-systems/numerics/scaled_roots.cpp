#include "numerics/scaled_roots.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/roots.h"

namespace ob::control {
namespace {

// Within 2^kUnscaledBand of 1 the roots' sizes keep even a degree-31 search in range: every
// monic coefficient is below 4^k, so the starting radius and Horner's values stay far from
// overflow. Such a polynomial is searched as it is.
constexpr double kUnscaledBand = 2.0;

bool all_finite(const std::vector<double>& values) {
  return std::ranges::all_of(values, [](double x) { return std::isfinite(x); });
}

// log2 of max |c[k] / c[0]| ** (1 / k) over the non-zero c[k]: within a factor of the degree of
// the largest root's size. Nothing when c has no non-zero entry after the first.
std::optional<double> log2_root_size(const std::vector<double>& c) {
  const double lead = std::log2(std::fabs(c[0]));
  std::optional<double> largest;
  for (std::size_t k = 1; k < c.size(); ++k) {
    if (c[k] == 0.0) continue;
    const double size = (std::log2(std::fabs(c[k])) - lead) / static_cast<double>(k);
    largest = largest ? std::max(*largest, size) : size;
  }
  return largest;
}

// The exponent m of the scale 2^m, 0 when the roots already lie near 1.
int scale_exponent(const std::vector<double>& c) {
  const std::optional<double> size = log2_root_size(c);
  if (!size || std::fabs(*size) <= kUnscaledBand) return 0;
  return static_cast<int>(std::lround(*size));
}

// The coefficients of q(2^m x) / 2^e, e the exponent of the leading one: exact products by
// powers of two, unless a coefficient underflows to zero or overflows, which is a breakdown.
rt::Result<ValueList> scaled_coefficients(const std::vector<double>& c, int m) {
  const int lead = std::ilogb(c[0]);
  ValueList scaled;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const double x = std::ldexp(c[k], -lead - m * static_cast<int>(k));
    if (!std::isfinite(x) || (x == 0.0 && c[k] != 0.0)) return rt::PyError::overflow();
    scaled.push_back(float_value(x));
  }
  return scaled;
}

// A root of the scaled copy as a root of q: both parts times 2^m; non-finite is a breakdown.
PyResult scaled_back(const PyValue& root, int m) {
  if (root.is(Kind::Complex)) {
    const double re = std::ldexp(root.real(), m);
    const double im = std::ldexp(root.imag(), m);
    if (!std::isfinite(re) || !std::isfinite(im)) return rt::PyError::overflow();
    return PyValue::from_complex(re, im);
  }
  const double x = std::ldexp(root.as_float(), m);
  if (!std::isfinite(x)) return rt::PyError::overflow();
  return float_value(x);
}

}  // namespace

rt::Result<std::optional<ScaledCopy>> scaled_copy(const PyValue& q) {
  std::vector<double> c;
  for (const PyValue& e : q.as_list()) c.push_back(e.as_float());
  if (!all_finite(c)) return rt::PyError::overflow();
  const int m = scale_exponent(c);
  if (m == 0) return std::optional<ScaledCopy>();
  OB_TRY(ValueList scaled, scaled_coefficients(c, m));
  return std::optional<ScaledCopy>(ScaledCopy{rt::make_list(std::move(scaled)), m});
}

rt::Result<std::optional<PyValue>> roots_of_scaled_copy(const PyValue& q) {
  OB_TRY(std::optional<ScaledCopy> copy, scaled_copy(q));
  if (!copy) return std::optional<PyValue>();
  OB_TRY(PyValue found, poly_roots(copy->coefficients));
  ValueList roots;
  for (const PyValue& root : found.as_list()) {
    OB_TRY(PyValue back, scaled_back(root, copy->exponent));
    roots.push_back(std::move(back));
  }
  return std::optional<PyValue>(rt::make_list(std::move(roots)));
}

PyResult roots_near_unit_scale(const PyValue& q) {
  OB_TRY(std::optional<PyValue> scaled, roots_of_scaled_copy(q));
  if (scaled) return std::move(*scaled);
  return poly_roots(q);
}

}  // namespace ob::control
