#pragma once
// abs(), int(), float(), complex() and math.factorial().

#include <cstdint>

#include "runtime/value.h"

namespace ob::rt {

PyResult builtin_abs(const PyValue& value);
PyResult builtin_int(const PyValue& value);
PyResult builtin_float(const PyValue& value);
PyResult builtin_complex(const ValueList& args);  // one or two arguments
PyResult math_factorial(const PyValue& value);
// The exact integer of a double already truncated toward zero.
PyResult float_to_int(double truncated);
BigInt range_product(std::int64_t a, std::int64_t b);

}  // namespace ob::rt
