/*
 * Splits each value into mantissa and exponent, then shifts the nonzero mantissas left to the
 * least exponent, which loses no bits.
 */
#include "numerics/dyadic_integers.h"

#include <algorithm>

namespace ob::control {

DyadicIntegers dyadic_integers(std::span<const arf_struct* const> values) {
  const auto count = static_cast<slong>(values.size());
  DyadicIntegers out{FmpzVector(count)};
  FmpzVector exponents(count);
  slong least = WORD_MAX;
  for (slong k = 0; k < count; ++k) {
    arf_get_fmpz_2exp(out.integers[k], exponents[k], values[static_cast<std::size_t>(k)]);
    // A zero's exponent says nothing of its size and must not lower the shared one.
    if (!fmpz_is_zero(out.integers[k])) least = std::min(least, fmpz_get_si(exponents[k]));
  }
  out.exponent = least == WORD_MAX ? 0 : least;
  // 3 * 2^1 and 5 * 2^-2 become 24 and 5 over 2^-2.
  for (slong k = 0; k < count; ++k)
    if (!fmpz_is_zero(out.integers[k]))
      fmpz_mul_2exp(out.integers[k], out.integers[k],
                    static_cast<ulong>(fmpz_get_si(exponents[k]) - out.exponent));
  return out;
}

}  // namespace ob::control
