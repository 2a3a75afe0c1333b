#include "matrix/exact_spectrum.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/shown_roots.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// det(sI - M) by ascending power.
rt::Result<RationalPolynomial> polynomial_of(const rt::PyValue& char_poly) {
  OB_TRY(rt::ValueList coefficients, rt::value_to_list(char_poly));
  RationalPolynomial p;
  for (std::size_t k = coefficients.size(); k-- > 0;) p.push_back(rt::to_rational(coefficients[k]));
  return p;
}

rt::PyResult shown_eigenvalues(const rt::PyValue& char_poly) {
  OB_TRY(RationalPolynomial p, polynomial_of(char_poly));
  OB_TRY(std::vector<ShownRoot> shown, shown_roots(std::move(p)));
  rt::ValueList values;
  for (const ShownRoot& e : shown)
    values.push_back(e.complex ? rt::PyValue::from_complex(e.re, e.im) : float_value(e.re));
  return rt::make_list(std::move(values));
}

}  // namespace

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
