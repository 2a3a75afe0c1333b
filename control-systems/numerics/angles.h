#pragma once
// The selection of the one conjugate pair that the departure- and arrival-angle procedures work
// on, and the integer ranges of the procedures.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// The complex root with a positive imaginary part when the list holds exactly one; otherwise
// the refusal "this capability needs exactly one complex-conjugate pair of " + str(word).
rt::PyResult require_one_conjugate_pair(const rt::PyValue& roots, const rt::PyValue& word);
// list(range(start, stop, step)).
rt::PyResult int_range_list(std::int64_t start, std::int64_t stop, std::int64_t step);

}  // namespace ob::control
