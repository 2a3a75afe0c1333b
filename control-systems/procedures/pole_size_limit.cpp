#include "procedures/pole_size_limit.h"

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/root_modulus_bound.h"
#include "procedures/bounded_roots.h"

namespace ob::control {

using namespace formula;

rt::Status require_pole_size_within(const PyValue& den, const PyValue& span, double limit,
                                    std::string_view message) {
  if (root_moduli_proven_within(doubles_of(den), span.as_float(), limit)) return rt::Ok{};
  OB_TRY(PyValue largest, largest_root_magnitude(den));
  return require(largest * span <= limit, message);
}

}  // namespace ob::control
