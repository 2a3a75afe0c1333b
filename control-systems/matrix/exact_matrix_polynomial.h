#pragma once
// A monic polynomial of an exact matrix by Horner's scheme (Ackermann's alpha(A)) kept on GMP
// rationals from start to end: the identity, then A M + a[k] I for k = 1 .. n, each value held to
// the runtime's exact-size bound in the runtime path's order, and the work meter charged the
// runtime path's steps at once.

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
