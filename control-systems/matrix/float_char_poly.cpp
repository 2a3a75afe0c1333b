/*
 * Runs the Faddeev-LeVerrier recurrence on doubles, returning the coefficients, leading one first,
 * with the matrix of each round. Steps are tallied locally and charged once at the end.
 */
#include "matrix/float_char_poly.h"

#include <cstdint>
#include <utility>

#include "matrix/float_square.h"
#include "runtime/work_meter.h"

namespace ob::control {

std::optional<rt::PyValue> char_poly_on_doubles(const rt::PyValue& A_value) {
  const std::optional<FloatSquare> A = read_float_square(A_value);
  if (!A) return std::nullopt;
  const std::size_t n = A->n;
  // one = 1 + 0 * A[0][0], then the identity and the zero matrix made from it.
  const double one = 1.0 + 0.0 * A->entries[0];
  std::uint64_t steps = 2;
  const FloatSquare I = float_scaled_identity(n, one, steps);
  // Starting from zero makes the first round's M the identity scaled by one.
  FloatSquare M{n, std::vector<double>(n * n, 0.0 * one)};
  steps += n * n;
  rt::ValueList coefficients{rt::PyValue::from_float(one)};
  rt::ValueList matrices;
  double c = one;
  for (std::size_t k = 1; k <= n; ++k) {
    M = float_sum(float_product(*A, M, steps), float_scaled(I, c, steps), steps);
    matrices.push_back(float_square_value(M));
    const double t = float_trace(float_product(*A, M, steps));
    // For diag(2, 3), round 1 has trace 5 and c = -5; round 2 has M = diag(-3, -2), trace -12 and
    // c = 6, giving 1, -5, 6.
    c = -t / static_cast<double>(k);
    steps += 1;
    coefficients.push_back(rt::PyValue::from_float(c));
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return rt::make_tuple({rt::make_list(std::move(coefficients)), rt::make_list(std::move(matrices))});
}

}  // namespace ob::control
