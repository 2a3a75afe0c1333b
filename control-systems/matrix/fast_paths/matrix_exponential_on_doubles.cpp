#include "matrix/fast_paths/matrix_exponential_on_doubles.h"

#include <cmath>
#include <cstdint>

#include "matrix/fast_paths/float_square.h"
#include "runtime/power.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// As matrix_exponential.cpp: the most terms after the identity, and the smallest negligible term.
constexpr int kSeriesTerms = 29;
constexpr double kNegligibleTerm = 1e-18;

// The halvings that bring a finite norm to 0.5 or below: a comparison and a division each, and
// the last comparison.
int halvings(double norm, std::uint64_t& steps) {
  int s = 0;
  while (0.5 < norm) {
    norm = norm / 2.0;
    ++s;
    steps += 2;
  }
  steps += 1;
  return s;
}

FloatSquare taylor_sum(const FloatSquare& Ms, std::uint64_t& steps) {
  FloatSquare E = float_scaled_identity(Ms.n, 1.0, steps);
  FloatSquare T = float_scaled_identity(Ms.n, 1.0, steps);
  for (int k = 1; k <= kSeriesTerms; ++k) {
    const FloatSquare TMs = float_product(T, Ms, steps);
    const double reciprocal = 1.0 / static_cast<double>(k);
    T = float_scaled(TMs, reciprocal, steps);
    E = float_sum(E, T, steps);
    const double term_norm = float_norm_inf(T, steps);
    const double limit = kNegligibleTerm * float_norm_inf(E, steps);
    steps += 3;  // the reciprocal, the limit's product and the comparison
    if (term_norm <= limit) break;
  }
  return E;
}

}  // namespace

std::optional<rt::PyValue> matrix_exp_on_doubles(const rt::PyValue& M) {
  const std::optional<FloatSquare> A = read_float_square(M);
  if (!A) return std::nullopt;
  std::uint64_t steps = 0;
  const double norm = float_norm_inf(*A, steps);
  if (std::isinf(norm)) return std::nullopt;
  const int s = halvings(norm, steps);
  const rt::PyResult power = rt::value_pow(rt::PyValue::from_float(2.0), rt::PyValue::from_int(s));
  if (!power.ok()) return std::nullopt;
  const double scale = 1.0 / power.value().as_float();
  steps += 1;
  FloatSquare E = taylor_sum(float_scaled(*A, scale, steps), steps);
  for (int k = 0; k < s; ++k) E = float_product(E, E, steps);
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return float_square_value(E);
}

}  // namespace ob::control
