/*
 * Combines the parts of two polynomials at jw by coefficient-list arithmetic, stopping at the
 * first step that fails.
 */
#include "numerics/conjugate_product.h"

#include "numerics/coefficients.h"
#include "numerics/crossings.h"

namespace ob::control {

rt::PyResult im_conj_product(const rt::PyValue& a, const rt::PyValue& b) {
  OB_TRY(JwParts a_jw, coef_jw_parts(a));
  OB_TRY(JwParts b_jw, coef_jw_parts(b));
  OB_TRY(rt::PyValue left, coef_mul(a_jw.imaginary, b_jw.real));
  OB_TRY(rt::PyValue right, coef_mul(a_jw.real, b_jw.imaginary));
  OB_TRY(rt::PyValue difference, coef_sub(left, right));
  // Leading terms can cancel in the difference, leaving zeros in front.
  return coef_trim(difference);
}

}  // namespace ob::control
