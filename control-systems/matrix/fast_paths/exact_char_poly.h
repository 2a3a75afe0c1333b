#pragma once
// The characteristic polynomial of a Fraction matrix by Faddeev-LeVerrier on integers: 128-bit
// machine integers, or GMP integers from the start again at the first value that does not fit.
// With d the least common multiple of A's denominators and Ab = d A, the runtime recursion
// M_k = A M_(k-1) + c_(k-1) I, c_k = -tr(A M_k) / k runs on integers as
// Mb_k = Ab Mb_(k-1) + cb_(k-1) I, cb_k = -tr(Ab Mb_k) / k, with M_k = Mb_k / d^(k-1) and
// c_k = cb_k / d^k (the division by k is exact: cb_k is a coefficient of Ab's integer polynomial).
//
// Every product and partial sum the runtime path forms is one of these integers over a power of
// d (its reduced numerator no longer), so when each of them and d^n stay within the exact-size
// bound (checked at every operation; 128 bits are far within it), the runtime path refuses
// nothing and its values are these. The result is then the same tuple, and the work meter is
// charged the runtime path's steps in one go.

#include <cstddef>
#include <optional>
#include <vector>

#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/value.h"

namespace ob::control {

// char_poly(A) for a non-empty n x n matrix of Fractions; nothing, and the meter untouched, for
// any other operand, for a value past the bound, or when the work limit would be passed:
// the runtime path (on GMP rationals) then runs and gives the same answer or fails where it
// should.
std::optional<rt::PyValue> char_poly_on_integers(const rt::PyValue& A);
// The same for char_poly(A)[0], the coefficient list alone, with the same steps charged: the
// recursion matrices are not made into Fractions.
std::optional<rt::PyValue> char_poly_coefficients_on_integers(const rt::PyValue& A);
// det(sI - A) by ascending power, for A (n x n) already taken as integers over its common
// denominator, by the same recursion with no runtime value and no step charged; nothing past the
// exact-size bound.
std::optional<std::vector<rt::Rational>> char_poly_of_scaled(const ScaledIntegers& A, std::size_t n);

}  // namespace ob::control
