/*
 * Newton's iteration for the continuous Riccati equation: a stabilising gain gives a Lyapunov
 * equation for P, and P gives the next gain. solve_care requires a controllable pair, places poles
 * left of A's spectrum for the start gain and runs the shared loop. A loop that ends in a Riccati
 * refusal is run again from Bass's gain, and after that the Schur fallback has its turn. The
 * operand check stands apart and solves nothing; it yields the A, B, Q and R that a solve takes.
 */
#include "matrix/riccati_continuous.h"

#include <utility>

#include "framework/input_checks.h"
#include "matrix/exact_elimination.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati_bass_start.h"
#include "matrix/riccati_fallback.h"
#include "matrix/riccati_iteration.h"
#include "matrix/riccati_solution_check.h"
#include "matrix/value_access.h"
#include "numerics/coefficients.h"
#include "runtime/arithmetic.h"
#include "runtime/math_module.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The loop's limit for one start gain; iterate_riccati runs one more step after the loop, so a
// start costs at most 201 steps.
constexpr std::int64_t kNewtonSteps = 200;

// (s + c0)(s + c0 + 1)...(s + c0 + n - 1), c0 = float(ceil(1.0 + |A|_inf)): real poles to the
// left of every eigenvalue of A.
PyResult target_polynomial(const PyValue& A, std::int64_t n) {
  // No eigenvalue exceeds |A|_inf in modulus, so each root lies at least 1 to the left of the
  // spectrum. For A = [[0, 1], [-2, -3]] the norm is 5, c0 = 6.0 and the result is (s + 6)(s + 7),
  // held as [1, 13, 42] with the leading coefficient first.
  OB_TRY(PyValue m, matrix_norm_inf(A));
  OB_TRY(PyValue bound, rt::value_add(float_value(1.0), m));
  OB_TRY(PyValue ceiling, rt::math_call("ceil", bound));
  OB_TRY(PyValue c0, rt::builtin_float(ceiling));
  PyValue alpha = rt::make_list({float_value(1.0)});
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue root, rt::value_add(c0, int_value(i)));
    OB_TRY(alpha, coef_mul(alpha, rt::make_list({float_value(1.0), root})));
  }
  return alpha;
}

// K = B^T P / R.
PyResult newton_gain(const PyValue&, const PyValue& B, const PyValue& R, const PyValue& P, std::int64_t n) {
  // A is not needed here, but the loop calls the gain of either form with the same arguments.
  ValueList gain;
  for (std::int64_t j = 0; j < n; ++j) {
    OB_TRY(PyValue btp, sum_over(n, [&](std::int64_t i) -> PyResult {
             OB_TRY(PyValue b, item(B, i));
             OB_TRY(PyValue p, entry(P, i, j));
             return rt::value_mul(b, p);
           }));
    OB_TRY(PyValue k, rt::value_truediv(btp, R));
    gain.push_back(std::move(k));
  }
  return rt::make_list(std::move(gain));
}

rt::Result<RiccatiSolution> newton_solve(const PyValue& A, const PyValue& B, const PyValue& Q,
                                         const PyValue& R, const PyValue& K) {
  // The 0 lets the very first step end the loop if its gain has already settled.
  return iterate_riccati(A, B, Q, R, K, {RiccatiForm::Continuous, solve_lyapunov, newton_gain},
                         {kNewtonSteps, 0}, check_care_solution);
}

// A huge Ackermann gain (a poorly controllable pair) can lose the stabilising solution to
// rounding; Bass's smaller stabilising gain is tried before the solve is refused.
rt::Result<RiccatiSolution> newton_solve_with_restart(const PyValue& A, const PyValue& B, const PyValue& Q,
                                                      const PyValue& R, const PyValue& K) {
  rt::Result<RiccatiSolution> solution = newton_solve(A, B, Q, R, K);
  // Only a Riccati refusal earns a second start; other errors would not be cured by a new gain.
  if (solution.ok() || !is_riccati_unsolved(solution.error())) return solution;
  PyResult bass_gain = bass_start_gain(A, B);
  // The first refusal is kept when Bass's gain or its run fails: with_schur_fallback acts on
  // Riccati refusals only, and another error would shut it out.
  if (!bass_gain.ok()) return solution;
  rt::Result<RiccatiSolution> retried = newton_solve(A, B, Q, R, bass_gain.value());
  return retried.ok() ? retried : solution;
}

}  // namespace

rt::Result<LqrProblem> check_lqr_weights(const PyValue& A_in, const PyValue& B_in, const PyValue& Q_in,
                                         const PyValue& R_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  const PyValue A = read.A;
  const PyValue B = read.B;
  OB_TRY(PyValue Q, read_matrix(Q_in, "Q", 6));
  OB_TRY(std::int64_t q_rows, length(Q));
  OB_TRY(std::int64_t n, length(A));
  OB_CHECK(require(q_rows == n, "Q must be n x n"));
  OB_CHECK(check_symmetric(Q, "Q"));
  // Definiteness is decided on exact fractions, so rounding cannot tip a nearly singular Q either
  // way. The Q returned is the one read, not this copy.
  OB_TRY(PyValue exact_Q, to_fraction_matrix(Q));
  OB_TRY(PyValue definite, is_positive_definite(exact_Q));
  OB_CHECK(require(definite, "Q must be positive definite"));
  OB_TRY(PyValue R, check_positive(R_in, "R"));
  return LqrProblem{A, B, Q, R};
}

rt::Result<RiccatiSolution> solve_care(const PyValue& A, const PyValue& B, const PyValue& Q,
                                       const PyValue& R) {
  OB_TRY(std::int64_t n, length(A));
  // Ackermann's formula inverts the controllability matrix, so this test must come before the
  // start gain.
  OB_CHECK(require_controllable(A, B));
  OB_TRY(PyValue alpha, target_polynomial(A, n));
  OB_TRY(PyValue K, float_start_gain(A, B, alpha));
  return with_schur_fallback(newton_solve_with_restart(A, B, Q, R, K), A, B, Q, R, RiccatiForm::Continuous,
                             check_care_solution);
}

}  // namespace ob::control
