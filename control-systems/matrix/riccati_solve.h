#pragma once
// What the continuous and discrete Riccati solvers share: the controllability refusal, the one
// solve path (the doubling of riccati_doubling.h, then the Newton steps of riccati_newton.h, the
// solution check and the Newton correction's error bound), and the refusal of a solve that
// fails.

#include <string_view>

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solution.h"
#include "runtime/value.h"

namespace ob::control {

// "(A, B) must be controllable" unless the exact controllability matrix has rank len(A).
rt::Status require_controllable(const rt::PyValue& A, const rt::PyValue& B);

// The Value error "the Riccati equation could not be solved for these matrices", followed by
// ": " and the reason when one is given.
rt::PyError riccati_unsolved(std::string_view reason = {});

// (P, K) of the equation's `form`: the Newton steps' solution from the doubling's, once the
// solution check of its form accepts it (riccati_solution_check.h) and the error bounds of P and
// of K are each within the 12 significant digits shown (max |X| <= 1e-12 max |P|, and K's move
// to the gain of P + X with the rounding of its evaluation <= 1e-12 max |K|). Refusals:
// riccati_unsolved() when the doubling meets an exactly singular system or leaves the finite
// range, the check's refusals, and riccati_unsolved("the iteration did not settle").
rt::Result<RiccatiSolution> solve_riccati(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                          const rt::PyValue& R, RiccatiForm form);

// The solution's update gain when its error bound is within the 12 significant digits shown (at
// most 1e-12 of its largest entry), and riccati_unsolved("the iteration did not settle")
// otherwise.
rt::Result<rt::PyValue> shown_update_gain(const RiccatiSolution& solution);

}  // namespace ob::control
