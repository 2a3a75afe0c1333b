/*
 * Forwards subscripts, lengths, sums and maxima to the runtime's own operations, a failed inner
 * step ending the helper before its next one.
 */
#include "matrix/value_access.h"

#include <utility>

#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"

namespace ob::control {

std::pair<const rt::PyValue&, const rt::PyValue&> unpack_pair(const rt::PyValue& pair) {
  // The returned references point into this tuple, so the pair must outlive them and hold at least
  // two items.
  const rt::ValueList& items = pair.as_tuple();
  return {items[0], items[1]};
}

rt::PyResult item(const rt::PyValue& seq, std::int64_t index) {
  return rt::value_getitem(seq, int_value(index));
}

rt::PyResult entry(const rt::PyValue& m, std::int64_t i, std::int64_t j) {
  OB_TRY(rt::PyValue row, item(m, i));
  return item(row, j);
}

rt::Result<std::int64_t> length(const rt::PyValue& x) {
  OB_TRY(rt::PyValue n, rt::builtin_len(x));
  return n.as_int();
}

rt::Result<rt::ValueList> items_of(const rt::PyValue& iterable) {
  return rt::value_to_list(iterable);
}

rt::PyResult sum_of(rt::ValueList terms) {
  return rt::builtin_sum(rt::make_list(std::move(terms)), std::nullopt);
}

rt::PyResult max_of(rt::ValueList items) {
  // One list argument means the maximum of its items, whereas max_of_two passes two arguments that
  // are compared themselves.
  return rt::builtin_min_max({rt::make_list(std::move(items))}, true);
}

rt::PyResult max_of_two(const rt::PyValue& a, const rt::PyValue& b) {
  return rt::builtin_min_max({a, b}, true);
}

}  // namespace ob::control
