#pragma once
// Small shorthands for the runtime operations that the matrix routines repeat: subscripting
// by a machine index, len(), sum() and max() of a list of terms (the values made from machine
// numbers come from framework/runtime_values.h). Each is the runtime's own operation, so errors
// and work steps are exactly those of the written-out expression.

#include <cstdint>
#include <utility>

#include "framework/runtime_values.h"
#include "runtime/value.h"

namespace ob::control {

// a, b = pair: the two items of a 2-tuple (a pair that zip made, or a routine's two-part answer
// that stays a runtime value), named where they are read.
std::pair<const rt::PyValue&, const rt::PyValue&> unpack_pair(const rt::PyValue& pair);
// seq[index] with an int index.
rt::PyResult item(const rt::PyValue& seq, std::int64_t index);
// m[i][j].
rt::PyResult entry(const rt::PyValue& m, std::int64_t i, std::int64_t j);
// len(x) as a machine integer.
rt::Result<std::int64_t> length(const rt::PyValue& x);
// The items of an iterable, as a loop over it would see them.
rt::Result<rt::ValueList> items_of(const rt::PyValue& iterable);
// sum(terms) with the default start, the int 0.
rt::PyResult sum_of(rt::ValueList terms);
// [[entry(i, j) for j in range(cols)] for i in range(rows)], each entry a runtime result,
// formed row by row.
template <class Entry>
rt::PyResult matrix_over(std::int64_t rows, std::int64_t cols, Entry entry) {
  rt::ValueList matrix;
  for (std::int64_t i = 0; i < rows; ++i) {
    rt::ValueList row;
    for (std::int64_t j = 0; j < cols; ++j) {
      OB_TRY(rt::PyValue x, entry(i, j));
      row.push_back(std::move(x));
    }
    matrix.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(matrix));
}
// max(items) over one list.
rt::PyResult max_of(rt::ValueList items);
// max(a, b).
rt::PyResult max_of_two(const rt::PyValue& a, const rt::PyValue& b);

}  // namespace ob::control
