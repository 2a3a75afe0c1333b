// The Taylor coefficients about a point close to a multiple root: tiny against the terms that
// form them, and still to the rounding of their own size.

#include "numerics/compensated_taylor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace ob::control {
namespace {

// (s + 2)^4 s^4 about -2 + 2^-20: the coefficients of v^0 ... v^3 are those of
// (v + 2^-20)^4 (v + 2^-20 - 2)^4, from 1e-23 up, where the terms at |s| = 2 reach 4096; the
// values are the exact ones rounded to doubles.
TEST(CompensatedTaylor, KeepsTheSmallCoefficientsNearAMultipleRoot) {
  const std::vector<double> den{1, 8, 24, 32, 16, 0, 0, 0, 0};
  const std::vector<double> exact{1.3234864557317531e-23, 5.5511018882473415e-17, 8.731121381474274e-11,
                                  6.1034865212111766e-05, 15.999847412436793,     -31.999862671051233,
                                  23.999946594263747,     -7.999992370605469,     1.0};
  const std::vector<std::complex<double>> got =
      compensated_taylor(den, -2.0 + std::ldexp(1.0, -20), den.size());
  ASSERT_EQ(got.size(), exact.size());
  for (std::size_t j = 0; j < exact.size(); ++j) {
    EXPECT_NEAR(got[j].real(), exact[j], 4e-16 * std::abs(exact[j])) << j;
    EXPECT_EQ(got[j].imag(), 0.0) << j;
  }
}

// About a complex point the real and imaginary parts are both kept: (s^2 + 2 s + 5)^2 about its
// double root -1 + 2j has the Taylor coefficients of v^2 (v + 4j)^2 exactly.
TEST(CompensatedTaylor, IsExactAtAComplexDoubleRoot) {
  const std::vector<double> den{1, 4, 14, 20, 25};
  const std::vector<std::complex<double>> got = compensated_taylor(den, {-1.0, 2.0}, den.size());
  const std::vector<std::complex<double>> exact{0.0, 0.0, -16.0, {0.0, 8.0}, 1.0};
  ASSERT_EQ(got.size(), exact.size());
  for (std::size_t j = 0; j < exact.size(); ++j) EXPECT_EQ(got[j], exact[j]) << j;
}

// The first coefficients alone, as the groups' factors take them, are those of the whole
// expansion bit for bit, about a real and about a complex point.
TEST(CompensatedTaylor, GivesTheSameLeadingCoefficientsWhenAskedForFewer) {
  const std::vector<double> den{1, 36, 546, 4536, 22449, 67284, 118124, 109584, 40320};
  for (const std::complex<double> centre : {std::complex<double>(-3.0000000000001, 0.0), {-0.7, 2.5}}) {
    const std::vector<std::complex<double>> all = compensated_taylor(den, centre, den.size());
    for (std::size_t terms = 1; terms <= den.size(); ++terms) {
      const std::vector<std::complex<double>> first = compensated_taylor(den, centre, terms);
      ASSERT_EQ(first.size(), terms);
      for (std::size_t j = 0; j < terms; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(first[j].real()), std::bit_cast<std::uint64_t>(all[j].real()));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(first[j].imag()), std::bit_cast<std::uint64_t>(all[j].imag()));
      }
    }
  }
}

}  // namespace
}  // namespace ob::control
