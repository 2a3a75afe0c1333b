#pragma once
// min, max, sum, zip, enumerate, sorted and list.sort.

#include <optional>

#include "runtime/value.h"

namespace ob::rt {

// One iterable (args.size() == 1) or two values compared directly (args.size() == 2).
PyResult builtin_min_max(const ValueList& args, bool want_max);
PyResult builtin_min_max_key(const PyValue& iterable, const PyValue& key);
PyResult builtin_sum(const PyValue& iterable, std::optional<PyValue> start);
PyResult builtin_zip(const PyValue& a, const PyValue& b);
PyResult builtin_enumerate(const PyValue& iterable);
PyResult sorted_by_key(const PyValue& iterable, const PyValue& key, bool reverse);
PyResult list_sort(const PyValue& receiver, std::optional<PyValue> key);

}  // namespace ob::rt
