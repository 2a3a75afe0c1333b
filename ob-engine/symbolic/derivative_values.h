#pragma once
// Derivatives asked with argument values: diff of the symbolic module and the expression
// method diff.

#include <cstdint>

#include "runtime/value.h"

namespace ob::sym {

// The largest derivative count that is carried out; a count beyond it is refused unless the
// derivatives reach zero or stop changing first.
inline constexpr std::uint64_t kMaxDerivativeCount = 10000;

// args: the expression, then variables, each optionally followed by its count (1 when absent).
// The steps of all the derivatives share one work budget. args must not be empty.
rt::PyResult derivative_of_values(const rt::ValueList& args);

}  // namespace ob::sym
