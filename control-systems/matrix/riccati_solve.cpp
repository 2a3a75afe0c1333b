#include "matrix/riccati_solve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/closed_loop_poles.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati_doubling.h"
#include "matrix/riccati_exact_solution.h"
#include "matrix/riccati_map.h"
#include "matrix/riccati_newton.h"
#include "matrix/riccati_proof.h"
#include "matrix/value_access.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_roots.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The first working precision, in bits, and the last for operands of one scale: past it the
// proof's work would outrun a request's budget.
constexpr slong kFirstBits = 128;
constexpr slong kMostRiccatiBits = 512;

constexpr std::string_view kNotProven = "the solution is not proven to the digits shown";

// The entries of an r x c matrix of balls, row by row, each shown on its own: an entry is 0.0 only
// where its ball is an exact 0 or lies below the doubles (a gain on one state is not negligible
// because the gain on another is large).
BallGroup entries_of(const ArbMatrix& M) {
  BallGroup group{ArbVector(M.rows() * M.cols())};
  for (slong i = 0; i < M.rows(); ++i)
    for (slong j = 0; j < M.cols(); ++j) arb_set(group.balls[i * M.cols() + j], M.at(i, j));
  return group;
}

// The groups a pass shows: P, K and the update gain.
std::vector<BallGroup> entry_groups(const RiccatiEnclosure& proven) {
  std::vector<BallGroup> groups;
  for (const ArbMatrix* part : {&proven.P, &proven.K, &proven.update}) groups.push_back(entries_of(*part));
  return groups;
}

Matrix rows_of(const std::vector<double>& entries, std::size_t n) {
  Matrix out;
  for (std::size_t i = 0; i < n; ++i)
    out.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(i * n),
                     entries.begin() + static_cast<std::ptrdiff_t>((i + 1) * n));
  return out;
}

