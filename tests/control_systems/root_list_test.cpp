// The roots the procedures report: the certified roots of the exact polynomial of the numbers
// given, shown to 12 digits, with the report's thresholds (a negligible root is 0.0, a pair
// within 1e-9 of the axis is two real roots).

#include "numerics/root_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace root_list_test {

using namespace test_values;

PyValue floats(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(f(x));
  return L(items);
}

struct KnownRoots {
  std::string name;
  std::vector<double> coefficients;
  std::string expected;
};

TEST(Roots, OfKnownPolynomials) {
  const std::vector<KnownRoots> cases = {
      {"three real roots", {1.0, 6.0, 11.0, 6.0}, "[-3.0, -2.0, -1.0]"},
      {"a complex pair", {1.0, 2.0, 5.0}, "[(-1-2j), (-1+2j)]"},
      {"a rounded pair", {1.0, 1.0, 1.0}, "[(-0.5-0.866025403784j), (-0.5+0.866025403784j)]"},
      {"real and imaginary roots", {1.0, 0.0, 0.0, 0.0, -1.0}, "[-1.0, -1j, 1j, 1.0]"},
      {"an origin root between an imaginary pair", {1.0, 0.0, 1.0, 0.0}, "[-1j, 0.0, 1j]"},
      {"(s+1)^2 (s+2): a double root", {1.0, 4.0, 5.0, 2.0}, "[-2.0, -1.0, -1.0]"},
      {"(s+2)^3: a triple root", {1.0, 6.0, 12.0, 8.0}, "[-2.0, -2.0, -2.0]"},
      {"(s^2+1)^2: a double pair on the axis", {1.0, 0.0, 2.0, 0.0, 1.0}, "[-1j, -1j, 1j, 1j]"},
      {"(s^2+2s+5)^2: a double complex pair",
       {1.0, 4.0, 14.0, 20.0, 25.0},
       "[(-1-2j), (-1-2j), (-1+2j), (-1+2j)]"},
      // Decimals are the doubles they are read as, and the doubles of (s+0.1)^2 and (s+0.1)^3
      // have distinct roots 1e-8 and 2.4e-6 of their size apart: each is shown as it is.
      {"(s+0.1)^2 typed as decimals", {1.0, 0.2, 0.01}, "[-0.10000000095, -0.0999999990502]"},
      {"(s+0.1)^3 typed as decimals",
       {1.0, 0.3, 0.03, 0.001},
       "[-0.100000275086, (-0.099999862457-2.38233733132e-07j), (-0.099999862457+2.38233733132e-07j)]"},
      {"(s-1)(s-1.001): a close pair", {1.0, -2.001, 1.001}, "[1.0, 1.001]"},
      // The doubles' roots are 1.00004999999556 and 1.0000000000044.
      {"(s-1)(s-1.00005) typed as decimals", {1.0, -2.00005, 1.00005}, "[1.0, 1.00005]"},
      {"(s+1)(s+1.00005) typed as decimals", {1.0, 2.00005, 1.00005}, "[-1.00005, -1.0]"},
      {"(s+1e-13)(s+2e-13): tiny distinct roots", {1.0, 3e-13, 2e-26}, "[-2e-13, -1e-13]"},
      // The doubles of 2e-13 and 1e-26 are not a square: two distinct roots, each shown.
      {"(s+1e-13)^2 typed as decimals", {1.0, 2e-13, 1e-26}, "[-1.00000000472e-13, -9.99999995283e-14]"},
      {"(s+1)(s+1e-13): a root negligible beside the other and beside 1",
       {1.0, 1.0000000000001, 1e-13},
       "[-1.0, 0.0]"},
      {"(s+1e-6)(s+1e-13): a root 1e-7 of the other is kept",
       {1.0, 1.0000001e-06, 1e-19},
       "[-1e-06, -1e-13]"},
      {"[1e-20, 1, 1]: a huge root beside -1", {1e-20, 1.0, 1.0}, "[-1e+20, -1.0]"},
      {"(s+1e6)(s+1e-7)", {1.0, 1000000.0000001, 0.09999999999999999}, "[-1000000.0, -1e-07]"},
      {"tiny coefficients", {1e-30, 3e-30, 2e-30}, "[-2.0, -1.0]"},
      {"huge coefficients", {1.0, 3000000000000.0, 2e+24}, "[-2000000000000.0, -1000000000000.0]"},
      {"(s+1)...(s+9): degree 9",
       {1.0, 45.0, 870.0, 9450.0, 63273.0, 269325.0, 723680.0, 1172700.0, 1026576.0, 362880.0},
       "[-9.0, -8.0, -7.0, -6.0, -5.0, -4.0, -3.0, -2.0, -1.0]"},
      {"(s+4)^3 (s^2+2s+26) (s^2+6s+10): a triple root beside two pairs",
       {1.0, 20.0, 192.0, 1200.0, 5188.0, 14640.0, 23744.0, 16640.0},
       "[-4.0, -4.0, -4.0, (-3-1j), (-3+1j), (-1-5j), (-1+5j)]"},
      {"(s-2)^8: an eightfold root",
       {1.0, -16.0, 112.0, -448.0, 1120.0, -1792.0, 1792.0, -1024.0, 256.0},
       "[2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0]"},
      // Within 1e-9 max(1, |z|) of the axis a pair is two real roots; beyond it a pair.
      {"(s+1e-5)^2 + 1e-20: a pair 1e-10 off the axis", {1.0, 2e-5, 1.0000000001e-10}, "[-1e-05, -1e-05]"},
      {"(s+1e-5)^2 + 1e-16: a pair 1e-8 off the axis",
       {1.0, 2e-5, 1.000001e-10},
       "[(-1e-05-9.99999999902e-09j), (-1e-05+9.99999999902e-09j)]"},
      {"(s+1)^2 + 2^-52: a pair 1.5e-8 off the axis",
       {1.0, 2.0, 1.0 + 0x1p-52},
       "[(-1-1.49011611938e-08j), (-1+1.49011611938e-08j)]"},
      {"s^10 - 1: degree 10",
       {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -1.0},
       "[-1.0, (-0.809016994375-0.587785252292j), (-0.809016994375+0.587785252292j), "
       "(-0.309016994375-0.951056516295j), (-0.309016994375+0.951056516295j), "
       "(0.309016994375-0.951056516295j), (0.309016994375+0.951056516295j), "
       "(0.809016994375-0.587785252292j), (0.809016994375+0.587785252292j), 1.0]"},
      {"degree 14 with pairs, an axis pair and origin roots",
       {1.0, 6.25, 12.375, -3.0, -94.625, -349.375, -762.25, -1102.125, -1040.0, -603.75, -159.5, 27.0, 18.0,
        0.0, 0.0},
       "[-3.0, -2.0, (-1-1j), -1.0, (-1+1j), (-0.5-0.866025403784j), -0.5, (-0.5+0.866025403784j), -2j, 0.0, "
       "0.0, 2j, 0.25, 3.0]"},
      // The decimals of (s+0.05)^4 are not its coefficients: their roots are a cluster 1.5e-4 of
      // its size wide, each shown as it is.
      {"(s+0.05)^4 typed as decimals",
       {1.0, 0.2, 0.015, 0.0005, 6.25e-06},
       "[-0.0500073993275, (-0.0499999993187-7.39864610765e-06j), (-0.0499999993187+7.39864610765e-06j), "
       "-0.0499926020351]"},
      {"(s-2)^4", {1.0, -8.0, 24.0, -32.0, 16.0}, "[2.0, 2.0, 2.0, 2.0]"},
      {"two close clusters near -1578 and -1403",
       {1.0, 11884.139963867914, 59896861.11004603, 166192123005.0085, 274463457959403.62,
        2.700285655076172e+17, 1.4664847460189145e+20, 3.39349299623894e+22},
       "[-2673.56550751, -1845.18972917, (-1577.86868946-0.00639482121539j), "
       "(-1577.86868946+0.00639482121539j), "
       "(-1403.28026092-0.111851609862j), (-1403.28026092+0.111851609862j), -1403.08682643]"},
  };
  for (const KnownRoots& c : cases) EXPECT_EQ(shown(roots(floats(c.coefficients))), c.expected) << c.name;
}

