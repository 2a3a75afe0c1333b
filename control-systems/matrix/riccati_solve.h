#pragma once
// What the continuous and discrete Riccati solvers share: the controllability refusal, the one
// solve path and the refusal of a solve that fails. The path, on Arb's balls at 128 bits: the
// doubling of riccati_doubling.h, Newton's steps where its P is not yet close (riccati_newton.h)
// and the proof of riccati_proof.h, which encloses the stabilising P, K and the update gain in
// balls. The answer is what those balls show (numerics/shown_balls), entry by entry: 0.0 only for
// an entry proven exactly 0 or below the doubles. Where the closed loop's poles are shown, they
// are decided on the same balls (closed_loop_poles.h). Where a ball does not decide its entry or
// a pole, the solution is first read exactly from the balls (riccati_exact_solution.h: an exact 0
// or tie no ball decides); where it is not found so, the path is taken again at the precision the
// finisher asks for (from the last proven P, or afresh where there was none), up to 512 bits and
// twice the operands' span, and what is still not decided is refused.

#include <optional>
#include <string_view>
#include <vector>

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solution.h"
#include "numerics/shown_roots.h"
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
// (riccati_work.h), and beyond_request_work() when the last precision proves the solution but
// leaves an entry or a pole asked for undecided.
struct ProvenRiccati {
  std::optional<Matrix> P;
  std::optional<Vector> K, update_gain;
  // The closed loop's poles as shown, decided for every gain in the proven balls (with the poles
  // asked for, and no exact gain).
  std::optional<std::vector<ShownRoot>> poles;
  // K exactly, where the solution was found exactly (riccati_exact_solution.h): its closed loop's
  // poles are then those of that gain.
  std::optional<std::vector<rt::Rational>> exact_gain;
};
rt::Result<std::optional<ProvenRiccati>> proven_riccati_solution(const RiccatiOperands& o, RiccatiForm form,
                                                                 LoopPoles loop = LoopPoles::NotShown);

// (P, K) of the equation's `form`, with the update gain. Refusals: riccati_unsolved() when the
// doubling meets an exactly singular system or leaves the finite range at once, and
// riccati_unsolved("the solution is not proven to the digits shown") when no precision proves it,
// beyond_request_work() when the solution is proven and its digits are not decided within the
// request's work, and the work meter's refusal past its limit or the request's budget.
rt::Result<RiccatiSolution> solve_riccati(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                          const rt::PyValue& R, RiccatiForm form, LoopPoles loop);

// The solution's gain, or its update gain, when proven, and the refusal above otherwise.
rt::Result<rt::PyValue> shown_gain(const RiccatiSolution& solution);
rt::Result<rt::PyValue> shown_update_gain(const RiccatiSolution& solution);

}  // namespace ob::control
