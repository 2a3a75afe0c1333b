#include "numerics/compensated_taylor.h"

#include <cmath>
#include <cstddef>

namespace ob::control {
namespace {

// hi + lo, with |lo| at most half an ulp of hi.
struct Wide {
  double hi = 0.0;
  double lo = 0.0;
};

Wide two_sum(double a, double b) {
  const double s = a + b;
  const double b_part = s - a;
  return {s, (a - (s - b_part)) + (b - b_part)};
}

// For |a| >= |b| or a == 0.
Wide fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

Wide operator+(Wide x, Wide y) {
  const Wide s = two_sum(x.hi, y.hi);
  return fast_two_sum(s.hi, s.lo + x.lo + y.lo);
}

Wide operator-(Wide x) {
  return {-x.hi, -x.lo};
}

Wide operator*(Wide x, double y) {
  const double p = x.hi * y;
  return fast_two_sum(p, std::fma(x.hi, y, -p) + x.lo * y);
}

struct WideComplex {
  Wide re, im;
};

// a + z b.
WideComplex plus_product(const WideComplex& a, std::complex<double> z, const WideComplex& b) {
  return {a.re + b.re * z.real() + -(b.im * z.imag()), a.im + b.re * z.imag() + b.im * z.real()};
}

}  // namespace

std::vector<std::complex<double>> compensated_taylor(const std::vector<double>& c,
                                                     std::complex<double> centre, std::size_t terms) {
  std::vector<WideComplex> a;
  a.reserve(c.size());
  for (double x : c) a.push_back({{x, 0.0}, {}});
  const std::size_t n = a.size() - 1;
  std::vector<std::complex<double>> out(terms);
  for (std::size_t j = 0; j < terms; ++j) {
    for (std::size_t i = 1; i <= n - j; ++i) a[i] = plus_product(a[i], centre, a[i - 1]);
    out[j] = {a[n - j].re.hi + a[n - j].re.lo, a[n - j].im.hi + a[n - j].im.lo};
  }
  return out;
}

}  // namespace ob::control