// (s - r) multiplied into c, highest power first.
std::vector<double> times_linear(const std::vector<double>& c, double r) {
  std::vector<double> out(c.size() + 1, 0.0);
  for (std::size_t k = 0; k < c.size(); ++k) {
    out[k] += c[k];
    out[k + 1] -= r * c[k];
  }
  return out;
}

// Real polynomials of degree up to 10 whose roots sit in tight clusters (a root of multiplicity
// up to 4 made inexact by rounding, or a pair within 1e-4 of the axis), at sizes from 1e-3 to
// 1e4: one root per degree, and every complex root with its exact conjugate.
TEST(Roots, ListsOfRealPolynomialsAreClosedUnderConjugation) {
  std::mt19937_64 bits(20261215);
  // Uniform in [-1, 1) from the generator's bits, the same on every standard library.
  const auto unit = [&bits] { return -1.0 + 2.0 * static_cast<double>(bits() >> 11) * 0x1.0p-53; };
  for (int trial = 0; trial < 300; ++trial) {
    const double size = std::pow(10.0, 3.5 * unit() + 0.5);
    std::vector<double> c = {1.0};
    while (c.size() < 9) {
      const double centre = -size * (1.5 + unit());
      if (unit() < 0.0) {
        for (int m = 1 + static_cast<int>(bits() % 4); m > 0; --m) c = times_linear(c, centre);
      } else {
        const double offset = 1e-4 * size * std::fabs(unit());
        const std::vector<double> pair = {1.0, -2.0 * centre, centre * centre + offset * offset};
        std::vector<double> product(c.size() + 2, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i)
          for (std::size_t j = 0; j < 3; ++j) product[i + j] += c[i] * pair[j];
        c = product;
      }
    }
    const PyValue found = roots(floats(c)).value();
    std::vector<std::complex<double>> unmatched;
    for (const PyValue& r : found.as_list()) {
      if (!r.is(rt::Kind::Complex)) continue;
      const std::complex<double> z(r.real(), r.imag());
      const auto mirror = std::find(unmatched.begin(), unmatched.end(), std::conj(z));
      if (mirror == unmatched.end()) {
        unmatched.push_back(z);
      } else {
        unmatched.erase(mirror);
      }
    }
    EXPECT_EQ(found.as_list().size() + 1, c.size()) << shown(found);
    EXPECT_TRUE(unmatched.empty()) << "trial " << trial << ": " << shown(found);
  }
}

TEST(Roots, ConstantsErrorsAndRootsBeyondTheFloatRange) {
  const std::vector<std::pair<PyValue, std::string>> cases = {
      {floats({3.0}), "[]"},
      {floats({0.0, 0.0, 2.0}), "[]"},
      {floats({0.0, 1.0, 2.0}), "[-2.0]"},
      {L({i(1), s("x")}), "Value(\"Invalid literal for Fraction: 'x'\")"},
      // Roots -1e600 and -1e-300.
      {floats({1e-300, 1e300, 1.0}), "Overflow"},
      // Roots -1e300 and -1e-600: the small one is negligible beside the large one.
      {floats({1.0, 1e300, 1e-300}), "[-1e+300, 0.0]"},
  };
  for (const auto& [coefficients, expected] : cases)
    EXPECT_EQ(shown(roots(coefficients)), expected) << rt::value_repr(coefficients);
}

}  // namespace root_list_test
}  // namespace ob::control
