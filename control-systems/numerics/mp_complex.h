#pragma once
// Complex numbers on MPFR floats of one precision, for the polynomial root iteration that runs
// beyond the doubles' 53 bits. Every operation rounds to nearest at the precision of its result.

#include <mpfr.h>

#include "runtime/mpf.h"

namespace ob::control {

struct MpComplex {
  explicit MpComplex(mpfr_prec_t precision) : re(precision), im(precision) {
    mpfr_set_zero(re.get(), 1);
    mpfr_set_zero(im.get(), 1);
  }
  // x rounded to the given precision.
  MpComplex(const MpComplex& x, mpfr_prec_t precision);
  MpComplex(const MpComplex&) = default;
  MpComplex& operator=(const MpComplex&) = default;

  mpfr_prec_t precision() const { return mpfr_get_prec(re.get()); }

  rt::Mpf re;
  rt::Mpf im;
};

// The products and differences of the inner loops, into a result of the caller's (not a or b),
// so a loop allocates nothing.
void multiply_into(MpComplex& out, const MpComplex& a, const MpComplex& b);
void subtract_into(MpComplex& out, const MpComplex& a, const MpComplex& b);
void swap(MpComplex& a, MpComplex& b) noexcept;

MpComplex operator-(const MpComplex& a, const MpComplex& b);
MpComplex operator*(const MpComplex& a, const MpComplex& b);
MpComplex operator/(const MpComplex& a, const MpComplex& b);
MpComplex conjugate(const MpComplex& a);
// |a| rounded as asked (MPFR_RNDU for a bound, MPFR_RNDD for a distance that must exceed one).
rt::Mpf modulus(const MpComplex& a, mpfr_rnd_t rounding);

}  // namespace ob::control
