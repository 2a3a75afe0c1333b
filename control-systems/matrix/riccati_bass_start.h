#pragma once
// A second start gain for the continuous Riccati iteration. Ackermann's formula places the poles
// of its start far left of A's norm, which for a poorly controllable pair means a gain so large
// that the first Lyapunov steps lose the stabilising solution to rounding. Bass's gain places the
// closed-loop poles only just left of A's leftmost eigenvalue, with a much smaller gain.

#include "runtime/value.h"

namespace ob::control {

// K = B^T Z^-1, Z solving (A + b I) Z + Z (A + b I)^T = 2 B B^T with b = 1 + max(0, -min Re
// eig(A)): then (A - B K) Z + Z (A - B K)^T = -2 b Z with Z positive definite, so every pole of
// A - B K has real part -b. Float arithmetic; refusals of the solves it makes pass through.
rt::PyResult bass_start_gain(const rt::PyValue& A, const rt::PyValue& B);

}  // namespace ob::control
