#pragma once
// The last resort of the Riccati solvers. When the prescribed iteration ends in a Riccati refusal
// (its gain never settles in the rounding noise of the Lyapunov steps, or a huge start gain loses
// the stabilising solution), the equation is solved once more from the ordered Schur form of its
// pencil (riccati_schur.h), corrected by Newton steps on its residual (riccati_refinement.h), and
// handed to the solver's own solution check. Problems the iteration solves never come here.

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_iteration.h"
#include "runtime/value.h"

namespace ob::control {

// `solution` unless it is a Riccati refusal; then the Schur solve's (P, K) when `check` accepts
// it, K the gain of P; otherwise `solution` stands.
rt::Result<RiccatiSolution> with_schur_fallback(rt::Result<RiccatiSolution> solution, const rt::PyValue& A,
                                                const rt::PyValue& B, const rt::PyValue& Q,
                                                const rt::PyValue& R, RiccatiForm form, SolutionCheck check);

}  // namespace ob::control
