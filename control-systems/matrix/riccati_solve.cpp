#include "matrix/riccati_solve.h"

#include <optional>
#include <string>
#include <utility>

#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati_doubling.h"
#include "matrix/riccati_newton.h"
#include "matrix/riccati_solution_check.h"
#include "matrix/value_access.h"
#include "runtime/compare.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

// The answer is shown to 12 significant digits: a solution whose first-order distance from the
// exact one is larger than this share of its size could show a wrong digit.
constexpr double kShownError = 1e-12;

// The refusal of a solution whose error bound is past the digits shown.
rt::PyError unsettled() {
  return riccati_unsolved("the iteration did not settle");
}

}  // namespace

rt::PyError riccati_unsolved(std::string_view reason) {
  std::string message = "the Riccati equation could not be solved for these matrices";
  if (!reason.empty()) message.append(": ").append(reason);
  return rt::PyError::value(std::move(message));
}

rt::Status require_controllable(const PyValue& A, const PyValue& B) {
  OB_TRY(PyValue n, rt::builtin_len(A));
  OB_TRY(PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(PyValue exact_B, to_fraction_matrix(B));
  OB_TRY(PyValue Wc, ctrb_matrix(exact_A, exact_B));
  OB_TRY(PyValue rank, matrix_rank(Wc));
  if (!rt::value_eq(rank, n)) return rt::PyError::value("(A, B) must be controllable");
  return rt::Ok{};
}

rt::Result<RiccatiSolution> solve_riccati(const PyValue& A, const PyValue& B, const PyValue& Q,
                                          const PyValue& R, RiccatiForm form) {
  OB_TRY(const RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  std::optional<QuadMatrix> start = doubling_riccati_solution(o, form);
  if (!start) return riccati_unsolved();
  const NewtonSolution newton = newton_riccati_solution(o, std::move(*start), form);
  const RiccatiSolution solution{float_rows(newton.P), float_list(newton.K), float_list(newton.update_gain),
                                 newton.update_gain_error};
  OB_CHECK(form == RiccatiForm::Continuous ? check_care_solution(A, B, Q, R, solution)
                                           : check_dare_solution(A, B, Q, R, solution));
  // K is shown to as many digits as P, and for a nearly uncontrollable pair it can be off in
  // them while P is not: each is held to its own bound.
  if (!(newton.error <= kShownError && newton.gain_error <= kShownError)) return unsettled();
  return solution;
}

rt::Result<PyValue> shown_update_gain(const RiccatiSolution& solution) {
  if (!(solution.update_gain_error <= kShownError)) return unsettled();
  return solution.update_gain;
}

}  // namespace ob::control
