#pragma once
// The determinant of a Fraction matrix by fraction-free (Bareiss) elimination on 128-bit machine
// integers, standing in for the runtime path's elimination below the first non-zero pivot. With
// A scaled to integers d A (d the common denominator), the entry of row r >= c in column k >= c
// at step c is the runtime path's entry times d^(c+1) and the product of its pivots so far, none
// of them zero: the same rows are zero, so the same pivots, exchanges, row operations and steps.
// Every value the runtime path forms is a ratio of such minors and powers of d, all checked to fit
// in 128 bits, so it is far within the exact-size bound and nothing is refused.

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

// det of the n x n matrix of these Fractions (row by row, n >= 1); nothing when a value does not
// fit in 128 bits.
std::optional<ExactDeterminantValue> determinant_on_machine_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n);

// Whether every leading principal minor of the n x n matrix of these Fractions is positive, each
// minor's determinant as above, with the runtime path's steps: each determinant's and one
// comparison with 0 a minor. Nothing when a value does not fit.
struct ExactDefiniteness {
  bool positive_definite = false;
  std::uint64_t steps = 0;
};
std::optional<ExactDefiniteness> leading_minors_on_machine_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n);

}  // namespace ob::control
