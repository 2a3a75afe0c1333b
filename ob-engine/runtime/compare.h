#pragma once
// Equality, identity and ordering of values.

#include <optional>

#include "runtime/value.h"

namespace ob::rt {

enum class Ordering { Less, Equal, Greater };

bool value_eq(const PyValue& a, const PyValue& b);  // never fails
bool value_is(const PyValue& a, const PyValue& b);  // never fails
// Whether some item is value_eq to `item` (Python's `in` over a sequence's items).
bool contains_equal(const ValueList& items, const PyValue& item);
Result<Ordering> value_cmp_order(const PyValue& a, const PyValue& b);
// At least one side a big int or a Fraction; nothing when a NaN takes part.
Result<std::optional<Ordering>> numeric_cmp(const PyValue& a, const PyValue& b);
// Both count one work step.
Result<bool> value_lt(const PyValue& a, const PyValue& b);
Result<bool> value_le(const PyValue& a, const PyValue& b);

// The error of an ordering that a float NaN takes part in, and whether an error is that one:
// how a float computation that left its range shows when it meets a comparison.
PyError nan_ordering_error();
bool is_nan_ordering(const PyError& error);

}  // namespace ob::rt
