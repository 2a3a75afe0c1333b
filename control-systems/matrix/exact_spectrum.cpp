/*
 * Takes a matrix to its eigenvalues in exact arithmetic: the entries become Fractions, the
 * characteristic polynomial is formed from them, and its roots are found from that polynomial. The
 * entry points share these steps and differ in what they return and in whether they test the
 * range.
 */
#include "matrix/exact_spectrum.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/runtime_values.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/shown_roots.h"
#include "runtime/convert.h"

namespace ob::control {

rt::PyResult exact_char_poly(const rt::PyValue& M) {
  OB_TRY(rt::PyValue exact, to_fraction_matrix(M));
  return char_poly_coefficients(exact);
}

namespace {

rt::Result<std::vector<ShownRoot>> roots_of(const rt::PyValue& char_poly) {
  OB_TRY(const ExactPolynomial p, exact_polynomial(char_poly));
  return shown_roots(p);
}

}  // namespace

// Makes no range test of its own, unlike exact_spectrum.
rt::Result<std::vector<ShownRoot>> shown_eigenvalues(const rt::PyValue& M) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(M));
  return roots_of(char_poly);
}

rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(M));
  // The polynomial is shown too: beyond the floats' range it is refused, with the procedures'
  // own words for such a result, before any root is certified.
  if (holds_non_finite(char_poly)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  OB_TRY(std::vector<ShownRoot> eigenvalues, roots_of(char_poly));
  // The roots get their own test after the coefficients, with the same message, so a caller sees
  // one wording for either refusal.
  if (!within_float_range(eigenvalues)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  return Spectrum{char_poly, std::move(eigenvalues)};
}

rt::PyResult matrix_eigenvalues(const rt::PyValue& M) {
  OB_TRY(const std::vector<ShownRoot> eigenvalues, shown_eigenvalues(M));
  return shown_root_values(eigenvalues);
}

}  // namespace ob::control
