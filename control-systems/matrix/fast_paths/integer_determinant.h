#pragma once
// The determinant of a Fraction matrix by fraction-free (Bareiss) elimination on integers, 128-bit
// machine integers first and GMP integers where a value does not fit, standing in for the runtime
// path's elimination below the first non-zero pivot. With
// A scaled to integers d A (d the common denominator), the entry of row r >= c in column k >= c
// at step c is the runtime path's entry times d^(c+1) and the product of its pivots so far, none
// of them zero: the same rows are zero, so the same pivots, exchanges, row operations and steps.
// Every value the runtime path forms is a ratio of at most three such minors and a power of d up to
// d^n; on machine integers these are far within the exact-size bound, on GMP integers their
// lengths are checked against it, so nothing is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

struct ExactDeterminantValue {
  rt::Rational det;
  std::uint64_t steps = 0;  // the runtime path's work steps
};

// det of the n x n matrix of these Fractions (row by row, n >= 1); nothing when the lengths of
// the minors leave the size proof (the runtime path then runs and refuses where it should).
std::optional<ExactDeterminantValue> exact_determinant_on_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n);

// Whether every leading principal minor of the n x n matrix of these Fractions is positive, each
// minor's determinant as above, with the runtime path's steps: each determinant's and one
// comparison with 0 a minor. Nothing when a minor leaves the size proof.
struct ExactDefiniteness {
  bool positive_definite = false;
  std::uint64_t steps = 0;
};
std::optional<ExactDefiniteness> leading_minors_on_integers(const std::vector<const rt::Rational*>& entries,
                                                            std::size_t n);

}  // namespace ob::control
