#pragma once
// The math module: one-argument functions by name, atan2 and hypot.

#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// math.<name>(x): a float, an int (floor, ceil, trunc) or a bool (isnan, isinf, isfinite).
PyResult math_call(std::string_view name, const PyValue& x);
PyResult math_atan2(const PyValue& y, const PyValue& x);
PyResult math_hypot(const PyValue& x, const PyValue& y);
// math.fmod(x, y): the C library's remainder with the sign of x, of both converted to floats;
// a zero divisor fails with "math domain error", an infinite or NaN x gives NaN.
PyResult math_fmod(const PyValue& x, const PyValue& y);

// Value "math domain error", shared by the math and cmath modules.
PyError math_domain_error();

// hypot of two doubles by the overflow-free, compensated Euclidean norm; an infinity wins
// over a NaN.
double norm_of_pair(double x, double y);

}  // namespace ob::rt
