#pragma once
// Integers held as an odd GMP integer times a power of two. The exact eliminations of float
// inputs made exact work on minors whose low bits are mostly zeros: every entry of A is a double
// over one common power of two, so a minor of a 64 x 64 Kronecker system of decimal coefficients
// is about 3,000 bits long with some 2,300 trailing zeros. Kept apart, the power of two costs an
// addition of exponents, and the products and exact divisions work on the odd parts alone, a
// quarter of the length. The value is the same integer, so every comparison, zero test and
// quotient is the same as on the plain GMP integer.

#include <gmpxx.h>

#include <cstdint>

namespace ob::control {

// The working values of fraction_free_update, kept from call to call with their limbs.
struct FractionFreeScratch {
  mpz_class sum;
  mpz_class product;
};

class DyadicInteger {
 public:
  DyadicInteger() = default;
  DyadicInteger(long value) : DyadicInteger(mpz_class(value)) {}  // NOLINT: as an integer literal does
  explicit DyadicInteger(mpz_class value);

  bool is_zero() const { return mpz_sgn(odd_.get_mpz_t()) == 0; }
  // The integer itself.
  mpz_class value() const;
  // The number of bits of |value|, 0 for zero.
  std::uint64_t bit_length() const;
  // The same of its odd part, which the products and divisions work on.
  std::uint64_t odd_bit_length() const { return is_zero() ? 0 : mpz_sizeinbase(odd_.get_mpz_t(), 2); }

  friend bool operator==(const DyadicInteger& a, const DyadicInteger& b) {
    return a.shift_ == b.shift_ && a.odd_ == b.odd_;
  }
  friend bool operator==(const DyadicInteger& a, long b) {
    return b == 0 ? a.is_zero() : a == DyadicInteger(b);
  }

  // |a| < |b|.
  friend bool magnitude_below(const DyadicInteger& a, const DyadicInteger& b);
  // a * b.
  friend DyadicInteger product(const DyadicInteger& a, const DyadicInteger& b);
  // x = (x pivot - y z) / divisor, the subtraction only when `operated`, the division (exact, by
  // a non-zero divisor) only when `divided`.
  friend void fraction_free_update(DyadicInteger& x, const DyadicInteger& pivot, const DyadicInteger& y,
                                   const DyadicInteger& z, bool operated, bool divided,
                                   const DyadicInteger& divisor, FractionFreeScratch& scratch);

 private:
  // Takes the factors of two out of odd_ into shift_.
  void normalise();

  mpz_class odd_;           // odd, or zero
  std::int64_t shift_ = 0;  // the value is odd_ * 2^shift_; 0 for zero
};

bool magnitude_below(const DyadicInteger& a, const DyadicInteger& b);
DyadicInteger product(const DyadicInteger& a, const DyadicInteger& b);
void fraction_free_update(DyadicInteger& x, const DyadicInteger& pivot, const DyadicInteger& y,
                          const DyadicInteger& z, bool operated, bool divided, const DyadicInteger& divisor,
                          FractionFreeScratch& scratch);

}  // namespace ob::control
