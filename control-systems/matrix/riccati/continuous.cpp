/*
 * Reads and checks an LQR problem, and hands a continuous Riccati equation to the shared solver
 * once the pair (A, B) passes the controllability check. Each check returns at its first refusal,
 * so later ones rely on earlier ones.
 */
#include "matrix/riccati/continuous.h"

#include "framework/input_checks.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati/solve.h"
#include "matrix/value_access.h"

namespace ob::control {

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
  // Definiteness is decided on fractions equal to the entries read, so no rounding can tip a
  // nearly singular Q either way; the problem returned still carries Q as read.
  OB_TRY(PyValue exact_Q, to_fraction_matrix(Q));
  OB_TRY(PyValue definite, is_positive_definite(exact_Q));
  OB_CHECK(require(definite, "Q must be positive definite"));
  OB_TRY(PyValue R, check_positive(R_in, "R"));
  return LqrProblem{A, B, Q, R};
}

rt::Result<RiccatiSolution> solve_care(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                                       LoopPoles loop) {
  OB_CHECK(require_controllable(A, B));
  return solve_riccati(A, B, Q, R, RiccatiForm::Continuous, loop);
}

}  // namespace ob::control
