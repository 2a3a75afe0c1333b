#pragma once
// The one reader of a transfer function N/D given as two coefficient lists. The lists are read
// under the fixed names "num" and "den", whatever the capability calls its inputs.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// N/D as two coefficient lists, highest power first.
struct TransferFunction {
  rt::PyValue num;
  rt::PyValue den;
};

// How far the numerator degree may reach: anything, up to the denominator's, or below it.
enum class Properness { Any, Proper, StrictlyProper };

struct TransferFunctionRules {
  Properness properness = Properness::Any;
  std::int64_t max_coefficients = 9;  // raw entries allowed in each list
};

// N/D in floats without leading zeros. Refuses a zero numerator or denominator, a constant
// denominator, a list of more than rules.max_coefficients entries and a numerator degree beyond
// rules.properness.
rt::Result<TransferFunction> check_transfer_function(const rt::PyValue& num_in, const rt::PyValue& den_in,
                                                     const TransferFunctionRules& rules);

}  // namespace ob::control
