#pragma once
// The one reader of a transfer function N/D given as two coefficient lists. The lists are read
// under the fixed names "num" and "den", whatever the capability calls its inputs.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// The tuple (num, den) of new float lists without leading zeros. Refuses a zero numerator or
// denominator, a constant denominator and, when asked, a transfer function that is not
// strictly proper (strict wins) or not proper. Each list may hold 1 to max_len raw entries.
rt::PyResult check_transfer_function(const rt::PyValue& num, const rt::PyValue& den, bool proper, bool strict,
                                     std::int64_t max_len);

}  // namespace ob::control
