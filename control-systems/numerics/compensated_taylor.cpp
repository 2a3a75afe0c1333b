/*
 * Shifts a polynomial to a new centre by repeated synthetic division, keeping the working row in
 * double-double form between passes.
 */
#include "numerics/compensated_taylor.h"

#include <cstddef>

#include "numerics/wide_double.h"

namespace ob::control {
namespace {

struct WideComplex {
  DoubleDouble re, im;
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
    // Ascending i matters, since a[i - 1] must already hold this pass's value. For [1, 0, 0] about
    // 1 the passes yield 1, 2, 1.
    for (std::size_t i = 1; i <= n - j; ++i) a[i] = plus_product(a[i], centre, a[i - 1]);
    out[j] = {rounded(a[n - j].re), rounded(a[n - j].im)};
  }
  return out;
}

}  // namespace ob::control
