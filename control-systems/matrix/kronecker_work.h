#pragma once
// The price of solving a Lyapunov equation's Kronecker system in exact fractions. An exact
// elimination costs by the length of its values, not by their count: the solution's
// denominators grow with the spread of the entries' exponents (an A of about 1e-300 against the
// discrete equation's unit, or entries of 1e300 beside 5e-324), up to tens of thousands of bits
// in a 36 x 36 system. The Lyapunov and Gramian procedures price the whole elimination from the
// spread of the bits of the system's rows and columns before it starts and charge it to the work
// meter (numerics/certified_work.h), so a figure's work limit stops it at once and a request's
// budget refuses it, in the words of every certified routine, before any of it runs. The price
// depends on A and Q alone, so the typed and the runtime-value solves cost the same. The bound
// overstates the work of sparse systems, whose fill it foresees only roughly: the H2 norm's
// companion systems, cheap however wide their coefficients' exponents, are not priced.

#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// Charges the exact solve of A^T X + X A + Q = 0 or A^T X A - X + Q = 0 (form) for square A and
// Q of exact numbers (bools, ints, Fractions); nothing for other operands, whose arithmetic does
// not lengthen (floats) or which the solver refuses itself.
rt::Status charge_exact_kronecker_solve(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form);

}  // namespace ob::control
