/*
 * Refuses a pair (A, B) that is not controllable before any solving starts, then runs the shared
 * solver in its discrete form.
 */
#include "matrix/riccati/discrete.h"

#include "matrix/riccati/solve.h"
#include "matrix/value_access.h"

namespace ob::control {

rt::Result<RiccatiSolution> solve_dare(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                                       LoopPoles loop) {
  OB_CHECK(require_controllable(A, B));
  return solve_riccati(A, B, Q, R, RiccatiForm::Discrete, loop);
}

}  // namespace ob::control
