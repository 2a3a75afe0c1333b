/*
 * Implements the iteration builtins on materialised lists: an iterable is first turned into a
 * ValueList, then scanned, paired or ordered by index. Lazy iterators play no part, so zip and
 * enumerate return finished lists. OB_TRY hands a failed conversion, key call or comparison
 * straight back to the caller. Both sorting entries meet in sorted_values, which orders indices
 * rather than values, so keys and values stay matched by position. Only list_sort changes its
 * argument, and it does so in its last step.
 */
#include "runtime/iteration_builtins.h"

#include <algorithm>
#include <cmath>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/compensated_sum.h"
#include "runtime/convert.h"
#include "runtime/stable_order.h"

namespace ob::rt {

namespace {

PyError empty_sequence_error() {
  return PyError::value("min() arg is an empty sequence");
}

// Complex and Fraction fall to the default, which keeps sums that contain them on value_add
// instead of turning them into doubles.
bool is_float_summable(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Mpf: return true;
    default: return false;
  }
}

// The compensated sum of the accumulator and the items from `next` on.
PyResult compensated_float_sum(const PyValue& accumulator, const ValueList& items, std::size_t next) {
  // The accumulator may still be an integer left by the exact phase, so it is converted like an
  // item.
  OB_TRY(double start, value_to_float(accumulator));
  CompensatedSum sum(start);
  for (std::size_t i = next; i < items.size(); ++i) {
    OB_TRY(double x, value_to_float(items[i]));
    sum.add(x);
  }
  return PyValue::from_float(sum.total());
}

// The keys of the items, one call each in order; the first failure ends the work.
Result<ValueList> keys_of(const ValueList& items, const PyValue& key) {
  ValueList keys;
  keys.reserve(items.size());
  for (const PyValue& item : items) {
    OB_TRY(PyValue k, call_function(key, ValueList{item}));
    keys.push_back(std::move(k));
  }
  return keys;
}

// The values in the stable order of `sort_keys`, descending when `reverse` (equal keys
// still keep their input order).
Result<ValueList> sorted_values(const ValueList& values, const ValueList& sort_keys, bool reverse) {
  // Sorting with Greater, not reversing an ascending result, is what keeps ties in input order:
  // keys 1, 2, 1 with reverse give the indices 1, 0, 2, while a reversed ascending order would
  // give 1, 2, 0.
  const Ordering wanted = reverse ? Ordering::Greater : Ordering::Less;
  // The indices address sort_keys here and values below, so both lists must have the same length
  // and order.
  ComesBefore before = [&](std::size_t i, std::size_t j) -> Result<bool> {
    OB_TRY(Ordering order, value_cmp_order(sort_keys[i], sort_keys[j]));
    return order == wanted;
  };
  OB_TRY(std::vector<std::size_t> order, stable_order(values.size(), before));
  ValueList sorted;
  sorted.reserve(values.size());
  for (std::size_t index : order) sorted.push_back(values[index]);
  return sorted;
}

}  // namespace

// Keeps the index of the best item so far. For the maximum of 3, 5, 5 the index moves from 0 to 1
// and stays there, since 5 < 5 is false.
PyResult builtin_min_max(const ValueList& args, bool want_max) {
  ValueList items;
  if (args.size() == 1) {
    OB_TRY(items, value_to_list(args[0]));
  } else {
    items = args;
  }
  if (items.empty()) return empty_sequence_error();
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < items.size(); ++i) {
    // Strict comparisons: a tie keeps the earlier item.
    OB_TRY(bool replaces, want_max ? value_lt(items[chosen], items[i]) : value_lt(items[i], items[chosen]));
    if (replaces) chosen = i;
  }
  return items[chosen];
}

