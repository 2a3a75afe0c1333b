#include "matrix/closed_loop_poles.h"

#include "matrix/ackermann.h"
#include "matrix/exact_spectrum.h"
#include "matrix/matrix_ops.h"

namespace ob::control {

rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K) {
  OB_TRY(rt::PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(rt::PyValue exact_B, to_fraction_matrix(B));
  OB_TRY(rt::PyValue exact_K, to_fraction_matrix(K));
  OB_TRY(rt::PyValue Acl, closed_loop_matrix(exact_A, exact_B, exact_K));
  return matrix_eigenvalues(Acl);
}

}  // namespace ob::control
