#pragma once
// Square matrices of doubles for the fast paths that keep a whole computation on doubles (the
// matrix exponential, the characteristic polynomial): the runtime-value matrix routines
// (matrix_ops.cpp) rewritten with the same operations in the same order, so the same bits, each
// adding the work steps the runtime routine would take to a count that the caller charges at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

struct FloatSquare {
  std::size_t n = 0;
  std::vector<double> entries;  // row by row

  double& at(std::size_t i, std::size_t j) { return entries[i * n + j]; }
  double at(std::size_t i, std::size_t j) const { return entries[i * n + j]; }
};

// A matrix of doubles row by row, seen in place.
struct RowMajor {
  const double* entries;
  std::size_t rows;
  std::size_t cols;
};

// The floats of a list; nothing when it is no list or an item is of another kind.
std::optional<std::vector<double>> read_float_list(const rt::PyValue& list);
// The entries of M when it is a non-empty list of n lists of n floats.
std::optional<FloatSquare> read_float_square(const rt::PyValue& M);
rt::PyValue float_square_value(const FloatSquare& M);

// scaled_identity(n, c): c on the diagonal, 0 * c elsewhere.
FloatSquare float_scaled_identity(std::size_t n, double c, std::uint64_t& steps);
// X Y into out (X.rows x Y.cols, row by row; X.cols == Y.rows): each entry from start, then a
// product and a sum per term in increasing k, as mat_mul forms it.
void product_into(const RowMajor& X, const RowMajor& Y, double start, double* out);
// mat_mul(X, Y): each entry from 0 * X[0][0], a product and a sum per term.
FloatSquare float_product(const FloatSquare& X, const FloatSquare& Y, std::uint64_t& steps);
// mat_scale(M, c): c * x.
FloatSquare float_scaled(const FloatSquare& M, double c, std::uint64_t& steps);
// mat_add(X, Y): x + y.
FloatSquare float_sum(const FloatSquare& X, const FloatSquare& Y, std::uint64_t& steps);
// vec_dot(x, y) of count >= 1 floats: the compensated sum of the products from 0.0, as sum()
// takes floats (count steps, one per product, as the runtime's vec_dot charges).
double float_dot(const double* x, const double* y, std::size_t count, std::uint64_t& steps);
// mat_trace(M): the compensated sum of the diagonal from 0.0, as sum() takes floats.
double float_trace(const FloatSquare& M);

}  // namespace ob::control
