#pragma once
// The last gate of the Riccati solvers. The iteration returns its final pass even when the step
// limit ended it, so before (P, K) is handed out it must satisfy its equation and stabilise the
// closed loop; otherwise the solve is refused, saying which test failed.

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solution.h"
#include "runtime/value.h"

namespace ob::control {

// The largest entry of the residual may be at most this fraction of the sum of the largest
// entries of the equation's terms. A converged solve leaves rounding noise many orders below
// it; a solve that stopped at its step limit, or met NaN or an infinity, stays far above.
inline constexpr double kRiccatiResidualTolerance = 1e-8;

// Whether the residual at o.P is negligible against the size of the equation's terms, each term
// sized by the same products taken over magnitudes (so cancellation inside a product cannot make
// a sound solution look inexact); any entry that is not finite fails. A plain float check of a
// result already computed, so it runs on doubles.
bool riccati_residual_is_small(const RiccatiOperands& o, RiccatiForm form);

// (P, K) of the continuous equation A^T P + P A - P B R^-1 B^T P + Q = 0: the residual test,
// then A - B K Hurwitz. Refusals: "the Riccati equation could not be solved for these
// matrices: the residual is too large" and "...: the closed loop is not stable".
rt::Status check_care_solution(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                               const rt::PyValue& R, const RiccatiSolution& solution);
// (P, K) of the discrete equation A^T P A - P - A^T P B (R + B^T P B)^-1 B^T P A + Q = 0: the
// residual test, then every eigenvalue of A - B K inside the unit circle; the same refusals.
rt::Status check_dare_solution(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                               const rt::PyValue& R, const RiccatiSolution& solution);

}  // namespace ob::control
