/*
 * Runs the Faddeev-LeVerrier recursion on doubles and wraps its results as runtime values. The
 * recursion only counts its steps; the wrapper charges them once at the end, so a refusal leaves
 * nothing half charged.
 */
#include "matrix/fast_paths/float_char_poly.h"

#include <cstdint>
#include <utility>

#include "runtime/work_meter.h"

namespace ob::control {

FloatCharPoly float_char_poly(const FloatSquare& A, std::uint64_t& steps) {
  // Not simply 1.0: an infinite or NaN first entry makes this NaN, which then spreads through the
  // recursion.
  const std::size_t n = A.n;
  // one = 1 + 0 * A[0][0], then the identity and the zero matrix made from it.
  const double one = 1.0 + 0.0 * A.entries[0];
  steps += 2;
  const FloatSquare I = float_scaled_identity(n, one, steps);
  FloatSquare M{n, std::vector<double>(n * n, 0.0 * one)};
  steps += n * n;
  FloatCharPoly recursion{{one}, {}};
  double c = one;
  for (std::size_t k = 1; k <= n; ++k) {
    // M starts as zero, so the first pass yields the identity. For rows (1, 2) and (3, 4), c goes
    // 1, -5, -2.
    M = float_sum(float_product(A, M, steps), float_scaled(I, c, steps), steps);
    recursion.matrices.push_back(M);
    const double t = float_trace(float_product(A, M, steps));
    c = -t / static_cast<double>(k);
    steps += 1;
    recursion.coefficients.push_back(c);
  }
  return recursion;
}

std::optional<rt::PyValue> char_poly_on_doubles(const rt::PyValue& A_value) {
  const std::optional<FloatSquare> A = read_float_square(A_value);
  if (!A) return std::nullopt;
  std::uint64_t steps = 0;
  const FloatCharPoly recursion = float_char_poly(*A, steps);
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  rt::ValueList coefficients;
  for (double c : recursion.coefficients) coefficients.push_back(rt::PyValue::from_float(c));
  rt::ValueList matrices;
  for (const FloatSquare& M : recursion.matrices) matrices.push_back(float_square_value(M));
  return rt::make_tuple({rt::make_list(std::move(coefficients)), rt::make_list(std::move(matrices))});
}

}  // namespace ob::control
