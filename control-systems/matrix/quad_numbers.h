#pragma once
// Quadruple precision as a number kind of the one Kronecker writer (kronecker_rows.h)
// and the one elimination (elimination.h), for the Riccati solver's own computations
// outside the runtime: nothing refuses, only an exactly zero pivot is singular, and no work step
// is counted.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/quad_arithmetic.h"
#include "numerics/wide_double.h"

namespace ob::control {

using QuadVector = std::vector<QuadFloat>;
using QuadMatrix = std::vector<QuadVector>;

// A change this far below its size is at the rounding of quadruple precision (2^-112 is 1.9e-34,
// a sum of a few hundred such roundings stays below it).
inline constexpr double kQuadRounding = 1e-31;

inline QuadMatrix quad_zeros(std::size_t n) {
  return QuadMatrix(n, QuadVector(n, QuadFloat(0)));
}

inline QuadMatrix quad_identity(std::size_t n) {
  QuadMatrix I = quad_zeros(n);
  for (std::size_t i = 0; i < n; ++i) I[i][i] = 1;
  return I;
}

struct QuadFloatNumbers {
  using Number = QuadFloat;
  static bool start_row(std::size_t n, QuadVector& row) {
    row.assign(n * n + 1, QuadFloat(0));
    return true;
  }
  static bool negate(Number& x) {
    x = -x;
    return true;
  }
  static bool add(Number& x, Number y) {
    x = quad_sum(x, y);
    return true;
  }
  static bool subtract_product(Number& x, Number y, Number z) {
    x = quad_minus_product(x, y, z);
    return true;
  }
  static bool magnitude_below(Number x, Number y) { return quad_magnitude_below(x, y); }
  std::uint64_t scale_steps(const QuadMatrix&, std::size_t) { return 0; }
  std::pair<bool, std::uint64_t> singular(Number pivot) const { return {pivot == 0, 0}; }
  static bool subtract_multiple(QuadVector& row, Number f, const QuadVector& pivot) {
    quad_subtract_multiple(row.data(), f, pivot.data(), row.size());
    return true;
  }
  static bool fits(Number) { return true; }
};

// X Y, each entry's products summed in order.
inline QuadMatrix quad_times(const QuadMatrix& X, const QuadMatrix& Y) {
  const std::size_t n = X.size();
  QuadMatrix Z = quad_zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) quad_add_multiple(Z[i].data(), X[i][k], Y[k].data(), n);
  return Z;
}

// The largest |entry|, as a double; NaN when an entry is NaN.
inline double largest_magnitude(const QuadMatrix& M) {
  double largest = 0.0;
  for (const QuadVector& row : M)
    for (QuadFloat x : row) {
      const double magnitude = std::fabs(static_cast<double>(x));
      if (std::isnan(magnitude)) return magnitude;
      largest = std::max(largest, magnitude);
    }
  return largest;
}

}  // namespace ob::control
