#include "matrix/closed_loop_poles.h"

#include "matrix/ackermann.h"
#include "matrix/exact_spectrum.h"
#include "numerics/roots.h"

namespace ob::control {

rt::PyResult closed_loop_poles(const rt::PyValue &A, const rt::PyValue &B,
                               const rt::PyValue &K) {
  OB_TRY(rt::PyValue Acl, closed_loop_matrix(A, B, K));
  OB_TRY(rt::PyValue coefficients, char_poly_floats(Acl));
  return roots(coefficients);
}

} // namespace ob::control
