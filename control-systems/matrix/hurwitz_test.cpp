/*
 * Tests whether the eigenvalues of A all have a negative real part, taking them as the roots of
 * its characteristic polynomial, which is formed in Fractions and turned to floats only for the
 * root finding.
 */
#include "matrix/hurwitz_test.h"

#include <utility>

#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/roots.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"

namespace ob::control {

rt::PyResult is_hurwitz_matrix(const rt::PyValue &A) {
  OB_TRY(rt::PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(rt::PyValue pair, char_poly(exact_A));
  OB_TRY(rt::PyValue coefficients, to_float_nested(pair.as_tuple()[0]));
  OB_TRY(rt::PyValue eigenvalues, roots(coefficients));
  OB_TRY(rt::ValueList items, items_of(eigenvalues));
  rt::ValueList real_parts;
  for (const rt::PyValue &z : items) {
    OB_TRY(rt::PyValue c, rt::builtin_complex({z}));
    OB_TRY(rt::PyValue re, rt::value_real(c));
    real_parts.push_back(std::move(re));
  }
  OB_TRY(rt::PyValue largest, max_of(std::move(real_parts)));
  // The comparison is strict, so eigenvalues -1 and 0 give a largest real part of 0 and the answer
  // false.
  OB_TRY(bool negative, rt::value_lt(largest, int_value(0)));
  return rt::PyValue::from_bool(negative);
}

} // namespace ob::control
