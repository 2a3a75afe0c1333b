#pragma once
// What the continuous and discrete Riccati solvers share: the controllability refusal, the one
// solve path and the refusal of a solve that fails. The path, on Arb's balls at 128 bits: the
// doubling of doubling.h, Newton's steps where its P is not yet close (newton.h)
// and the proof of proof.h, which encloses the stabilising P, K and the update gain in
// balls. The answer is what those balls show (numerics/shown_balls), entry by entry: 0.0 only for
// an entry proven exactly 0 or below the doubles. Where a ball does not decide its entry (an
// exact 0 or tie no ball decides), the solution is first read exactly from the balls where it is
// rational (rational_solution.h), else each such entry is decided by its conjugates
// (conjugate_entries.h); where it is not decided so, the path is taken again at the precision the
// finisher asks for (from the last proven P, or afresh where there was none), up to 512 bits and
// twice the operands' span, and what is still not decided is refused. Where the closed loop's
// poles are shown, they are the return difference's stable roots (loop_poles.h), exact whatever
// the gain's balls.

#include <optional>
#include <string_view>

#include "matrix/riccati/operands.h"
#include "matrix/riccati/solution.h"
#include "runtime/value.h"

namespace ob::control {

// "(A, B) must be controllable" unless the exact controllability matrix has rank len(A).
rt::Status require_controllable(const rt::PyValue& A, const rt::PyValue& B);

// The Value error "the Riccati equation could not be solved for these matrices", followed by
// ": " and the reason when one is given.
rt::PyError riccati_unsolved(std::string_view reason = {});

// The proven answer on doubles: every part present when every ball decides its shown entry, none
// when the last precision does not prove the solution. Nothing when an operand is not finite or
// the doubling gave no start. The work meter's refusal when the solve's steps outrun it
// (work.h), and beyond_request_work() when the last precision proves the solution but
// leaves an entry undecided.
struct ProvenRiccati {
  std::optional<Matrix> P;
  std::optional<Vector> K, update_gain;
};
rt::Result<std::optional<ProvenRiccati>> proven_riccati_solution(const RiccatiOperands& o, RiccatiForm form);

// (P, K) of the equation's `form`, with the update gain. Refusals: riccati_unsolved() when the
// doubling meets an exactly singular system or leaves the finite range at once, and
// riccati_unsolved("the solution is not proven to the digits shown") when no precision proves it,
// beyond_request_work() when the solution is proven and its digits are not decided within the
// request's work, the out-of-range refusal when an entry of P is proven to show beyond the doubles
// (or, where the poles are shown, P or K shown leave the range, before the poles are sought), and
// the work meter's refusal past its limit or the request's budget.
rt::Result<RiccatiSolution> solve_riccati(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                          const rt::PyValue& R, RiccatiForm form, LoopPoles loop);

// The solution's gain, or its update gain, when proven, and the refusal above otherwise.
rt::Result<rt::PyValue> shown_gain(const RiccatiSolution& solution);
rt::Result<rt::PyValue> shown_update_gain(const RiccatiSolution& solution);

}  // namespace ob::control
