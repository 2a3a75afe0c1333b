/*
 * Declares power, floor division and modulo: three entry points take PyValue operands, the rest
 * take operands already unpacked into C++ numbers.
 */
#pragma once
// **, // and % with Python's numeric tower and the exact-work limits.

#include <cstdint>
#include <utility>

#include "runtime/value.h"

namespace ob::rt {

PyResult value_pow(const PyValue& a, const PyValue& b);
PyResult value_floordiv(const PyValue& a, const PyValue& b);
PyResult value_mod(const PyValue& a, const PyValue& b);

PyResult float_pow(double x, double y);
PyResult complex_pow(double a, double b, double c, double d);
// The exponent is unsigned, so a negative power has to be handled before this call.
PyResult bigint_pow(const BigInt& base, std::uint64_t n);
Result<Rational> fraction_pow(const Rational& q, std::int64_t n);
Result<std::pair<double, double>> float_divmod(double x, double y);

}  // namespace ob::rt