bool finite(const Vector& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

bool finite_operands(const RiccatiOperands& o) {
  const auto finite_rows = [](const Matrix& M) { return std::all_of(M.begin(), M.end(), finite); };
  return finite_rows(o.A) && finite_rows(o.Q) && finite(o.B) && std::isfinite(o.R);
}

// The binary orders of magnitude between the smallest and the largest nonzero operand. The
// solution's entries and the closed loop's poles spread as the weights do (R 1e-198 gives a gain
// of 1e99 beside poles near 1e2), and a proof on balls loses about twice that span in bits, so
// the last precision grows by it.
slong exponent_span(const RiccatiOperands& o) {
  int lowest = INT_MAX;
  int highest = INT_MIN;
  const auto take = [&](double x) {
    if (x == 0.0) return;
    lowest = std::min(lowest, std::ilogb(x));
    highest = std::max(highest, std::ilogb(x));
  };
  for (const Vector& row : o.A) std::for_each(row.begin(), row.end(), take);
  for (const Vector& row : o.Q) std::for_each(row.begin(), row.end(), take);
  std::for_each(o.B.begin(), o.B.end(), take);
  take(o.R);
  return highest < lowest ? 0 : static_cast<slong>(highest - lowest);
}

rt::PyError not_proven() {
  return riccati_unsolved(kNotProven);
}

// What a pass shows: P, K and the update gain, and the closed loop's poles where they are asked.
struct ShownRiccati {
  std::vector<std::vector<double>> parts;
  std::vector<ShownRoot> poles;
};

// What a pass shows when P and its gains and the poles all decide; else the bits the less decided
// of them lacks.
PassOutcome<ShownRiccati> combined(PassOutcome<std::vector<std::vector<double>>> parts,
                                   PassOutcome<std::vector<ShownRoot>> poles) {
  if (parts.shown && poles.shown)
    return PassOutcome<ShownRiccati>{ShownRiccati{std::move(*parts.shown), std::move(*poles.shown)}, 0.0};
  return PassOutcome<ShownRiccati>{
      std::nullopt, std::max(parts.shown ? 0.0 : parts.missing_bits, poles.shown ? 0.0 : poles.missing_bits)};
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

rt::Result<std::optional<ProvenRiccati>> proven_riccati_solution(const RiccatiOperands& o, RiccatiForm form,
                                                                 LoopPoles loop) {
  // No precision makes a NaN or an infinity finite: such a solve ends before any step is paid.
  if (!finite_operands(o)) return std::optional<ProvenRiccati>();
  const RiccatiBalls balls = riccati_balls(o, form);
  const std::optional<ClosedLoopFamily> family =
      loop == LoopPoles::Shown ? std::optional<ClosedLoopFamily>(std::in_place, o, form) : std::nullopt;
  bool started = false;
  // The last centre the proof held: the next precision's Newton steps go on from it; without one
  // the doubling starts afresh at that precision.
  std::optional<ArbMatrix> P;
  // K where the last pass found the solution exactly; its closed loop's poles are then found on
  // the exact gain, whose zeros, ties and multiple poles the balls could never decide.
  std::optional<std::vector<rt::Rational>> exact_gain;
  // Whether the last pass proved its enclosure, whatever its balls decided.
  bool proven_last = false;
  OB_TRY(const std::optional<ShownRiccati> shown,
         decided_by_passes<ShownRiccati>(
             kFirstBits,
             [&](slong prec) -> rt::Result<PassOutcome<ShownRiccati>> {
               proven_last = false;
               if (!P) {
                 OB_TRY(P, doubling_riccati_solution(balls, prec));
               }
               if (!P) return PassOutcome<ShownRiccati>();
               started = true;
               OB_TRY(std::optional<NewtonPoint> point, newton_point(balls, *P, prec));
               std::optional<RiccatiEnclosure> proven;
               if (point) {
                 OB_TRY(proven, prove_stabilising_solution(balls, *point, prec));
               }
               if (!proven) {
                 P.reset();
                 return PassOutcome<ShownRiccati>();
               }
               P = point->at.P;
               proven_last = true;
               PassOutcome<std::vector<std::vector<double>>> parts = groups_outcome(entry_groups(*proven));
               // Balls that do not decide may hold an exact 0 or an exact tie, which no ball decides:
               // the solution is then read exactly, where it is rational.
               exact_gain.reset();
               bool exact_tried = false;
               const auto read_exactly = [&] {
                 exact_tried = true;
                 exact_gain = settle_exact_solution(o, balls, *proven, prec);
                 if (exact_gain) parts = groups_outcome(entry_groups(*proven));
                 return exact_gain.has_value();
               };
               if (!parts.shown) read_exactly();
               // The poles of every gain in K's proven balls (closed_loop_poles.h), or of the exact gain.
               PassOutcome<std::vector<ShownRoot>> poles{std::vector<ShownRoot>(), 0.0};
               if (family && !exact_gain) {
                 OB_TRY(poles, shown_ball_roots(family->coefficients(proven->K, prec), prec));
                 if (!poles.shown && !exact_tried && read_exactly()) poles = {std::vector<ShownRoot>(), 0.0};
               }
               return combined(std::move(parts), std::move(poles));
             },
             kMostRiccatiBits + 2 * exponent_span(o)));
  if (!started) return std::optional<ProvenRiccati>();
  if (!shown) {
    // The solution proven at the last precision the budget allows and an entry or a pole not
    // decided (an exact 0 or tie of an irrational solution among them): refused as a value the
    // work of one request cannot certify.
    if (proven_last) return beyond_request_work();
    return std::optional(ProvenRiccati{});
  }
  const std::vector<std::vector<double>>& parts = shown->parts;
  ProvenRiccati out{rows_of(parts[0], o.n), parts[1], parts[2], std::nullopt, exact_gain};
  if (family && !exact_gain) out.poles = shown->poles;
  return std::optional(std::move(out));
}

rt::Result<RiccatiSolution> solve_riccati(const PyValue& A, const PyValue& B, const PyValue& Q,
                                          const PyValue& R, RiccatiForm form, LoopPoles loop) {
  OB_TRY(const RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  OB_TRY(const std::optional<ProvenRiccati> proven, proven_riccati_solution(o, form, loop));
  if (!proven) return riccati_unsolved();
  if (!proven->P) return not_proven();
  RiccatiSolution solution{float_rows(*proven->P), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  if (proven->K) solution.K = float_list(*proven->K);
  if (proven->update_gain) solution.update_gain = float_list(*proven->update_gain);
  if (proven->poles) solution.poles = shown_root_values(*proven->poles);
  if (proven->exact_gain) {
    rt::ValueList gain;
    for (const rt::Rational& x : *proven->exact_gain) gain.push_back(rt::fraction_value(x));
    solution.exact_gain = rt::make_list(std::move(gain));
  }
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
