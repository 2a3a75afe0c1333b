/*
 * Turns integers and floats straight into a float through the runtime's conversion, and reads
 * anything else as an expression evaluated with no_symbol_lookup.
 */
#include "symbolic/numeric_value.h"

#include <limits>

#include "runtime/convert.h"
#include "symbolic/evaluate.h"
#include "symbolic/expr_value.h"

namespace ob::sym {

PyResult numeric_value(const PyValue& x) {
  if (x.is_integer() || x.is(Kind::Float)) {
    OB_TRY(double value, rt::value_to_float(x));
    return PyValue::from_float(value);
  }
  OB_TRY(Expr e, value_to_expr(x));
  auto value = expr_eval_numeric(e, no_symbol_lookup);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Evaluation errors end here as nan values; only a failed conversion above leaves as an error.
  if (value) return PyValue::from_float(value.value());
  if (value.error() == FloatEvalError::NotReal) return PyValue::from_complex(nan, nan);
  return PyValue::from_float(nan);
}

}  // namespace ob::sym
