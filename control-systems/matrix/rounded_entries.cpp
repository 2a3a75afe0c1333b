#include "matrix/rounded_entries.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/finite_values.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/matrix_ops.h"

namespace ob::control {
namespace {

// What the floats of an exact value lost: whether a nonzero entry became 0.0, and the largest
// magnitude among them.
struct Lost {
  bool nonzero_entry = false;
  double largest = 0.0;
};

void find_lost(const rt::PyValue& exact, const rt::PyValue& floats, Lost& lost) {
  if (exact.is(rt::Kind::List)) {
    const rt::ValueList& entries = exact.as_list();
    for (std::size_t i = 0; i < entries.size(); ++i) find_lost(entries[i], floats.as_list()[i], lost);
    return;
  }
  const double x = floats.as_float();
  lost.largest = std::max(lost.largest, std::abs(x));
  if (x == 0.0 && !is_zero(exact)) lost.nonzero_entry = true;
}

}  // namespace

// float() of every entry first, so tidy_result meets only floats and rounds each one.
rt::PyResult rounded_entries(const rt::PyValue& x) {
  OB_TRY(rt::PyValue floats, to_float_nested(x));
  Lost lost;
  find_lost(x, floats, lost);
  if (lost.nonzero_entry && !underflow_negligible_beside(lost.largest))
    return rt::PyError::value(std::string(kOutOfRangeMessage));
  return tidy_result(floats);
}

}  // namespace ob::control
