#include "matrix/riccati_solve.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati_doubling.h"
#include "matrix/riccati_map.h"
#include "matrix/riccati_newton.h"
#include "matrix/riccati_proof.h"
#include "matrix/riccati_shown_digits.h"
#include "matrix/value_access.h"
#include "runtime/compare.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

// The working precisions, in bits: each about doubles the digits the last carried.
constexpr slong kPrecisions[] = {128, 256, 512};

constexpr std::string_view kNotProven = "the solution is not proven to the digits shown";

std::optional<Vector> shown_vector(const ArbMatrix& v) {
  Vector out;
  for (slong i = 0; i < v.rows(); ++i) {
    std::optional<double> x = proven_shown_value(v.at(i, 0));
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

std::optional<Matrix> shown_matrix(const ArbMatrix& M) {
  Matrix out;
  for (slong i = 0; i < M.rows(); ++i) {
    ArbMatrix row(M.cols(), 1);
    for (slong j = 0; j < M.cols(); ++j) arb_set(row.at(j, 0), M.at(i, j));
    std::optional<Vector> shown = shown_vector(row);
    if (!shown) return std::nullopt;
    out.push_back(std::move(*shown));
  }
  return out;
}

bool finite(const Vector& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

bool finite_operands(const RiccatiOperands& o) {
  const auto finite_rows = [](const Matrix& M) { return std::all_of(M.begin(), M.end(), finite); };
  return finite_rows(o.A) && finite_rows(o.Q) && finite(o.B) && std::isfinite(o.R);
}

bool complete(const ProvenRiccati& p) {
  return p.P && p.K && p.update_gain;
}

rt::PyError not_proven() {
  return riccati_unsolved(kNotProven);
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

rt::Result<std::optional<ProvenRiccati>> proven_riccati_solution(const RiccatiOperands& o, RiccatiForm form) {
  // No precision makes a NaN or an infinity finite: such a solve ends before any step is paid.
  if (!finite_operands(o)) return std::optional<ProvenRiccati>();
  const RiccatiBalls balls = riccati_balls(o, form);
  bool started = false;
  ProvenRiccati best;
  // The last centre the proof held: the next precision's Newton steps go on from it; without one
  // the doubling starts afresh at that precision.
  std::optional<ArbMatrix> P;
  for (slong prec : kPrecisions) {
    if (!P) {
      OB_TRY(P, doubling_riccati_solution(balls, prec));
    }
    if (!P) continue;
    started = true;
    OB_TRY(std::optional<NewtonPoint> point, newton_point(balls, *P, prec));
    std::optional<RiccatiEnclosure> proven;
    if (point) {
      OB_TRY(proven, prove_stabilising_solution(balls, *point, prec));
    }
    if (!proven) {
      P.reset();
      continue;
    }
    P = point->at.P;
    best = ProvenRiccati{shown_matrix(proven->P), shown_vector(proven->K), shown_vector(proven->update)};
    if (complete(best)) break;
  }
  if (!started) return std::optional<ProvenRiccati>();
  return std::optional(std::move(best));
}

rt::Result<RiccatiSolution> solve_riccati(const PyValue& A, const PyValue& B, const PyValue& Q,
                                          const PyValue& R, RiccatiForm form) {
  OB_TRY(const RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  OB_TRY(const std::optional<ProvenRiccati> proven, proven_riccati_solution(o, form));
  if (!proven) return riccati_unsolved();
  if (!proven->P) return not_proven();
  RiccatiSolution solution{float_rows(*proven->P), std::nullopt, std::nullopt};
  if (proven->K) solution.K = float_list(*proven->K);
  if (proven->update_gain) solution.update_gain = float_list(*proven->update_gain);
  return solution;
}

rt::Result<PyValue> shown_gain(const RiccatiSolution& solution) {
  if (!solution.K) return not_proven();
  return *solution.K;
}

rt::Result<PyValue> shown_update_gain(const RiccatiSolution& solution) {
  if (!solution.update_gain) return not_proven();
  return *solution.update_gain;
}

}  // namespace ob::control
