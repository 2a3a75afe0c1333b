/*
 * Hewer's iteration for the discrete Riccati equation, started from the gain that puts every
 * closed-loop pole at the origin. Each pass solves a discrete Lyapunov equation for P under the
 * current gain and derives the next gain from P. The loop's result then goes through two wrappers:
 * an answer is corrected on its residual, while a Riccati refusal goes on to the Schur solve.
 */
#include "matrix/riccati_discrete.h"

#include <utility>

#include "matrix/lyapunov.h"
#include "matrix/riccati_fallback.h"
#include "matrix/riccati_iteration.h"
#include "matrix/riccati_solution_check.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"

namespace ob::control {
namespace {

// With the first pass barred from stopping, the loop makes 2 to 201 passes unless one fails, and
// iterate_riccati adds a final one.
constexpr std::int64_t kHewerSteps = 201;

// [1.0] + [0.0] * n: z^n, every pole at the origin.
PyResult deadbeat_polynomial(std::int64_t n) {
  OB_TRY(PyValue zeros, rt::value_mul(rt::make_list({float_value(0.0)}), int_value(n)));
  return rt::value_add(rt::make_list({float_value(1.0)}), zeros);
}

// K = (P B)^T A / (R + B^T P B).
PyResult hewer_gain(const PyValue& A, const PyValue& B, const PyValue& R, const PyValue& P, std::int64_t n) {
  // v = P B is formed once and serves both the divisor and the numerator.
  ValueList v;
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue vi, sum_over(n, [&](std::int64_t j) -> PyResult {
             OB_TRY(PyValue p, entry(P, i, j));
             OB_TRY(PyValue b, item(B, j));
             return rt::value_mul(p, b);
           }));
    v.push_back(std::move(vi));
  }
  OB_TRY(PyValue btpb, sum_over(n, [&](std::int64_t j) -> PyResult {
           OB_TRY(PyValue b, item(B, j));
           return rt::value_mul(b, v[static_cast<std::size_t>(j)]);
         }));
  // For A = 2, B = R = 1 and P = 4, v = 4, s = 1 + 4 = 5 and K = 4 * 2 / 5 = 1.6, which leaves the
  // pole at 2 - 1.6 = 0.4.
  OB_TRY(PyValue s, rt::value_add(R, btpb));
  ValueList gain;
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue vta, sum_over(n, [&](std::int64_t j) -> PyResult {
             OB_TRY(PyValue a, entry(A, j, i));
             return rt::value_mul(v[static_cast<std::size_t>(j)], a);
           }));
    OB_TRY(PyValue k, rt::value_truediv(vta, s));
    gain.push_back(std::move(k));
  }
  return rt::make_list(std::move(gain));
}

}  // namespace

rt::Result<RiccatiSolution> solve_dare(const PyValue& A, const PyValue& B, const PyValue& Q,
                                       const PyValue& R) {
  OB_TRY(std::int64_t n, length(A));
  OB_CHECK(require_controllable(A, B));
  OB_TRY(PyValue alpha, deadbeat_polynomial(n));
  OB_TRY(PyValue K, float_start_gain(A, B, alpha));
  // The first step never ends the loop: the deadbeat gain may look settled at once.
  rt::Result<RiccatiSolution> solution =
      iterate_riccati(A, B, Q, R, K, {RiccatiForm::Discrete, solve_discrete_lyapunov, hewer_gain},
                      {kHewerSteps, 1}, check_dare_solution);
  rt::Result<RiccatiSolution> refined =
      with_refinement(std::move(solution), A, B, Q, R, RiccatiForm::Discrete, check_dare_solution);
  // The order of the wrappers does no work twice: refinement passes a refusal through untouched,
  // and the fallback passes an answer through.
  return with_schur_fallback(std::move(refined), A, B, Q, R, RiccatiForm::Discrete, check_dare_solution);
}

}  // namespace ob::control
