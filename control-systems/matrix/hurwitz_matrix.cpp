#include "matrix/hurwitz_matrix.h"

#include "framework/runtime_values.h"
#include "matrix/exact_spectrum.h"
#include "runtime/compare.h"

namespace ob::control {

rt::PyResult is_hurwitz_matrix(const rt::PyValue& A) {
  OB_TRY(rt::PyValue eigenvalues, matrix_eigenvalues(A));
  OB_TRY(rt::PyValue largest, largest_real_part(eigenvalues));
  OB_TRY(bool negative, rt::value_lt(largest, int_value(0)));
  return rt::PyValue::from_bool(negative);
}

}  // namespace ob::control
