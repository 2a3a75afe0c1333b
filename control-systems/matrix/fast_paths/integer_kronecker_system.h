#pragma once
// The exact Kronecker systems of the Lyapunov equations written directly on integers (by the one
// writer, kronecker_rows.h) and solved fraction-free there: on 128-bit machine integers, every operation
// checked for overflow, and on GMP integers where a value does not fit (the long entries of float inputs made
// exact). With A = Ab / d and Q = Qb / e (d and e the common denominators), every equation is written times
// one common scale, d for the continuous form, whose coefficients are sums of at most two entries of A, and
// d^2 for the discrete form, whose coefficients are 1 less a product of two, and its right-hand side e times
// more (fraction_free_solve.h allows such a factor), so the coefficients stay as short as A's entries. Each
// coefficient the runtime-value writer forms is then an integer over d or d^2, far within the exact-size
// bound for the operands taken, so the writer refuses nothing, and the fraction-free solve of these rows is
// the one of the Fractions' rows: the same solution, pivots, refusals and steps.

#include <cstddef>

#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// The fraction-free solution of the Kronecker system, left undivided (the factor e already in
// its determinant), when A is a non-empty n x n
// matrix of Fractions and Q n rows of n Fractions; Undecided for any other operands and past the
// size proof (the Fractions' system is then solved as before). The elimination charges its products
// as it runs (fraction_free_solve.h).
FractionFreeNumerators kronecker_numerators_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                        LyapunovForm form);
// The same for A and Q already taken as integers over their common denominators (n x n each, row
// by row), for a caller that holds them typed.
FractionFreeNumerators kronecker_numerators_of_scaled(ScaledIntegers A, ScaledIntegers Q, std::size_t n,
                                                      LyapunovForm form);

}  // namespace ob::control
