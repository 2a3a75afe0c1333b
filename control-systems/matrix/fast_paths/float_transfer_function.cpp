/*
 * Computes a transfer function's numerator and denominator from plain doubles: the recursion on A
 * gives the denominator and one matrix per pass, which B, C and D turn into the next numerator
 * coefficient. Work is tallied in a local count and charged once at the end.
 */
#include "matrix/fast_paths/float_transfer_function.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/fast_paths/float_char_poly.h"
#include "matrix/fast_paths/float_square.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

// D as the runtime multiplies it with a float: a float, or an int it converts exactly.
std::optional<double> feedthrough(const PyValue& D) {
  // Past 2^53 neighbouring ints can share a double: 2^53 + 1 would round to 2^53.
  constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
  if (D.is(Kind::Float)) return D.as_float();
  if (D.is(Kind::Int) && std::llabs(D.as_int()) <= kExactInDouble) return static_cast<double>(D.as_int());
  return std::nullopt;
}

}  // namespace

std::optional<TransferFunction> ss_to_tf_on_doubles(const StateSpace& model) {
  const std::optional<FloatSquare> A = read_float_square(model.A);
  const std::optional<std::vector<double>> B = read_float_list(model.B);
  const std::optional<std::vector<double>> C = read_float_list(model.C);
  const std::optional<double> D = feedthrough(model.D);
  // float_dot takes bare pointers and a count, so B and C must hold n entries before the loop
  // reads them.
  if (!A || !B || !C || !D || B->size() != A->n || C->size() != A->n) return std::nullopt;
  const std::size_t n = A->n;
  std::uint64_t steps = 0;
  const FloatCharPoly recursion = float_char_poly(*A, steps);
  const std::vector<double>& den = recursion.coefficients;
  // num[0] = D * den[0]; num[k + 1] = C . (M_k B) + D * den[k + 1].
  std::vector<double> num{*D * den[0]};
  steps += 1;
  std::vector<double> v(n);
  for (std::size_t k = 0; k < n; ++k) {
    const FloatSquare& M = recursion.matrices[k];
    for (std::size_t i = 0; i < n; ++i) v[i] = float_dot(&M.entries[i * n], B->data(), n, steps);
    const double s = float_dot(C->data(), v.data(), n, steps);
    const double Dd = *D * den[k + 1];
    num.push_back(s + Dd);
    // One product and one sum; with n = 2 a pass adds 4 + 2 + 2 = 8 steps.
    steps += 2;
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return TransferFunction{float_list(num), float_list(den)};
}

}  // namespace ob::control
