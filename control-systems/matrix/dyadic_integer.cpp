#include "matrix/dyadic_integer.h"

#include <utility>

namespace ob::control {
namespace {

// Both terms as integers over the lower of their two powers of two: the one with the higher power
// shifted up by the difference. Returns that power.
std::int64_t aligned(mpz_class& a, std::int64_t a_shift, mpz_class& b, std::int64_t b_shift) {
  if (a_shift > b_shift) {
    mpz_mul_2exp(a.get_mpz_t(), a.get_mpz_t(), static_cast<mp_bitcnt_t>(a_shift - b_shift));
    return b_shift;
  }
  mpz_mul_2exp(b.get_mpz_t(), b.get_mpz_t(), static_cast<mp_bitcnt_t>(b_shift - a_shift));
  return a_shift;
}

}  // namespace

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
  // Of one length, the one with fewer factors of two has the longer odd part.
  mpz_class a_odd = a.odd_, b_odd = b.odd_;
  aligned(a_odd, a.shift_, b_odd, b.shift_);
  return mpz_cmpabs(a_odd.get_mpz_t(), b_odd.get_mpz_t()) < 0;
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
                          mpz_class& scratch) {
  mpz_mul(x.odd_.get_mpz_t(), x.odd_.get_mpz_t(), pivot.odd_.get_mpz_t());
  x.shift_ += pivot.shift_;
  if (operated && !y.is_zero() && !z.is_zero()) {
    mpz_mul(scratch.get_mpz_t(), y.odd_.get_mpz_t(), z.odd_.get_mpz_t());
    x.shift_ = x.is_zero() ? y.shift_ + z.shift_ : aligned(x.odd_, x.shift_, scratch, y.shift_ + z.shift_);
    mpz_sub(x.odd_.get_mpz_t(), x.odd_.get_mpz_t(), scratch.get_mpz_t());
  }
  if (divided) {
    // The divisor's odd part divides the integer x pivot - y z, its power of two only the power
    // kept apart (the quotient is an integer), so the shift may pass below zero until the factors
    // of two of the odd part are taken out.
    mpz_divexact(x.odd_.get_mpz_t(), x.odd_.get_mpz_t(), divisor.odd_.get_mpz_t());
    x.shift_ -= divisor.shift_;
  }
  x.normalise();
}

}  // namespace ob::control
