#include "matrix/exact_spectrum.h"

#include <string>

#include "framework/finite_values.h"
#include "framework/runtime_values.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/shown_roots.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"

namespace ob::control {

rt::PyResult exact_char_poly(const rt::PyValue& M) {
  OB_TRY(rt::PyValue exact, to_fraction_matrix(M));
  return char_poly_coefficients(exact);
}

rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(M));
  // The polynomial is shown too: beyond the floats' range it is refused, with the procedures'
  // own words for such a result, before any root is certified.
  if (holds_non_finite(char_poly)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  OB_TRY(rt::PyValue eigenvalues, shown_roots_of(char_poly));
  return Spectrum{char_poly, eigenvalues};
}

rt::PyResult matrix_eigenvalues(const rt::PyValue& M) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(M));
  return shown_roots_of(char_poly);
}

rt::PyResult largest_modulus(const rt::PyValue& roots) {
  OB_TRY(rt::ValueList moduli, map_items(roots, [](const rt::PyValue& z) -> rt::PyResult {
           OB_TRY(rt::PyValue c, rt::builtin_complex({z}));
           return rt::builtin_abs(c);
         }));
  return max_of(std::move(moduli));
}

}  // namespace ob::control
