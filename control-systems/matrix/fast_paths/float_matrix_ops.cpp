/*
 * Reads runtime lists into plain doubles, computes on them and builds new runtime lists, giving up
 * with nothing at the first operand that does not fit. The arithmetic operations count their steps
 * locally and charge them in one call before anything is returned, so a caller that gets nothing
 * can run the general routine without being charged twice. Conversion to fractions charges no
 * steps. The product and the dot product use the kernels of float_square.
 */
#include "matrix/fast_paths/float_matrix_ops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/fast_paths/float_square.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::ValueList;

// The exact value of every float of a list, as Fraction(x) gives it.
std::optional<PyValue> exact_values(const PyValue& list) {
  if (!list.is(Kind::List)) return std::nullopt;
  ValueList fractions;
  fractions.reserve(list.as_list().size());
  for (const PyValue& x : list.as_list()) {
    // The finite test must come before the conversion, because GMP has no rational for an infinity
    // or a NaN.
    if (!x.is(Kind::Float) || !std::isfinite(x.as_float())) return std::nullopt;
    rt::Rational q;
    // This conversion does not round: 0.75 becomes 3/4, while 0.1 becomes the binary fraction
    // actually stored, not 1/10.
    mpq_set_d(q.get_mpq_t(), x.as_float());
    fractions.push_back(PyValue::from_rational(std::move(q)));
  }
  return rt::make_list(std::move(fractions));
}

// The rows of a list of lists of floats.
std::optional<std::vector<std::vector<double>>> read_float_rows(const PyValue& M) {
  // Rows may differ in length here; the sum and the scaling work row by row and need no common
  // width.
  if (!M.is(Kind::List)) return std::nullopt;
  std::vector<std::vector<double>> rows;
  rows.reserve(M.as_list().size());
  for (const PyValue& row : M.as_list()) {
    std::optional<std::vector<double>> values = read_float_list(row);
    if (!values) return std::nullopt;
    rows.push_back(std::move(*values));
  }
  return rows;
}

// A list of rows of floats, every row `width` long, its entries row by row.
struct FlatRows {
  std::size_t count = 0;
  std::vector<double> entries;
};

// The width check on each row is what makes the flat index i * width + j valid for the kernel. A
// width of 0 is accepted and gives no entries.
std::optional<FlatRows> flat_rows_of_width(const PyValue& M, std::size_t width) {
  if (!M.is(Kind::List)) return std::nullopt;
  FlatRows rows{M.as_list().size(), {}};
  rows.entries.reserve(rows.count * width);
  for (const PyValue& row : M.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != width) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Kind::Float)) return std::nullopt;
      rows.entries.push_back(x.as_float());
    }
  }
  return rows;
}

}  // namespace

std::optional<PyValue> mat_mul_on_doubles(const PyValue& A, const PyValue& B) {
  // The width p is read from B's first row, so that row must be known to exist and be a list
  // first.
  if (!B.is(Kind::List) || B.as_list().empty() || !B.as_list()[0].is(Kind::List)) return std::nullopt;
  const std::size_t m = B.as_list().size();
  const std::size_t p = B.as_list()[0].as_list().size();
  const std::optional<FlatRows> a = flat_rows_of_width(A, m);
  const std::optional<FlatRows> b = flat_rows_of_width(B, p);
  // An empty A is refused because its first entry is read below. B is not empty, so m is at least
  // 1 and one row of A is enough to supply that entry.
  if (!a || a->count == 0 || !b) return std::nullopt;
  // Each entry: 0 * A[0][0] to start, then a product and a sum per term.
  if (!rt::charge_steps_within_limit(a->count * p * (1 + 2 * static_cast<std::uint64_t>(m))))
    return std::nullopt;
  std::vector<double> product(a->count * p);
  // The start value is a product, not a literal zero: it is -0.0 when A's first entry is negative
  // and NaN when it is infinite, and both can show in the result.
  product_into({a->entries.data(), a->count, m}, {b->entries.data(), m, p}, 0.0 * a->entries[0],
               product.data());
  ValueList rows;
  rows.reserve(a->count);
  for (std::size_t i = 0; i < a->count; ++i) {
    ValueList row;
    row.reserve(p);
    for (std::size_t j = 0; j < p; ++j) row.push_back(PyValue::from_float(product[i * p + j]));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

std::optional<PyValue> mat_add_on_doubles(const PyValue& X, const PyValue& Y) {
  const std::optional<std::vector<std::vector<double>>> x = read_float_rows(X);
  const std::optional<std::vector<std::vector<double>>> y = read_float_rows(Y);
  if (!x || !y) return std::nullopt;
  // Extra rows, and extra entries within a row, are dropped: a row of 3 plus a row of 2 gives 2
  // entries and charges 2 steps.
  std::vector<std::vector<double>> sum(std::min(x->size(), y->size()));
  std::uint64_t steps = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    const std::size_t width = std::min((*x)[i].size(), (*y)[i].size());
    sum[i].resize(width);
    for (std::size_t j = 0; j < width; ++j) sum[i][j] = (*x)[i][j] + (*y)[i][j];
    steps += width;
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return float_rows(sum);
}

std::optional<PyValue> mat_scale_on_doubles(const PyValue& M, const PyValue& c) {
  std::optional<std::vector<std::vector<double>>> rows = read_float_rows(M);
  if (!rows || !c.is(Kind::Float)) return std::nullopt;
  std::uint64_t steps = 0;
  for (std::vector<double>& row : *rows) {
    // Works in place on the copy read from M, so the caller's matrix stays unchanged even if the
    // charge is then refused.
    for (double& x : row) x = c.as_float() * x;
    steps += row.size();
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return float_rows(*rows);
}

std::optional<PyValue> vec_dot_on_doubles(const PyValue& x, const PyValue& y) {
  const std::optional<std::vector<double>> a = read_float_list(x);
  const std::optional<std::vector<double>> b = read_float_list(y);
  if (!a || !b) return std::nullopt;
  const std::size_t count = std::min(a->size(), b->size());
  // sum() of no terms is the int 0; of floats, the compensated sum from 0.0.
  if (count == 0) return std::nullopt;
  std::uint64_t steps = 0;
  // The sum is already formed when the charge is tried; on refusal it is simply discarded.
  const double dot = float_dot(a->data(), b->data(), count, steps);
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return PyValue::from_float(dot);
}

std::optional<PyValue> to_fractions_on_doubles(const PyValue& M) {
  if (!M.is(Kind::List) || M.as_list().empty()) return std::nullopt;
  // The first item alone decides between vector and matrix. A list that mixes numbers and rows
  // then fails in exact_values, whichever comes first.
  if (!M.as_list()[0].is(Kind::List)) return exact_values(M);
  ValueList rows;
  rows.reserve(M.as_list().size());
  for (const PyValue& row : M.as_list()) {
    std::optional<PyValue> fractions = exact_values(row);
    if (!fractions) return std::nullopt;
    rows.push_back(std::move(*fractions));
  }
  return rt::make_list(std::move(rows));
}

}  // namespace ob::control
