#pragma once
// Whether a rational stays within the runtime's exact-size bound, the test the runtime's Fraction
// arithmetic applies to each result (so the typed fast paths refuse exactly where it does).

#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {

// Whether an integer stays within the bound: at once from its count of limbs when that leaves no
// doubt (nearly always), from its exact length otherwise.
inline bool within_exact_bits(mpz_srcptr x) {
  return mpz_size(x) * GMP_NUMB_BITS <= rt::kMaxExactIntegerBits || !rt::exceeds_exact_bits(x);
}

inline bool within_exact_bound(const rt::Rational& x) {
  return within_exact_bits(x.get_num_mpz_t()) && within_exact_bits(x.get_den_mpz_t());
}

}  // namespace ob::control