// Returns the item with the smallest key, not the key itself. The key function runs once per item,
// in order and interleaved with the comparisons, so a failing comparison stops the later calls.
PyResult builtin_min_max_key(const PyValue& iterable, const PyValue& key) {
  OB_TRY(ValueList items, value_to_list(iterable));
  // Tested before the key, so an empty iterable reports the empty sequence even when the key is
  // not callable.
  if (items.empty()) return empty_sequence_error();
  if (!key.is(Kind::Function)) return PyError::type("object is not callable");
  std::size_t chosen = 0;
  OB_TRY(PyValue chosen_key, call_function(key, ValueList{items[0]}));
  for (std::size_t i = 1; i < items.size(); ++i) {
    OB_TRY(PyValue item_key, call_function(key, ValueList{items[i]}));
    OB_TRY(bool replaces, value_lt(item_key, chosen_key));
    if (replaces) {
      chosen = i;
      chosen_key = std::move(item_key);
    }
  }
  return items[chosen];
}

// Adds in up to three phases that share the position next. For 1, 2, 0.5 the integer phase takes
// the accumulator from 0 to 3 and stops at next = 2, then the compensated phase starts at 3.0 and
// returns 3.5.
PyResult builtin_sum(const PyValue& iterable, std::optional<PyValue> start) {
  PyValue accumulator = start ? std::move(*start) : PyValue::from_int(0);
  OB_TRY(ValueList items, value_to_list(iterable));
  std::size_t next = 0;
  // Exact integer phase; a bool accumulator does not take it.
  while (next < items.size() && (accumulator.is(Kind::Int) || accumulator.is(Kind::BigInt)) &&
         items[next].is_integer()) {
    OB_TRY(accumulator, value_add(accumulator, items[next]));
    ++next;
  }
  if (next == items.size()) return accumulator;
  // The whole remainder is checked in advance, because a single Fraction or list among it must
  // send all of it through value_add.
  if (is_float_summable(accumulator) &&
      std::all_of(items.begin() + static_cast<std::ptrdiff_t>(next), items.end(), is_float_summable)) {
    return compensated_float_sum(accumulator, items, next);
  }
  for (; next < items.size(); ++next) {
    OB_TRY(accumulator, value_add(accumulator, items[next]));
  }
  return accumulator;
}

PyResult builtin_zip(const PyValue& a, const PyValue& b) {
  OB_TRY(ValueList first, value_to_list(a));
  OB_TRY(ValueList second, value_to_list(b));
  // The shorter input sets the length, yet both have been read to their end by now.
  std::size_t count = std::min(first.size(), second.size());
  ValueList pairs;
  pairs.reserve(count);
  for (std::size_t k = 0; k < count; ++k) pairs.push_back(make_tuple({first[k], second[k]}));
  return make_list(std::move(pairs));
}

PyResult builtin_enumerate(const PyValue& iterable) {
  OB_TRY(ValueList items, value_to_list(iterable));
  ValueList numbered;
  numbered.reserve(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    numbered.push_back(make_tuple({PyValue::from_int(static_cast<std::int64_t>(k)), items[k]}));
  }
  return make_list(std::move(numbered));
}

PyResult sorted_by_key(const PyValue& iterable, const PyValue& key, bool reverse) {
  OB_TRY(ValueList items, value_to_list(iterable));
  OB_TRY(ValueList keys, keys_of(items, key));
  OB_TRY(ValueList sorted, sorted_values(items, keys, reverse));
  return make_list(std::move(sorted));
}

PyResult list_sort(const PyValue& receiver, std::optional<PyValue> key) {
  if (!receiver.is(Kind::List)) return PyError::type("sort of a non-list");
  ValueList sorted;
  if (key) {
    // Sorts a private copy: a key function that changes the list cannot disturb the sort.
    OB_TRY(PyValue sorted_list, sorted_by_key(receiver, *key, false));
    // The list made by sorted_by_key is a temporary of this call, so its items can be moved out.
    sorted = std::move(sorted_list.as_list());
  } else {
    ValueList items = receiver.as_list();
    OB_TRY(sorted, sorted_values(items, items, false));
  }
  // Swapped in only once complete; the old items are released after the list holds the new ones.
  receiver.as_list().swap(sorted);
  return PyValue::none();
}

}  // namespace ob::rt
