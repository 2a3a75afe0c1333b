#pragma once
// A monic polynomial of an exact matrix by Horner's scheme (Ackermann's alpha(A)) kept typed from
// start to end: the identity, then A M + a[k] I for k = 1 .. n, on 128-bit machine integers when A
// and the coefficients are integers and every value fits (far within the exact-size bound), and
// otherwise on GMP rationals, each value held to the size bound in the runtime path's order. The
// work meter is charged the runtime path's steps at once.

#include <cstdint>
#include <optional>

#include "runtime/value.h"

namespace ob::control {

// alpha(A) = A^n + a[1] A^(n-1) + ... + a[n] I when A is an n x n list of lists of Fractions and
// a holds n + 1 Fractions. Nothing, and the meter untouched, for other operands, for a value past
// the size bound, and when the work limit would be passed: the runtime-value scheme then runs and
// fails where it should.
std::optional<rt::PyValue> polynomial_of_matrix_on_rationals(const rt::PyValue& A, const rt::ValueList& a,
                                                             std::int64_t n);

}  // namespace ob::control
