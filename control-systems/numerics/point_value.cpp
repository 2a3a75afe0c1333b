#include "numerics/point_value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/convert.h"

namespace ob::control {
namespace {

// floor(log2 |x|) within one, for x not zero.
long approximate_log2(const rt::Rational& x) {
  return static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2)) -
         static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 2));
}

// x times 2^k, exactly.
rt::Rational times_power_of_two(const rt::Rational& x, long k) {
  rt::Rational out;
  if (k >= 0)
    mpq_mul_2exp(out.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(k));
  else
    mpq_div_2exp(out.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(-k));
  return out;
}

// The argument of x + j y in degrees, as cmath.phase and math.degrees give it for the doubles
// of x and y scaled alike (a common positive factor leaves the argument as it is).
double argument_degrees(const rt::Rational& x, const rt::Rational& y) {
  if (x == 0 && y == 0) return 0.0;
  const long e = std::max(x == 0 ? LONG_MIN : approximate_log2(x), y == 0 ? LONG_MIN : approximate_log2(y));
  const double xs = rt::rational_to_double_nearest(times_power_of_two(x, -e)) + 0.0;
  const double ys = rt::rational_to_double_nearest(times_power_of_two(y, -e)) + 0.0;
  return std::atan2(ys, xs) * (180.0 / std::numbers::pi);
}

// sqrt(q) for q >= 0, to a rounding or two, beyond the double range of q itself.
double square_root(const rt::Rational& q) {
  if (q == 0) return 0.0;
  const long half = approximate_log2(q) / 2;
  const double scaled = rt::rational_to_double_nearest(times_power_of_two(q, -2 * half));
  return std::ldexp(std::sqrt(scaled), static_cast<int>(half));
}

}  // namespace

ExactComplex exact_value_at(const RationalPolynomial& p, const ExactComplex& s) {
  ExactComplex acc{0, 0};
  for (auto c = p.rbegin(); c != p.rend(); ++c) {
    const rt::Rational re = acc.re * s.re - acc.im * s.im + *c;
    acc.im = acc.re * s.im + acc.im * s.re;
    acc.re = re;
  }
  return acc;
}

rt::Result<ExactComplex> exact_point(double s_re, double s_im) {
  OB_TRY(rt::Rational re, rt::float_as_integer_ratio(s_re));
  OB_TRY(rt::Rational im, rt::float_as_integer_ratio(s_im));
  return ExactComplex{std::move(re), std::move(im)};
}

QuotientParts quotient_parts(const ExactComplex& a, const ExactComplex& b) {
  // a / b = a conj(b) / |b|^2.
  const rt::Rational x = a.re * b.re + a.im * b.im;
  const rt::Rational y = a.im * b.re - a.re * b.im;
  const rt::Rational b2 = b.re * b.re + b.im * b.im;
  const rt::Rational a2 = a.re * a.re + a.im * a.im;
  return QuotientParts{rt::rational_to_double_nearest(x / b2) + 0.0,
                       rt::rational_to_double_nearest(y / b2) + 0.0, square_root(a2 / b2),
                       argument_degrees(x, y)};
}

}  // namespace ob::control
