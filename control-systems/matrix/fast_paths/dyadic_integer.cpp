#include "matrix/fast_paths/dyadic_integer.h"

#include <utility>

namespace ob::control {
DyadicInteger::DyadicInteger(mpz_class value) : odd_(std::move(value)) {
  normalise();
}

void DyadicInteger::normalise() {
  if (is_zero()) {
    shift_ = 0;
    return;
  }
  const mp_bitcnt_t zeros = mpz_scan1(odd_.get_mpz_t(), 0);
  if (zeros == 0) return;
  mpz_tdiv_q_2exp(odd_.get_mpz_t(), odd_.get_mpz_t(), zeros);
  shift_ += static_cast<std::int64_t>(zeros);
}

mpz_class DyadicInteger::value() const {
  mpz_class x;
  mpz_mul_2exp(x.get_mpz_t(), odd_.get_mpz_t(), static_cast<mp_bitcnt_t>(shift_));
  return x;
}

std::uint64_t DyadicInteger::bit_length() const {
  if (is_zero()) return 0;
  return mpz_sizeinbase(odd_.get_mpz_t(), 2) + static_cast<std::uint64_t>(shift_);
}

bool magnitude_below(const DyadicInteger& a, const DyadicInteger& b) {
  if (b.is_zero()) return false;
  if (a.is_zero()) return true;
  const std::uint64_t a_bits = a.bit_length(), b_bits = b.bit_length();
  if (a_bits != b_bits) return a_bits < b_bits;
  if (a.shift_ == b.shift_) return mpz_cmpabs(a.odd_.get_mpz_t(), b.odd_.get_mpz_t()) < 0;
  // Of one length, the one with fewer factors of two has the longer odd part: the other's is
  // shifted up to it.
  thread_local mpz_class shifted;
  if (a.shift_ > b.shift_) {
    mpz_mul_2exp(shifted.get_mpz_t(), a.odd_.get_mpz_t(), static_cast<mp_bitcnt_t>(a.shift_ - b.shift_));
    return mpz_cmpabs(shifted.get_mpz_t(), b.odd_.get_mpz_t()) < 0;
  }
  mpz_mul_2exp(shifted.get_mpz_t(), b.odd_.get_mpz_t(), static_cast<mp_bitcnt_t>(b.shift_ - a.shift_));
  return mpz_cmpabs(a.odd_.get_mpz_t(), shifted.get_mpz_t()) < 0;
}

DyadicInteger product(const DyadicInteger& a, const DyadicInteger& b) {
  DyadicInteger x;
  if (a.is_zero() || b.is_zero()) return x;
  mpz_mul(x.odd_.get_mpz_t(), a.odd_.get_mpz_t(), b.odd_.get_mpz_t());
  x.shift_ = a.shift_ + b.shift_;
  return x;
}

void fraction_free_update(DyadicInteger& x, const DyadicInteger& pivot, const DyadicInteger& y,
                          const DyadicInteger& z, bool operated, bool divided, const DyadicInteger& divisor,
                          FractionFreeScratch& scratch) {
  mpz_class& sum = scratch.sum;
  mpz_mul(sum.get_mpz_t(), x.odd_.get_mpz_t(), pivot.odd_.get_mpz_t());
  std::int64_t shift = x.shift_ + pivot.shift_;
  if (operated && !y.is_zero() && !z.is_zero()) {
    // Both terms over the lower of their powers of two.
    const std::int64_t product_shift = y.shift_ + z.shift_;
    if (mpz_sgn(sum.get_mpz_t()) == 0) shift = product_shift;
    if (shift > product_shift) {
      mpz_mul_2exp(sum.get_mpz_t(), sum.get_mpz_t(), static_cast<mp_bitcnt_t>(shift - product_shift));
      shift = product_shift;
    }
    if (shift == product_shift) {
      mpz_submul(sum.get_mpz_t(), y.odd_.get_mpz_t(), z.odd_.get_mpz_t());
    } else {
      mpz_mul(scratch.product.get_mpz_t(), y.odd_.get_mpz_t(), z.odd_.get_mpz_t());
      mpz_mul_2exp(scratch.product.get_mpz_t(), scratch.product.get_mpz_t(),
                   static_cast<mp_bitcnt_t>(product_shift - shift));
      mpz_sub(sum.get_mpz_t(), sum.get_mpz_t(), scratch.product.get_mpz_t());
    }
  }
  if (divided) {
    // The divisor's odd part divides the integer x pivot - y z, its power of two only the power
    // kept apart (the quotient is an integer), so the shift may pass below zero until the factors
    // of two of the odd part are taken out.
    mpz_divexact(x.odd_.get_mpz_t(), sum.get_mpz_t(), divisor.odd_.get_mpz_t());
    shift -= divisor.shift_;
  } else {
    mpz_swap(x.odd_.get_mpz_t(), sum.get_mpz_t());
  }
  x.shift_ = shift;
  x.normalise();
}

}  // namespace ob::control
