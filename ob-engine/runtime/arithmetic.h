#pragma once
// +, -, *, / and unary minus over the numeric tower and the sequences.

#include "runtime/value.h"

namespace ob::rt {

PyResult value_add(const PyValue& a, const PyValue& b);
PyResult value_sub(const PyValue& a, const PyValue& b);
PyResult value_mul(const PyValue& a, const PyValue& b);
PyResult value_truediv(const PyValue& a, const PyValue& b);
PyResult value_neg(const PyValue& a);

// PyValue::from_bigint after refusing a magnitude above 4194304 bits.
PyResult value_from_bigint_checked(BigInt value);

}  // namespace ob::rt
