#include "numerics/mp_complex.h"

#include <algorithm>
#include <optional>

namespace ob::control {

MpComplex::MpComplex(const MpComplex& x, mpfr_prec_t precision) : re(precision), im(precision) {
  mpfr_set(re.get(), x.re.get(), MPFR_RNDN);
  mpfr_set(im.get(), x.im.get(), MPFR_RNDN);
}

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

namespace {

// The bits that hold re^2 + im^2 exactly: from the top of the larger square down to the lowest
// bit either square can have. Nothing when a part is not a number or the square leaves the
// exponent range.
std::optional<mpfr_prec_t> exact_square_sum_bits(mpfr_srcptr re, mpfr_srcptr im) {
  if (!mpfr_number_p(re) || !mpfr_number_p(im)) return std::nullopt;
  long top = mpfr_get_emin(), bottom = mpfr_get_emax();
  for (mpfr_srcptr x : {re, im}) {
    if (mpfr_zero_p(x)) continue;
    const long exponent = mpfr_get_exp(x);
    top = std::max(top, 2 * exponent + 1);
    bottom = std::min(bottom, 2 * (exponent - static_cast<long>(mpfr_get_prec(x))));
  }
  if (top <= bottom) return mpfr_prec_t{MPFR_PREC_MIN};  // both parts are zero
  if (top > mpfr_get_emax() || bottom - 1 < mpfr_get_emin()) return std::nullopt;
  // Parts of very different sizes would need a long exact sum: mpfr_hypot's own search is then
  // the cheaper way to the same bits.
  if (top - bottom > 4 * (mpfr_get_prec(re) + mpfr_get_prec(im))) return std::nullopt;
  return static_cast<mpfr_prec_t>(top - bottom);
}

}  // namespace

// The square root, rounded as asked, of re^2 + im^2 formed exactly is |a| rounded as asked: the
// bits mpfr_hypot gives, without its search for the precision of the sum.
rt::Mpf modulus(const MpComplex& a, mpfr_rnd_t rounding) {
  rt::Mpf out(a.precision());
  const std::optional<mpfr_prec_t> bits = exact_square_sum_bits(a.re.get(), a.im.get());
  if (!bits) {
    mpfr_hypot(out.get(), a.re.get(), a.im.get(), rounding);
    return out;
  }
  rt::Mpf square_sum(*bits);
  mpfr_fmma(square_sum.get(), a.re.get(), a.re.get(), a.im.get(), a.im.get(), MPFR_RNDN);
  mpfr_sqrt(out.get(), square_sum.get(), rounding);
  return out;
}

}  // namespace ob::control
