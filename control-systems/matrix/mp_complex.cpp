/*
 * Complex arithmetic on pairs of MPFR numbers, rounded to nearest except where modulus takes the
 * caller's direction. The binary operators create their result at the left operand's precision,
 * while multiply_into and subtract_into round to the precision the destination already has.
 */
#include "matrix/mp_complex.h"

namespace ob::control {

MpComplex::MpComplex(const MpComplex& x, mpfr_prec_t precision) : re(precision), im(precision) {
  mpfr_set(re.get(), x.re.get(), MPFR_RNDN);
  mpfr_set(im.get(), x.im.get(), MPFR_RNDN);
}

// out must be neither a nor b: its real part is overwritten before the operands' real parts are
// read for the imaginary one.
void multiply_into(MpComplex& out, const MpComplex& a, const MpComplex& b) {
  // re = a.re b.re - a.im b.im, im = a.re b.im + a.im b.re, each with one rounding.
  mpfr_fmms(out.re.get(), a.re.get(), b.re.get(), a.im.get(), b.im.get(), MPFR_RNDN);
  mpfr_fmma(out.im.get(), a.re.get(), b.im.get(), a.im.get(), b.re.get(), MPFR_RNDN);
}

void subtract_into(MpComplex& out, const MpComplex& a, const MpComplex& b) {
  mpfr_sub(out.re.get(), a.re.get(), b.re.get(), MPFR_RNDN);
  mpfr_sub(out.im.get(), a.im.get(), b.im.get(), MPFR_RNDN);
}

void swap(MpComplex& a, MpComplex& b) noexcept {
  mpfr_swap(a.re.get(), b.re.get());
  mpfr_swap(a.im.get(), b.im.get());
}

MpComplex operator-(const MpComplex& a, const MpComplex& b) {
  MpComplex out(a.precision());
  subtract_into(out, a, b);
  return out;
}

MpComplex operator*(const MpComplex& a, const MpComplex& b) {
  MpComplex out(a.precision());
  multiply_into(out, a, b);
  return out;
}

// Computes a conj(b) / |b|^2: (1 + 2i) / (3 + 4i) is (11 + 2i) / 25 = 0.44 + 0.08i. A zero b gives
// NaN in both parts.
MpComplex operator/(const MpComplex& a, const MpComplex& b) {
  const mpfr_prec_t p = a.precision();
  rt::Mpf norm(p);
  mpfr_fmma(norm.get(), b.re.get(), b.re.get(), b.im.get(), b.im.get(), MPFR_RNDN);
  MpComplex out = a * conjugate(b);
  mpfr_div(out.re.get(), out.re.get(), norm.get(), MPFR_RNDN);
  mpfr_div(out.im.get(), out.im.get(), norm.get(), MPFR_RNDN);
  return out;
}

MpComplex conjugate(const MpComplex& a) {
  MpComplex out = a;
  mpfr_neg(out.im.get(), out.im.get(), MPFR_RNDN);
  return out;
}

// Rounding up gives an upper bound of |a|, rounding down a lower one.
rt::Mpf modulus(const MpComplex& a, mpfr_rnd_t rounding) {
  rt::Mpf out(a.precision());
  mpfr_hypot(out.get(), a.re.get(), a.im.get(), rounding);
  return out;
}

}  // namespace ob::control
