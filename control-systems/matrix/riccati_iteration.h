#pragma once
// What the continuous and discrete Riccati solvers share: the controllability refusal, the
// float start gain from Ackermann's formula, the step (the Lyapunov equation of the closed loop,
// then the new gain from its solution), the loop that repeats the step until the gain stops
// moving and then makes one final pass, the checks of that pass, and the refusal of a solve
// that fails.

#include <cstdint>
#include <string_view>

#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solution.h"
#include "runtime/value.h"

namespace ob::control {

// "(A, B) must be controllable" unless the exact controllability matrix has rank len(A).
rt::Status require_controllable(const rt::PyValue& A, const rt::PyValue& B);
// float() of every entry of the Ackermann gain placing the poles of alpha.
rt::PyResult float_start_gain(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& alpha);

// How a solver steps from the gain K. P solves `lyapunov` for the closed loop A - B K with the
// weight M[i][j] = Q[i][j] + (R * K[i]) * K[j] (in floats); `gain` then gives the new K from P,
// n = len(A). Both are those of the equation's `form`, which the step on doubles takes.
struct RiccatiStep {
  RiccatiForm form;
  rt::PyResult (*lyapunov)(const rt::PyValue& A, const rt::PyValue& Q, const rt::PyValue& exact);
  rt::PyResult (*gain)(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& R, const rt::PyValue& P,
                       std::int64_t n);
};

struct IterationLimits {
  std::int64_t steps;       // the most steps before the final pass
  std::int64_t first_stop;  // the first step count (from 0) that may end the loop
};

// The Value error "the Riccati equation could not be solved for these matrices", followed by
// ": " and the reason when one is given.
rt::PyError riccati_unsolved(std::string_view reason = {});
// Whether an error is one of riccati_unsolved()'s refusals.
bool is_riccati_unsolved(const rt::PyError& error);

// The final gate of a solver: the residual and closed-loop tests of its equation.
using SolutionCheck = rt::Status (*)(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                     const rt::PyValue& R, const RiccatiSolution& solution);

// Steps from K until max |Kn - K| <= 1e-15 * max(1.0, max |Kn|) (or the step limit), then one
// final step from the last gain; its (P, K) is the result once `check` accepts it and
// the final step moved no gain entry by more than 1e-12 * max(1.0, max |K|). A step whose
// Lyapunov equation breaks down ends the solve with riccati_unsolved().
rt::Result<RiccatiSolution> iterate_riccati(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& Q,
                                            const rt::PyValue& R, rt::PyValue K, RiccatiStep step,
                                            IterationLimits limits, SolutionCheck check);

}  // namespace ob::control
