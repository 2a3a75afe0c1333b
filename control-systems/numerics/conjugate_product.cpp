#include "numerics/conjugate_product.h"

#include "numerics/coefficients.h"
#include "numerics/crossings.h"

namespace ob::control {

rt::PyResult im_conj_product(const rt::PyValue& a, const rt::PyValue& b) {
  OB_TRY(rt::PyValue a_parts, coef_jw_parts(a));
  OB_TRY(rt::PyValue b_parts, coef_jw_parts(b));
  const rt::ValueList& ar_ai = a_parts.as_tuple();
  const rt::ValueList& br_bi = b_parts.as_tuple();
  OB_TRY(rt::PyValue left, coef_mul(ar_ai[1], br_bi[0]));
  OB_TRY(rt::PyValue right, coef_mul(ar_ai[0], br_bi[1]));
  OB_TRY(rt::PyValue difference, coef_sub(left, right));
  return coef_trim(difference);
}

}  // namespace ob::control
