#pragma once
// Item access, item assignment, slices, membership, len, += and real/imag.

#include <cstdint>
#include <optional>

#include "runtime/value.h"

namespace ob::rt {

PyResult value_getitem(const PyValue& container, const PyValue& key);
Status value_setitem(const PyValue& container, const PyValue& key, PyValue item);
PyResult value_slice(const PyValue& sequence, std::optional<std::int64_t> start,
                     std::optional<std::int64_t> stop, std::optional<std::int64_t> step);
Result<bool> value_contains(const PyValue& container, const PyValue& item);
PyResult builtin_len(const PyValue& value);
PyResult value_iadd(const PyValue& left, const PyValue& right);
PyResult value_real(const PyValue& value);
PyResult value_imag(const PyValue& value);
// The values without their later duplicates (by value_eq), in order of first appearance.
ValueList distinct_values(ValueList values);

}  // namespace ob::rt
