#include "matrix/riccati_iteration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/fast_paths/riccati_step_on_doubles.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// max over j of |Kn[j] - K[j]|.
PyResult gain_change(const PyValue& Kn, const PyValue& K) {
  OB_TRY(ValueList new_gain, items_of(Kn));
  ValueList changes;
  for (std::size_t j = 0; j < new_gain.size(); ++j) {
    OB_TRY(PyValue old, item(K, static_cast<std::int64_t>(j)));
    OB_TRY(PyValue change, rt::value_sub(new_gain[j], old));
    OB_TRY(PyValue size, rt::builtin_abs(change));
    changes.push_back(std::move(size));
  }
  return max_of(std::move(changes));
}

// d <= 1e-15 * max(1.0, max |K[j]|).
rt::Result<bool> gain_settled(const PyValue& d, const PyValue& K) {
  OB_TRY(ValueList sizes, map_items(K, rt::builtin_abs));
  OB_TRY(PyValue largest, max_of(std::move(sizes)));
  OB_TRY(PyValue scale, max_of_two(float_value(1.0), largest));
  OB_TRY(PyValue tolerance, rt::value_mul(float_value(1e-15), scale));
  return rt::value_le(d, tolerance);
}

// M[i][j] = Q[i][j] + (R * K[i]) * K[j].
PyResult step_weight(const PyValue& Q, const PyValue& R, const PyValue& K, std::int64_t n) {
  return matrix_over(n, n, [&](std::int64_t i, std::int64_t j) -> PyResult {
    OB_TRY(PyValue q, entry(Q, i, j));
    OB_TRY(PyValue ki, item(K, i));
    OB_TRY(PyValue rk, rt::value_mul(R, ki));
    OB_TRY(PyValue kj, item(K, j));
    OB_TRY(PyValue rkk, rt::value_mul(rk, kj));
    return rt::value_add(q, rkk);
  });
}

// (P, new K) of one step, on doubles where they cover the operands.
rt::Result<RiccatiSolution> step_from(RiccatiStep step, const PyValue& A, const PyValue& B, const PyValue& Q,
                                      const PyValue& R, const PyValue& K) {
  if (fast_paths_enabled()) {
    if (std::optional<RiccatiSolution> solution = riccati_step_on_doubles(A, B, Q, R, K, step.form)) {
      return std::move(*solution);
    }
  }
  OB_TRY(std::int64_t n, length(A));
  OB_TRY(PyValue Acl, closed_loop_matrix(A, B, K));
  OB_TRY(PyValue M, step_weight(Q, R, K, n));
  OB_TRY(PyValue P, step.lyapunov(Acl, M, PyValue::from_bool(false)));
  OB_TRY(PyValue gain, step.gain(A, B, R, P, n));
  return RiccatiSolution{P, gain};
}

// One step; a singular Lyapunov system inside it is the Riccati solve's own breakdown.
rt::Result<RiccatiSolution> run_step(RiccatiStep step, const PyValue& A, const PyValue& B, const PyValue& Q,
                                     const PyValue& R, const PyValue& K) {
  rt::Result<RiccatiSolution> result = step_from(step, A, B, Q, R, K);
  if (!result.ok() && is_lyapunov_breakdown(result.error())) return riccati_unsolved();
  return result;
}

// The loop stops on a change of 1e-15 of the gain, or runs to its limit when rounding noise in
// the Lyapunov solves keeps the gain moving. That noise is the answer's own error: a gain that
// still moves in the printed digits (12 significant) is refused, not handed out. Counted outside
// the work meter, as a check on a result already computed.
constexpr double kSettledGain = 1e-12;

rt::Result<bool> final_pass_agrees(const PyValue& final_gain, const PyValue& loop_gain) {
  OB_TRY(ValueList final_entries, items_of(final_gain));
  double change = 0.0;
  double largest = 1.0;
  for (std::size_t j = 0; j < final_entries.size(); ++j) {
    OB_TRY(double k, rt::value_to_float(final_entries[j]));
    OB_TRY(PyValue old_entry, item(loop_gain, static_cast<std::int64_t>(j)));
    OB_TRY(double old, rt::value_to_float(old_entry));
    change = std::max(change, std::fabs(k - old));
    largest = std::max(largest, std::fabs(k));
  }
  return change <= kSettledGain * largest;
}

}  // namespace

bool is_riccati_unsolved(const rt::PyError& error) {
  return error.kind == rt::ErrorKind::Value && error.message.starts_with(riccati_unsolved().message);
}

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

PyResult float_start_gain(const PyValue& A, const PyValue& B, const PyValue& alpha) {
  OB_TRY(PyValue exact_gain, place_poles_ackermann(A, B, alpha));
  OB_TRY(ValueList gain, map_items(exact_gain, rt::builtin_float));
  return rt::make_list(std::move(gain));
}

rt::Result<RiccatiSolution> iterate_riccati(const PyValue& A, const PyValue& B, const PyValue& Q,
                                            const PyValue& R, PyValue K, RiccatiStep step,
                                            IterationLimits limits, SolutionCheck check) {
  for (std::int64_t it = 0; it < limits.steps; ++it) {
    OB_TRY(RiccatiSolution result, run_step(step, A, B, Q, R, K));
    const PyValue Kn = result.K;
    OB_TRY(PyValue d, gain_change(Kn, K));
    K = Kn;
    OB_TRY(bool settled, gain_settled(d, K));
    if (settled && it >= limits.first_stop) break;
  }
  OB_TRY(RiccatiSolution solution, run_step(step, A, B, Q, R, K));
  OB_CHECK(check(A, B, Q, R, solution));
  OB_TRY(bool settled, final_pass_agrees(solution.K, K));
  if (!settled) return riccati_unsolved("the iteration did not settle");
  return solution;
}

}  // namespace ob::control
