#pragma once
// The exact linear solve by fraction-free (Bareiss) Gauss-Jordan elimination on integers. The
// solution of a nonsingular system is unique, so it equals the runtime-value solve's; what
// differs is the path, and the outcome reports what is needed to stand in for that path:
//
// - Pivots. With the rows of M scaled to integers (row r by s_r, the least common multiple of
//   its denominators), the entry of row r >= c in column c at step c is the runtime path's entry
//   times D_c * s_r, D_c the product-free pivot of the step before (the determinant of the chosen
//   pivot block). So the largest |entry / s_r| is the runtime path's largest |entry|, the first
//   of equals the same row, and an entry is zero exactly when the runtime path's is.
// - Size. Every entry here is a minor of the scaled matrix, and every value the runtime path
//   computes (the multiplier, the product and the difference of each row operation) is a ratio
//   whose numerator is a product of at most three such minors and whose denominator is a product
//   of at most three times one scale. Its reduced numerator and denominator are then at most
//   3 B + S bits long, B the longest minor and S the longest scale (both measured in whole
//   limbs, an upper bound), so when that is within the runtime's exact-size bound the runtime
//   path refuses nothing before the final quotients, which are checked as they are.
// - Work steps. The runtime path's steps depend only on the pivot rows and on which entries are
//   zero: one comparison per candidate row of a pivot search, 1 + 2 m per row operation (m the
//   augmented width) and one per solution entry.
// - Integers. The elimination runs on 128-bit machine integers first (minors and scales that short
//   satisfy the size proof at once), every operation checked for overflow, and on GMP integers
//   from the start where a value does not fit; both give the same outcome. On GMP, rows whose
//   integers are mostly factors of two (floats made exact) keep those factors apart, and where
//   Hadamard's bound proves every minor short, a row that a step does not operate on is scaled
//   only when a later step needs it: the same integers wherever they are read, so the same
//   outcome again.

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "matrix/fast_paths/machine_integers.h"
#include "runtime/value.h"

namespace ob::control {

struct FractionFreeOutcome {
  enum class Status {
    Solved,     // x holds the solution, steps the runtime path's steps
    Singular,   // a zero pivot: the runtime path refuses the system
    Undecided,  // some minor too long to prove that the runtime path refuses nothing
    Refused,    // a step's products, charged as they run, did not fit the meter
  };
  Status status = Status::Undecided;
  // One row per unknown, one entry per right-hand side.
  std::vector<std::vector<rt::Rational>> x;
  std::uint64_t steps = 0;
};

// Solves the augmented rows [M | b] (n rows of n + k Fractions, k >= 0).
FractionFreeOutcome fraction_free_solve(const std::vector<std::vector<rt::Rational>>& rows);

// The same rows already scaled to integers by a caller that wrote them there: row r is s_r times
// the Fractions' row, s_r > 0 any scale that makes it integer, and the right-hand sides may carry
// one more factor t > 0 common to all rows (the pivots see only the coefficients; the solution is
// then t times the Fractions'). The solution is left undivided: t times unknown i's right-hand
// side j is numerators[i * k + j] / determinant (not reduced), and the steps include the runtime
// path's divisions. On machine integers Undecided when a value of the
// elimination does not fit in 128 bits; on GMP integers when the size proof does not hold.
// Its time follows the lengths of the minors, which the spread of the entries' exponents sets
// (thousands of bits from floats as far apart as 1e-300 and 1), not the count of its steps: each
// step first charges the products it will make, priced from the lengths of the integers it
// touches, as certified work (numerics/certified_work.h), so a sparse system pays only for the
// products it makes; past the work limit or the request's budget the elimination stops there,
// Refused, with that refusal. Its runtime steps are left to the caller to charge once it is done.
struct FractionFreeNumerators {
  FractionFreeOutcome::Status status = FractionFreeOutcome::Status::Undecided;
  std::vector<mpz_class> numerators;
  mpz_class determinant;
  std::uint64_t steps = 0;
  rt::PyError refusal;  // when Refused
};
struct MachineIntegerRows {
  std::vector<std::vector<Int128>> rows;  // n rows of n + k entries
  std::vector<Int128> scales;             // s_r, one a row
};
struct GmpIntegerRows {
  std::vector<std::vector<mpz_class>> rows;
  std::vector<mpz_class> scales;
};
FractionFreeNumerators fraction_free_numerators(MachineIntegerRows system);
FractionFreeNumerators fraction_free_numerators(GmpIntegerRows system);

}  // namespace ob::control
