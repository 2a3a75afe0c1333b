#include "matrix/exact_spectrum.h"

#include <utility>

#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"

namespace ob::control {

rt::PyResult char_poly_floats(const rt::PyValue& M) {
  OB_TRY(rt::PyValue coefficients, char_poly_coefficients(M));
  return to_float_nested(coefficients);
}

rt::PyResult largest_real_part(const rt::PyValue& roots) {
  OB_TRY(rt::ValueList real_parts, map_items(roots, [](const rt::PyValue& z) -> rt::PyResult {
           OB_TRY(rt::PyValue c, rt::builtin_complex({z}));
           return rt::value_real(c);
         }));
  return max_of(std::move(real_parts));
}

}  // namespace ob::control
