/*
 * Runs one Riccati iteration step on plain doubles. The operands are first checked and copied out
 * of runtime values; the closed loop and the weight built from them feed a Lyapunov solve, whose
 * symmetrized solution P gives the new gain. Each stage adds its work to one shared step count,
 * which is charged once at the end. Any stage that cannot go on returns nothing, and that ends the
 * whole step.
 */
#include "matrix/fast_paths/riccati_step_on_doubles.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/fast_paths/typed_kronecker_system.h"
#include "runtime/compensated_sum.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::ValueList;

// A float, or an int as the runtime's arithmetic reads it beside a float.
std::optional<double> number(const PyValue& x) {
  if (x.is(Kind::Float)) return x.as_float();
  if (x.is_small_int()) return static_cast<double>(x.as_int());
  return std::nullopt;
}

std::optional<Vector> numbers(const PyValue& v, std::size_t n) {
  if (!v.is(Kind::List) || v.as_list().size() != n) return std::nullopt;
  Vector out;
  out.reserve(n);
  for (const PyValue& x : v.as_list()) {
    const std::optional<double> value = number(x);
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

std::optional<Matrix> square(const PyValue& M, std::size_t n) {
  if (!M.is(Kind::List) || M.as_list().size() != n) return std::nullopt;
  Matrix out;
  out.reserve(n);
  for (const PyValue& row : M.as_list()) {
    std::optional<Vector> values = numbers(row, n);
    if (!values) return std::nullopt;
    out.push_back(std::move(*values));
  }
  return out;
}

// Operands after the shape check: A and Q are n x n, B and K have length n, and n is at least 1,
// so the later loops index without checking again.
struct StepOperands {
  Matrix A, Q;
  Vector B, K;
  double R;
};

std::optional<StepOperands> step_operands(const PyValue& A, const PyValue& B, const PyValue& Q,
                                          const PyValue& R, const PyValue& K) {
  if (!A.is(Kind::List) || A.as_list().empty()) return std::nullopt;
  const std::size_t n = A.as_list().size();
  std::optional<Matrix> a = square(A, n);
  std::optional<Matrix> q = square(Q, n);
  std::optional<Vector> b = numbers(B, n);
  std::optional<Vector> k = numbers(K, n);
  const std::optional<double> r = number(R);
  if (!a || !q || !b || !k || !r) return std::nullopt;
  return StepOperands{std::move(*a), std::move(*q), std::move(*b), std::move(*k), *r};
}

// A - B K: a - b * k, two steps an entry.
Matrix closed_loop(const StepOperands& o, std::uint64_t& steps) {
  const std::size_t n = o.A.size();
  Matrix Acl = o.A;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Acl[i][j] = o.A[i][j] - o.B[i] * o.K[j];
  steps += 2 * n * n;
  return Acl;
}

// Q[i][j] + (R * K[i]) * K[j], three steps an entry.
Matrix step_weight(const StepOperands& o, std::uint64_t& steps) {
  const std::size_t n = o.A.size();
  Matrix M = o.Q;
  // R * K[i] is formed before the factor K[j]; grouping it as R * (K[i] * K[j]) could round
  // differently and change the last bits.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) M[i][j] = o.Q[i][j] + o.R * o.K[i] * o.K[j];
  steps += 3 * n * n;
  return M;
}

// (X + X^T) / 2 of the solution vector, two steps an entry.
Matrix symmetric_part(const Vector& x, std::size_t n, std::uint64_t& steps) {
  // The solution vector holds X row by row. For n = 2, P[0][1] and P[1][0] both come from x[1] and
  // x[2], so P is exactly symmetric.
  Matrix P(n, Vector(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) P[i][j] = (x[i * n + j] + x[j * n + i]) / 2.0;
  steps += 2 * n * n;
  return P;
}

// sum() of n products: the compensated sum from 0.0, a step per product.
template <class Term>
double sum_of_products(std::size_t n, Term term, std::uint64_t& steps) {
  // A plain += loop would round differently from the runtime's sum().
  rt::CompensatedSum sum(0.0);
  for (std::size_t j = 0; j < n; ++j) sum.add(term(j));
  steps += n;
  return sum.total();
}

// K = B^T P / R.
std::optional<Vector> newton_gain(const StepOperands& o, const Matrix& P, std::uint64_t& steps) {
  const std::size_t n = P.size();
  // Tested before dividing, since a double division by zero would give an infinity or NaN instead
  // of stopping; the test catches -0.0 too.
  if (o.R == 0.0) return std::nullopt;
  Vector K(n);
  for (std::size_t j = 0; j < n; ++j) {
    K[j] = sum_of_products(
               n, [&](std::size_t i) { return o.B[i] * P[i][j]; }, steps) /
           o.R;
    steps += 1;
  }
  return K;
}

// K = (P B)^T A / (R + B^T P B).
std::optional<Vector> hewer_gain(const StepOperands& o, const Matrix& P, std::uint64_t& steps) {
  const std::size_t n = P.size();
  // v = P B serves both the divisor and the numerators, so its n sums are computed and counted
  // once. For n = 2 the whole gain counts 4 + 2 + 1 + 6 = 13 steps.
  Vector v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = sum_of_products(
        n, [&](std::size_t j) { return P[i][j] * o.B[j]; }, steps);
  const double s = o.R + sum_of_products(
                             n, [&](std::size_t j) { return o.B[j] * v[j]; }, steps);
  steps += 1;
  if (s == 0.0) return std::nullopt;
  Vector K(n);
  for (std::size_t i = 0; i < n; ++i) {
    K[i] = sum_of_products(
               n, [&](std::size_t j) { return v[j] * o.A[j][i]; }, steps) /
           s;
    steps += 1;
  }
  return K;
}

}  // namespace

std::optional<RiccatiSolution> riccati_step_on_doubles(const PyValue& A, const PyValue& B, const PyValue& Q,
                                                       const PyValue& R, const PyValue& K, RiccatiForm form) {
  const std::optional<StepOperands> o = step_operands(A, B, Q, R, K);
  if (!o) return std::nullopt;
  const std::size_t n = o->A.size();
  // Kept local so that an early return drops the count without charging it.
  std::uint64_t steps = 0;
  const Matrix Acl = closed_loop(*o, steps);
  const Matrix M = step_weight(*o, steps);
  const LyapunovForm lyapunov =
      form == RiccatiForm::Continuous ? LyapunovForm::Continuous : LyapunovForm::Discrete;
  const std::optional<Vector> x = float_kronecker_solution(Acl, M, lyapunov, steps);
  if (!x) return std::nullopt;
  const Matrix P = symmetric_part(*x, n, steps);
  const std::optional<Vector> gain =
      form == RiccatiForm::Continuous ? newton_gain(*o, P, steps) : hewer_gain(*o, P, steps);
  // The gain is tested first, so a zero divisor returns before the charge is tried; runtime lists
  // are built only after the charge succeeds.
  if (!gain || !rt::charge_steps_within_limit(steps)) return std::nullopt;
  return RiccatiSolution{float_rows(P), float_list(*gain)};
}

}  // namespace ob::control
