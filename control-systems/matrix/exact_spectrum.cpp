#include "matrix/exact_spectrum.h"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/certified_roots.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/squarefree_factors.h"
#include "matrix/value_access.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"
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

// Whether |part| is at most 1e-12 of |z|: past the twelfth digit of the eigenvalue.
bool beyond_twelfth_digit(const rt::Mpf& part, const MpComplex& z) {
  rt::Mpf limit = modulus(z, MPFR_RNDN);
  mpfr_mul_d(limit.get(), limit.get(), 1e-12, MPFR_RNDN);
  return mpfr_cmpabs(part.get(), limit.get()) <= 0;
}

// The shown eigenvalues of one certified root counted `times` times: a real root once per
// count, a root above the real axis with its conjugate, a root below it not at all (its
// conjugate above shows it).
void append_shown(const CertifiedRoot& root, int times, std::vector<ShownEigenvalue>& out) {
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

// det(sI - M) by ascending power.
rt::Result<RationalPolynomial> polynomial_of(const rt::PyValue& char_poly) {
  OB_TRY(rt::ValueList coefficients, rt::value_to_list(char_poly));
  RationalPolynomial p;
  for (std::size_t k = coefficients.size(); k-- > 0;) p.push_back(rt::to_rational(coefficients[k]));
  return p;
}

rt::PyResult shown_eigenvalues(const rt::PyValue& char_poly) {
  OB_TRY(RationalPolynomial p, polynomial_of(char_poly));
  OB_TRY(std::vector<ShownEigenvalue> shown, shown_roots(std::move(p)));
  rt::ValueList values;
  for (const ShownEigenvalue& e : shown)
    values.push_back(e.complex ? rt::PyValue::from_complex(e.re, e.im) : float_value(e.re));
  return rt::make_list(std::move(values));
}

}  // namespace

rt::Result<std::vector<ShownEigenvalue>> shown_roots(RationalPolynomial p) {
  std::size_t zero_roots = 0;
  while (zero_roots + 1 < p.size() && p[zero_roots] == 0) ++zero_roots;
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(zero_roots));
  std::vector<ShownEigenvalue> shown(zero_roots, ShownEigenvalue{0.0, 0.0, false});
  if (p.size() > 1) {
    for (const SquarefreeFactor& factor : squarefree_factors(p)) {
      OB_TRY(std::vector<CertifiedRoot> roots, certified_roots(factor.q));
      for (const CertifiedRoot& root : roots) append_shown(root, factor.multiplicity, shown);
    }
  }
  std::ranges::sort(shown, [](const ShownEigenvalue& a, const ShownEigenvalue& b) {
    return a.re != b.re ? a.re < b.re : a.im < b.im;
  });
  return shown;
}

rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M) {
  OB_TRY(rt::PyValue exact, to_fraction_matrix(M));
  OB_TRY(rt::PyValue char_poly, char_poly_coefficients(exact));
  OB_TRY(rt::PyValue eigenvalues, shown_eigenvalues(char_poly));
  return Spectrum{char_poly, eigenvalues};
}

rt::PyResult matrix_eigenvalues(const rt::PyValue& M) {
  OB_TRY(Spectrum spectrum, exact_spectrum(M));
  return spectrum.eigenvalues;
}

rt::PyResult largest_real_part(const rt::PyValue& roots) {
  OB_TRY(rt::ValueList real_parts, map_items(roots, [](const rt::PyValue& z) -> rt::PyResult {
           OB_TRY(rt::PyValue c, rt::builtin_complex({z}));
           return rt::value_real(c);
         }));
  return max_of(std::move(real_parts));
}

rt::PyResult largest_modulus(const rt::PyValue& roots) {
  OB_TRY(rt::ValueList moduli, map_items(roots, [](const rt::PyValue& z) -> rt::PyResult {
           OB_TRY(rt::PyValue c, rt::builtin_complex({z}));
           return rt::builtin_abs(c);
         }));
  return max_of(std::move(moduli));
}

}  // namespace ob::control
