#include "matrix/riccati/solve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "framework/finite_values.h"
#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/matrix_ops.h"
#include "matrix/riccati/conjugate_entries.h"
#include "matrix/riccati/doubling.h"
#include "matrix/riccati/loop_poles.h"
#include "matrix/riccati/map.h"
#include "matrix/riccati/newton.h"
#include "matrix/riccati/proof.h"
#include "matrix/riccati/rational_solution.h"
#include "matrix/value_access.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_digits.h"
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
// of 1e99 beside poles near 1e2), and a proof on balls loses about twice that span in bits, four
// times where the residual's P B B^T P squares B's scale (B of 1e150 beside an ordinary plant),
// so the last precision grows by four times it.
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

bool beyond_doubles(const ArbMatrix& M) {
  for (slong i = 0; i < M.rows(); ++i)
    for (slong j = 0; j < M.cols(); ++j)
      if (shows_beyond_doubles(M.at(i, j))) return true;
  return false;
}

// Whether entries shown together pass the range rule: none infinite, none below the normal doubles.
bool shown_in_range(const Matrix& rows) {
  std::vector<double> entries;
  for (const Vector& row : rows) entries.insert(entries.end(), row.begin(), row.end());
  return finite(entries) && none_below_normal(entries);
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
  using Shown = std::vector<std::vector<double>>;
  // No precision makes a NaN or an infinity finite: such a solve ends before any step is paid.
  if (!finite_operands(o)) return std::optional<ProvenRiccati>();
  const RiccatiBalls balls = riccati_balls(o, form);
  bool started = false;
  // The last centre the proof held: the next precision's Newton steps go on from it; without one
  // the doubling starts afresh at that precision.
  std::optional<ArbMatrix> P;
  // The exact route of an irrational solution, formed once, where a ball first fails to decide.
  std::optional<std::optional<ConjugateEntries>> conjugates;
  // Whether the last pass proved its enclosure, whatever its balls decided.
  bool proven_last = false;
  OB_TRY(const std::optional<Shown> shown,
         decided_by_passes<Shown>(
             kFirstBits,
             [&](slong prec) -> rt::Result<PassOutcome<Shown>> {
               proven_last = false;
               if (!P) {
                 OB_TRY(P, doubling_riccati_solution(balls, prec));
               }
               if (!P) return PassOutcome<Shown>();
               started = true;
               OB_TRY(std::optional<NewtonPoint> point, newton_point(balls, *P, prec));
               std::optional<RiccatiEnclosure> proven;
               if (point) {
                 OB_TRY(proven, prove_stabilising_solution(balls, *point, prec));
               }
               if (!proven) {
                 P.reset();
                 return PassOutcome<Shown>();
               }
               P = point->at.P;
               proven_last = true;
               // Every capability shows P: an entry proven beyond the doubles refuses the answer
               // however little its other entries are decided.
               if (beyond_doubles(proven->P)) return rt::PyError::value(std::string(kOutOfRangeMessage));
               PassOutcome<Shown> parts = groups_outcome(entry_groups(*proven));
               if (parts.shown) return parts;
               // Balls that do not decide may hold an exact 0 or an exact tie, which no ball decides:
               // read exactly where the solution is rational, else by its conjugates.
               if (settle_rational_solution(o, balls, *proven, prec))
                 return groups_outcome(entry_groups(*proven));
               if (!conjugates) {
                 OB_TRY(conjugates, ConjugateEntries::of(o, form));
               }
               if (!*conjugates) return parts;
               OB_TRY(const bool settled, (*conjugates)->settle(*proven, prec));
               return settled ? groups_outcome(entry_groups(*proven)) : parts;
             },
             kMostRiccatiBits + 4 * exponent_span(o)));
  if (!started) return std::optional<ProvenRiccati>();
  if (!shown) {
    // The solution proven at the last precision the budget allows and an entry not decided:
    // refused as a value the work of one request cannot certify.
    if (proven_last) return beyond_request_work();
    return std::optional(ProvenRiccati{});
  }
  return std::optional(ProvenRiccati{rows_of((*shown)[0], o.n), (*shown)[1], (*shown)[2]});
}

rt::Result<RiccatiSolution> solve_riccati(const PyValue& A, const PyValue& B, const PyValue& Q,
                                          const PyValue& R, RiccatiForm form, LoopPoles loop) {
  OB_TRY(const RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  OB_TRY(const std::optional<ProvenRiccati> proven, proven_riccati_solution(o, form));
  if (!proven) return riccati_unsolved();
  if (!proven->P) return not_proven();
  RiccatiSolution solution{float_rows(*proven->P), std::nullopt, std::nullopt, std::nullopt};
  if (proven->K) solution.K = float_list(*proven->K);
  if (proven->update_gain) solution.update_gain = float_list(*proven->update_gain);
  if (loop == LoopPoles::Shown) {
    // The poles' search is the dearest work left: where the range rule refuses the P and K shown
    // beside them, it is refused before that work.
    if (!shown_in_range(*proven->P) || (proven->K && !shown_in_range({*proven->K})))
      return rt::PyError::value(std::string(kOutOfRangeMessage));
    OB_TRY(const std::vector<ShownRoot> poles, loop_poles(o, form));
    solution.poles = shown_root_values(poles);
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
