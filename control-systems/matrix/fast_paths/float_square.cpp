/*
 * Holds the double kernels shared by the float fast paths: readers from runtime lists to flat
 * row-by-row storage, the way back, and the arithmetic between. The arithmetic adds its step count
 * to a counter the caller passes and never touches the work meter, so the caller must charge the
 * total. Matrix products use plain running sums, while dot products and traces use compensated
 * ones; swapping either would change the last bits.
 */
#include "matrix/fast_paths/float_square.h"

#include <cmath>
#include <utility>

#include "runtime/compensated_sum.h"

namespace ob::control {

using rt::Kind;
using rt::PyValue;
using rt::ValueList;

std::optional<std::vector<double>> read_float_list(const PyValue& list) {
  if (!list.is(Kind::List)) return std::nullopt;
  std::vector<double> values;
  values.reserve(list.as_list().size());
  for (const PyValue& item : list.as_list()) {
    if (!item.is(Kind::Float)) return std::nullopt;
    values.push_back(item.as_float());
  }
  return values;
}

// Refusing the empty matrix here lets later code read entries[0] without a check.
std::optional<FloatSquare> read_float_square(const PyValue& M) {
  if (!M.is(Kind::List) || M.as_list().empty()) return std::nullopt;
  FloatSquare square{M.as_list().size(), {}};
  square.entries.reserve(square.n * square.n);
  for (const PyValue& row : M.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != square.n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Kind::Float)) return std::nullopt;
      square.entries.push_back(x.as_float());
    }
  }
  return square;
}

PyValue float_square_value(const FloatSquare& M) {
  ValueList rows;
  rows.reserve(M.n);
  for (std::size_t i = 0; i < M.n; ++i) {
    ValueList row;
    row.reserve(M.n);
    for (std::size_t j = 0; j < M.n; ++j) row.push_back(PyValue::from_float(M.at(i, j)));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

FloatSquare float_scaled_identity(std::size_t n, double c, std::uint64_t& steps) {
  // Off the diagonal the zero is formed as 0.0 * c, so it is -0.0 for c = -5 and NaN for an
  // infinite c.
  FloatSquare I{n, std::vector<double>(n * n, 0.0 * c)};
  for (std::size_t i = 0; i < n; ++i) I.at(i, i) = c;
  // Only the off-diagonal products count: 6 steps for n = 3.
  steps += n * n - n;
  return I;
}

namespace {

// Entries (i, j) to (i, j + width - 1) of the product, each sum in increasing k: the sums are
// independent, so the processor adds them side by side instead of waiting on one at a time.
template <std::size_t width>
void product_entries(const RowMajor& X, const RowMajor& Y, std::size_t i, std::size_t j, double start,
                     double* out) {
  // Totals stay local until every k is done, so each output entry is written once.
  double total[width];
  for (double& t : total) t = start;
  for (std::size_t k = 0; k < X.cols; ++k) {
    const double x = X.entries[i * X.cols + k];
    for (std::size_t w = 0; w < width; ++w) total[w] = total[w] + x * Y.entries[k * Y.cols + j + w];
  }
  for (std::size_t w = 0; w < width; ++w) out[i * Y.cols + j + w] = total[w];
}

}  // namespace

// Needs X.cols equal to Y.rows, and an output that overlaps neither operand, since entries are
// written while later ones still read both.
void product_into(const RowMajor& X, const RowMajor& Y, double start, double* out) {
  constexpr std::size_t kWidth = 4;
  for (std::size_t i = 0; i < X.rows; ++i) {
    std::size_t j = 0;
    // With 7 columns, one block covers 0 to 3 and the single-column loop covers 4 to 6. Both add
    // in the same order, so the split does not affect the bits.
    for (; j + kWidth <= Y.cols; j += kWidth) product_entries<kWidth>(X, Y, i, j, start, out);
    for (; j < Y.cols; ++j) product_entries<1>(X, Y, i, j, start, out);
  }
}

FloatSquare float_product(const FloatSquare& X, const FloatSquare& Y, std::uint64_t& steps) {
  const std::size_t n = X.n;
  FloatSquare P{n, std::vector<double>(n * n)};
  // Both operands must have the same order n, at least 1.
  product_into({X.entries.data(), n, n}, {Y.entries.data(), n, n}, 0.0 * X.entries[0], P.entries.data());
  // One step for each entry's start value and two per term: 20 for n = 2.
  steps += n * n * (1 + 2 * n);
  return P;
}

FloatSquare float_scaled(const FloatSquare& M, double c, std::uint64_t& steps) {
  FloatSquare S = M;
  for (double& x : S.entries) x = c * x;
  steps += S.entries.size();
  return S;
}

FloatSquare float_sum(const FloatSquare& X, const FloatSquare& Y, std::uint64_t& steps) {
  FloatSquare S = X;
  for (std::size_t k = 0; k < S.entries.size(); ++k) S.entries[k] = X.entries[k] + Y.entries[k];
  steps += S.entries.size();
  return S;
}

double float_dot(const double* x, const double* y, std::size_t count, std::uint64_t& steps) {
  rt::CompensatedSum sum(0.0);
  for (std::size_t k = 0; k < count; ++k) sum.add(x[k] * y[k]);
  steps += count;
  return sum.total();
}

// Unlike the other arithmetic here, this takes no counter, so its additions go uncounted.
double float_trace(const FloatSquare& M) {
  rt::CompensatedSum sum(0.0);
  for (std::size_t i = 0; i < M.n; ++i) sum.add(M.at(i, i));
  return sum.total();
}

}  // namespace ob::control
