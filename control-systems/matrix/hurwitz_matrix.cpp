#include "matrix/hurwitz_matrix.h"

#include "matrix/exact_spectrum.h"
#include "numerics/routh.h"
#include "numerics/schur_cohn.h"

namespace ob::control {

rt::PyResult is_hurwitz_matrix(const rt::PyValue& A) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(A));
  return routh_stable_exact(char_poly);
}

rt::PyResult is_schur_matrix(const rt::PyValue& A) {
  OB_TRY(rt::PyValue char_poly, exact_char_poly(A));
  OB_TRY(const UnitCircleVerdict verdict, schur_cohn_verdict(char_poly));
  return rt::PyValue::from_bool(verdict == UnitCircleVerdict::Inside);
}

}  // namespace ob::control
