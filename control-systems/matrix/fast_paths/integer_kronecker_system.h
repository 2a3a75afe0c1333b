#pragma once
// The exact Kronecker systems of the Lyapunov equations written directly on 128-bit machine
// integers and solved fraction-free there. With A = Ab / d and Q = Qb / e (d and e the common
// denominators), every equation is written scaled by one common scale: d e for the continuous
// form, whose coefficients are sums of at most two entries of A, and d^2 e for the discrete form,
// whose coefficients are 1 less a product of two. Every operation is checked for overflow. Each
// coefficient the runtime-value writer forms is then an integer that fits in 128 bits over d or
// d^2, far within the exact-size bound, so the writer refuses nothing, and the fraction-free
// solve of these rows (any positive row scale serves it, fraction_free_solve.h) is the one of
// the Fractions' rows: the same solution, pivots, refusals and steps.

#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/fast_paths/typed_kronecker_system.h"
#include "runtime/value.h"

namespace ob::control {

// The fraction-free outcome of the Kronecker system when A is a non-empty n x n matrix of
// Fractions and Q n rows of n Fractions; Undecided for any other operands and when a value does
// not fit (the Fractions' system is then solved as before).
FractionFreeOutcome kronecker_outcome_on_machine_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                          LyapunovForm form);

}  // namespace ob::control
