#include "matrix/rounded_entries.h"

#include "framework/result_rounding.h"
#include "matrix/matrix_ops.h"

namespace ob::control {

// float() of every entry first, so tidy_result meets only floats and rounds each one.
rt::PyResult rounded_entries(const rt::PyValue& x) {
  OB_TRY(rt::PyValue floats, to_float_nested(x));
  return tidy_result(floats);
}

}  // namespace ob::control
