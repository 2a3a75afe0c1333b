#pragma once
// The overflow-free, error-compensated Euclidean norm shared by math.hypot, abs() of a
// complex number and the complex modulus.

#include <cstddef>

namespace ob::rt {

// The norm of `count` non-negative coordinates whose largest is `max_value`. An infinite
// maximum wins over a NaN coordinate; otherwise a NaN coordinate gives NaN.
double euclidean_norm(const double* values, std::size_t count, double max_value);

}  // namespace ob::rt
