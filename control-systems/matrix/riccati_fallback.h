#pragma once
// The last resort of the Riccati solvers. When the prescribed iteration ends in a Riccati refusal
// (its gain never settles in the rounding noise of the Lyapunov steps, or a huge start gain loses
// the stabilising solution), the equation is solved once more from the ordered Schur form of its
// pencil (riccati_schur.h), corrected by Newton steps on its residual (riccati_refinement.h), and
// handed to the solver's own solution check. Of the problems the iteration solves, only the
// discrete solver's pass through the Newton correction (with_refinement).

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_iteration.h"
#include "runtime/value.h"

namespace ob::control {

// `solution` unless it is a Riccati refusal; then the Schur solve's (P, K) when `check` accepts
// it, K the gain of P; otherwise `solution` stands.
rt::Result<RiccatiSolution> with_schur_fallback(rt::Result<RiccatiSolution> solution, const rt::PyValue& A,
                                                const rt::PyValue& B, const rt::PyValue& Q,
                                                const rt::PyValue& R, RiccatiForm form, SolutionCheck check);

// `solution` with its P corrected by the same Newton steps on its residual, when it is an answer
// and `check` accepts the corrected one; `solution` otherwise. The Hewer iteration stops when
// its gain stops moving, which on an ill-conditioned equation is before its residual reaches
// the rounding level: each step's discrete Lyapunov solve loses digits to the conditioning.
rt::Result<RiccatiSolution> with_refinement(rt::Result<RiccatiSolution> solution, const rt::PyValue& A,
                                            const rt::PyValue& B, const rt::PyValue& Q, const rt::PyValue& R,
                                            RiccatiForm form, SolutionCheck check);

}  // namespace ob::control
