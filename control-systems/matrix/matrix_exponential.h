#pragma once
// The matrix exponential by scaling and squaring. It returns floats whatever the entries' kind.

#include "runtime/value.h"

namespace ob::control {

// e^M of a non-empty square matrix; a matrix whose infinity norm is not finite fails with the
// Overflow error instead of halving forever. A badly balanced matrix is first balanced by a
// diagonal similarity of powers of two (matrix_balancing.h) and the exponential scaled back.
rt::PyResult matrix_exp(const rt::PyValue& M);

}  // namespace ob::control
