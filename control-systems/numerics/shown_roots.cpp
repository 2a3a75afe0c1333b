#include "numerics/shown_roots.h"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// x rounded to 12 significant digits straight from its MPFR value (one rounding, so the digits
// are the correctly rounded ones of the certified value); 0.0 for either zero.
double twelve_digits(const rt::Mpf& x) {
  std::array<char, 64> text{};
  mpfr_snprintf(text.data(), text.size(), "%.11RNe", x.get());
  const double value = std::strtod(text.data(), nullptr);
  return value == 0.0 ? 0.0 : value;
}

// Whether |part| is at most 1e-12 of |z|: past the twelfth digit of the root.
bool beyond_twelfth_digit(const rt::Mpf& part, const MpComplex& z) {
  rt::Mpf limit = modulus(z, MPFR_RNDN);
  mpfr_mul_d(limit.get(), limit.get(), 1e-12, MPFR_RNDN);
  return mpfr_cmpabs(part.get(), limit.get()) <= 0;
}

// The shown roots of one certified root counted `times` times: a real root once per
// count, a root above the real axis with its conjugate, a root below it not at all (its
// conjugate above shows it).
void append_shown(const CertifiedRoot& root, int times, std::vector<ShownRoot>& out) {
  const MpComplex& z = root.centre;
  if (!root.real && mpfr_sgn(z.im.get()) < 0) return;
  const double re = beyond_twelfth_digit(z.re, z) ? 0.0 : twelve_digits(z.re);
  const double im = root.real || beyond_twelfth_digit(z.im, z) ? 0.0 : twelve_digits(z.im);
  const int members = root.real ? 1 : 2;
  for (int k = 0; k < times; ++k) {
    if (im == 0.0) {
      for (int m = 0; m < members; ++m) out.push_back({re, 0.0, false});
    } else {
      out.push_back({re, -im, true});
      out.push_back({re, im, true});
    }
  }
}

}  // namespace

rt::Result<std::vector<ShownRoot>> shown_roots(RationalPolynomial p) {
  std::size_t zero_roots = 0;
  while (zero_roots + 1 < p.size() && p[zero_roots] == 0) ++zero_roots;
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(zero_roots));
  std::vector<ShownRoot> shown(zero_roots, ShownRoot{0.0, 0.0, false});
  if (p.size() > 1) {
    for (const SquarefreeFactor& factor : squarefree_factors(p)) {
      OB_TRY(std::vector<CertifiedRoot> roots, certified_roots(factor.q));
      for (const CertifiedRoot& root : roots) append_shown(root, factor.multiplicity, shown);
    }
  }
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
  return shown;
}

rt::Result<RationalPolynomial> exact_polynomial(const rt::PyValue& coefficients) {
  OB_TRY(rt::ValueList values, rt::value_to_list(coefficients));
  RationalPolynomial p;
  for (std::size_t k = values.size(); k-- > 0;) {
    OB_TRY(rt::PyValue exact, rt::builtin_fraction({values[k]}));
    p.push_back(rt::to_rational(exact));
  }
  while (!p.empty() && p.back() == 0) p.pop_back();
  return p;
}

rt::PyValue shown_root_values(const std::vector<ShownRoot>& roots) {
  rt::ValueList values;
  for (const ShownRoot& r : roots)
    values.push_back(r.complex ? rt::PyValue::from_complex(r.re, r.im) : float_value(r.re));
  return rt::make_list(std::move(values));
}

rt::PyResult shown_roots_of(const rt::PyValue& coefficients) {
  OB_TRY(RationalPolynomial p, exact_polynomial(coefficients));
  OB_TRY(std::vector<ShownRoot> shown, shown_roots(std::move(p)));
  return shown_root_values(shown);
}

}  // namespace ob::control
