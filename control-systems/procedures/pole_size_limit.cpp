#include "procedures/pole_size_limit.h"

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/root_modulus_bound.h"
#include "procedures/bounded_roots.h"

namespace ob::control {
namespace {

using namespace formula;

// Every pole's |p| span at most the limit, proven by a bound of the poles' moduli (the product's
// rounding covered).
bool pole_size_proven_within(const PyValue& den, double span, double limit) {
  const double bound = root_modulus_bound(doubles_of(den), limit / span);
  return bound * span * (1.0 + 0x1p-50) <= limit;
}

}  // namespace

rt::Status require_pole_size_within(const PyValue& den, const PyValue& span, double limit,
                                    std::string_view message) {
  if (pole_size_proven_within(den, span.as_float(), limit)) return rt::Ok{};
  OB_TRY(PyValue largest, largest_root_magnitude(den));
  return require(largest * span <= limit, message);
}

}  // namespace ob::control
