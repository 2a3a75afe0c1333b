/*
 * Both stability tests take the same list of shown eigenvalues and differ only in the region they
 * hold it to; a failure to find the eigenvalues is returned before any verdict.
 */
#include "matrix/hurwitz_matrix.h"

#include <vector>

#include "matrix/exact_spectrum.h"
#include "numerics/pole_verdicts.h"
#include "numerics/shown_roots.h"

namespace ob::control {

rt::PyResult is_hurwitz_matrix(const rt::PyValue& A) {
  OB_TRY(const std::vector<ShownRoot> eigenvalues, shown_eigenvalues(A));
  return rt::PyValue::from_bool(left_of_axis(eigenvalues));
}

rt::PyResult is_schur_matrix(const rt::PyValue& A) {
  OB_TRY(const std::vector<ShownRoot> eigenvalues, shown_eigenvalues(A));
  return rt::PyValue::from_bool(inside_unit_circle(eigenvalues));
}

}  // namespace ob::control
