#pragma once
// The matrix exponential by scaling and squaring, and the zero-order-hold core built on it.
// Both return floats whatever the entries' kind.

#include "matrix/realisations.h"
#include "runtime/value.h"

namespace ob::control {

// e^M of a non-empty square matrix; a matrix whose infinity norm is not finite fails with the
// Overflow error instead of halving forever. A badly balanced matrix is first balanced by a
// diagonal similarity of powers of two (matrix_balancing.h) and the exponential scaled back.
rt::PyResult matrix_exp(const rt::PyValue& M);
// The step-invariant discrete model (Phi, Gamma, C, D) of num / den sampled every T seconds,
// Phi = e^(A T) and Gamma = (integral of e^(A t) over [0, T]) B of the canonical realisation.
rt::Result<StateSpace> c2d_zoh_core(const rt::PyValue& num, const rt::PyValue& den, const rt::PyValue& T);

}  // namespace ob::control
