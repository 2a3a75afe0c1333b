#include "numerics/root_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ob::control {
namespace {

// A pair this close to the real axis, relative to max(1, |z|), is reported as two real roots.
constexpr double kPairShownRealBand = 1e-9;
// A root below this fraction of the largest one, and below it in absolute terms, is reported as 0.
constexpr double kNegligibleRoot = 1e-12;

// The root as reported beside roots whose largest modulus is `largest`.
ShownRoot as_reported(const ShownRoot& r, double largest) {
  if (r.modulus <= kNegligibleRoot * std::min(1.0, largest)) return {0.0, 0.0, false, 0.0};
  if (r.complex && std::fabs(r.im) <= kPairShownRealBand * std::max(1.0, r.modulus))
    return {r.re, 0.0, false, r.modulus};
  return r;
}

}  // namespace

rt::Result<std::vector<ShownRoot>> reported_roots(const ExactPolynomial& p) {
  OB_TRY(std::vector<ShownRoot> shown, shown_roots(p));
  double largest = 0.0;
  for (const ShownRoot& r : shown) largest = std::max(largest, r.modulus);
  for (ShownRoot& r : shown) r = as_reported(r, largest);
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
  return shown;
}

rt::PyResult roots(const rt::PyValue& coefficients) {
  OB_TRY(const ExactPolynomial p, exact_polynomial(coefficients));
  if (p.degree() < 1) return rt::make_list({});
  OB_TRY(const std::vector<ShownRoot> reported, reported_roots(p));
  if (!within_float_range(reported)) return rt::PyError::overflow();
  return shown_root_values(reported);
}

}  // namespace ob::control
