#pragma once
// A square Fraction matrix as integers over one common denominator d (the least common multiple
// of its entries' denominators): d A, on GMP integers and, when every value fits, on 128-bit
// machine integers. The exact fast paths compute on these and divide by powers of d at the end.

#include <gmpxx.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "matrix/fast_paths/machine_integers.h"
#include "runtime/value.h"

namespace ob::control {

// The entries of a non-empty n x n list of rows of Fractions, row by row (owned by the list).
std::optional<std::vector<const rt::Rational*>> square_fractions(const rt::PyValue& A);

struct ScaledIntegers {
  std::vector<mpz_class> entries;  // d x, in the order given
  mpz_class denominator = 1;       // d
};
ScaledIntegers scaled_to_integers(const std::vector<const rt::Rational*>& fractions);

struct MachineScaledIntegers {
  std::vector<Int128> entries;
  Int128 denominator = 1;
};
// The same on machine integers, when d and every d x fit.
std::optional<MachineScaledIntegers> on_machine_integers(const ScaledIntegers& scaled);

}  // namespace ob::control
