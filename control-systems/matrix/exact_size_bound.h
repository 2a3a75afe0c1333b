#pragma once
// Whether a rational stays within the runtime's exact-size bound, the test the runtime's Fraction
// arithmetic applies to each result (so the typed fast paths refuse exactly where it does).

#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {

inline bool within_exact_bound(const rt::Rational& x) {
  return !rt::exceeds_exact_bits(x.get_num_mpz_t()) && !rt::exceeds_exact_bits(x.get_den_mpz_t());
}

}  // namespace ob::control
