#include "matrix/closed_loop_poles.h"

#include <utility>

#include "matrix/ackermann.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/roots.h"
#include "runtime/number_builtins.h"

namespace ob::control {

rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K) {
  OB_TRY(rt::PyValue Acl, closed_loop_matrix(A, B, K));
  OB_TRY(rt::PyValue polynomial, char_poly_coefficients(Acl));
  OB_TRY(rt::ValueList coefficients, items_of(polynomial));
  rt::ValueList floats;
  for (const rt::PyValue& c : coefficients) {
    OB_TRY(rt::PyValue x, rt::builtin_float(c));
    floats.push_back(std::move(x));
  }
  return roots(rt::make_list(std::move(floats)));
}

}  // namespace ob::control
