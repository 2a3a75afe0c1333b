#include "numerics/root_list.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/shown_roots.h"

namespace ob::control {
namespace {

// A pair this close to the real axis, relative to max(1, |z|), is reported as two real roots.
constexpr double kPairShownRealBand = 1e-9;
// A root below this fraction of the largest one, and below it in absolute terms, is reported as 0.
constexpr double kNegligibleRoot = 1e-12;

double shown_modulus(const ShownRoot& r) {
  return std::hypot(r.re, r.im);
}

bool within_float_range(const ShownRoot& r) {
  return std::isfinite(shown_modulus(r));
}

// The root as reported beside roots whose largest modulus is `largest`.
ShownRoot as_reported(const ShownRoot& r, double largest) {
  const double size = shown_modulus(r);
  if (size <= kNegligibleRoot * std::min(1.0, largest)) return {0.0, 0.0, false};
  if (r.complex && std::fabs(r.im) <= kPairShownRealBand * std::max(1.0, size)) return {r.re, 0.0, false};
  return r;
}

}  // namespace

PyResult roots(const PyValue& coefficients) {
  OB_TRY(const ExactPolynomial p, exact_polynomial(coefficients));
  if (p.degree() < 1) return rt::make_list({});
  OB_TRY(std::vector<ShownRoot> shown, shown_roots(p));
  if (!std::ranges::all_of(shown, within_float_range)) return rt::PyError::overflow();
  double largest = 0.0;
  for (const ShownRoot& r : shown) largest = std::max(largest, shown_modulus(r));
  for (ShownRoot& r : shown) r = as_reported(r, largest);
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
  return shown_root_values(shown);
}

}  // namespace ob::control
